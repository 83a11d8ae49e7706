// The real program in tmux: start-up boxes, colours, the menus, the exit box.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include "program_steps.h"
#include "support/pseudo_terminal.h"
#include "support/wait_until.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

constexpr const char* DisplayQuestion = "Running this software on";
constexpr const char* ModelQuestion = "Select Model: RK570 P1/P2 or RK570 P3";
constexpr const char* ExitQuestion = "Do you really want to go back to DOS ?";

// Ports that are never there, so no test depends on the machine's UARTs.
TEST(ShellEndToEnd, WithoutDisplayCfgTheScreenIsMonochromeAndColorIsWritten) {
  TmuxSession app(WithoutPorts());
  ASSERT_TRUE(app.WaitForText(DisplayQuestion)) << app.Dump();
  EXPECT_EQ(app.Row(1).substr(0, 71),
            " File  Freq.Band  Data  Transfer  Port      Alt= Menu     RK570, V1.9  ");
  const std::string buttons = app.Row(15);
  ASSERT_NE(buttons.find("< Monochrome >"), std::string::npos) << app.Dump();
  EXPECT_LT(buttons.find("< Monochrome >"), buttons.find("< Color >"));
  EXPECT_NE(app.Row(10).find("Programming software for RK570 radios"), std::string::npos);
  auto colours = app.Colours();
  EXPECT_EQ(colours[11][2].back, 0) << "main screen on black";
  EXPECT_EQ(colours[0][2], (CellColour{0, 7})) << "menu text";
  EXPECT_EQ(colours[0][1], (CellColour{15, 7})) << "access key";

  app.SendKeys({"Tab", "Enter"});  // Color
  ASSERT_TRUE(app.WaitForText(ModelQuestion)) << app.Dump();
  colours = app.Colours();
  EXPECT_EQ(colours[11][2].back, 1) << "main screen on blue";
  EXPECT_EQ(colours[0][1], (CellColour{4, 7})) << "access key in colour";
  EXPECT_EQ(ReadFile(app.PathOf("display.cfg")), "-1 \r\n");
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone(ModelQuestion)) << app.Dump();
  ExitWithOk(app);
}

TEST(ShellEndToEnd, DisplayCfgInCapitalsStartsInColourAndSwitchingRewritesIt) {
  TempDirectory dir;
  WriteFile(dir / "DISPLAY.CFG", "-1 \r\n");
  TmuxSession app(WithoutPorts(dir.path()));
  ASSERT_TRUE(app.WaitForText(DisplayQuestion)) << app.Dump();
  const std::string buttons = app.Row(15);
  EXPECT_LT(buttons.find("< Color >"), buttons.find("< Monochrome >")) << app.Dump();
  EXPECT_EQ(app.Colours()[11][2].back, 1);
  app.SendKeys({"Tab", "Enter"});  // Monochrome
  ASSERT_TRUE(app.WaitForText(ModelQuestion)) << app.Dump();
  EXPECT_EQ(app.Colours()[11][2].back, 0);
  EXPECT_EQ(ReadFile(dir / "DISPLAY.CFG"), " 0 \r\n");
  app.SendKeys({"Enter"});
  ExitWithOk(app);
}

TEST(ShellEndToEnd, AltFAndAClickOpenTheFileMenu) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"M-f"});
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  EXPECT_EQ(app.Row(3).substr(0, 20), "\xB3 Load      F4     \xB3");
  EXPECT_EQ(app.Row(9).substr(0, 20), "\xB3 Exit      Ctrl-X \xB3");
  EXPECT_EQ(app.Colours()[2][3], (CellColour{7, 0})) << "the current entry is selected";
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << app.Dump();
  app.Click(1, 3);
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  app.Click(9, 6);  // Exit
  ASSERT_TRUE(app.WaitForText(ExitQuestion)) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
}

TEST(ShellEndToEnd, CtrlXAsksAndOnlyOkEnds) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText(ExitQuestion)) << app.Dump();
  EXPECT_EQ(app.Row(8).substr(17, 41), "   Do you really want to go back to DOS ?");
  // Key sequences the terminal description does not know (Ctrl+F1, a made-up
  // one) are dropped whole: no Escape reaches the box, no stray characters.
  const CellColour highlighted = app.ColourOf("< OK >");
  ASSERT_NE(highlighted, app.ColourOf("< Cancel >")) << app.Dump();
  const long before = app.BytesRead();
  app.SendText("\033[1;5P");
  app.SendText("\033[99~");
  app.SendText("\033O5Z");
  ASSERT_TRUE(app.WaitForBytesRead(before, 15)) << "the program took the three sequences";
  EXPECT_TRUE(app.ScreenContains(ExitQuestion)) << app.Dump();
  // Tab reaching the box's Cancel shows that the box took everything before
  // it and is still open.
  app.SendKeys({"Tab"});
  ASSERT_TRUE(app.WaitUntil([&] { return app.ColourOf("< Cancel >") == highlighted; }))
      << app.Dump();
  EXPECT_TRUE(app.ScreenContains(ExitQuestion)) << app.Dump();
  app.SendKeys({"Enter"});  // Cancel
  ASSERT_TRUE(app.WaitForTextGone(ExitQuestion)) << app.Dump();
  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText(ExitQuestion)) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone(ExitQuestion)) << app.Dump();
  EXPECT_FALSE(app.Exited());
  ExitWithOk(app);
  // remain-on-exit keeps the last screen: cleared, bright white on black.
  EXPECT_FALSE(app.ScreenContains("File")) << app.Dump();
}

TEST(ShellEndToEnd, BandEntriesMoveTheCheckMark) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"M-r"});
  ASSERT_TRUE(app.WaitForText("UHF")) << app.Dump();
  EXPECT_EQ(app.Row(3).substr(6, 11), "\xB3 \xFBUHF    \xB3");
  EXPECT_EQ(app.Row(4).substr(6, 11), "\xB3  VHF    \xB3");
  app.SendKeys({"v"});
  ASSERT_TRUE(app.WaitForTextGone("UHF")) << app.Dump();
  app.SendKeys({"M-r"});
  ASSERT_TRUE(app.WaitForText("UHF")) << app.Dump();
  EXPECT_EQ(app.Row(3).substr(6, 11), "\xB3  UHF    \xB3");
  EXPECT_EQ(app.Row(4).substr(6, 11), "\xB3 \xFBVHF    \xB3");
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("UHF")) << app.Dump();
  ExitWithOk(app);
}

TEST(ShellEndToEnd, ThePortMenuWithoutPortsChecksCom2AndDisablesCom1) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"M-p"});
  ASSERT_TRUE(app.WaitForText("COM1")) << app.Dump();
  EXPECT_EQ(app.Row(3).substr(33, 12), "\xB3  COM1    \xB3");
  EXPECT_EQ(app.Row(4).substr(33, 12),
            "\xB3 \xFB"
            "COM2    \xB3");
  EXPECT_EQ(app.Colours()[2][37].fore, 8) << "COM1 disabled";
  app.SendKeys({"1"});  // a disabled entry's access key does nothing
  // The menu is still open: Right wraps round to the File menu (on the main
  // screen Right does nothing).
  app.SendKeys({"Right"});
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  ASSERT_TRUE(app.WaitForTextGone("COM1")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << app.Dump();
  // Opened again: the mark has not moved to COM1.
  app.SendKeys({"M-p"});
  ASSERT_TRUE(app.WaitForText("COM1")) << app.Dump();
  EXPECT_EQ(app.Row(3).substr(33, 12), "\xB3  COM1    \xB3") << app.Dump();
  EXPECT_EQ(app.Row(4).substr(33, 12),
            "\xB3 \xFB"
            "COM2    \xB3")
      << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("COM1")) << app.Dump();
  ExitWithOk(app);
}

TEST(ShellEndToEnd, APseudoTerminalGivenAsCom1IsFoundAndChecked) {
  rk570::testing::PseudoTerminal com1;
  TmuxOptions options = WithoutPorts();
  options.arguments[1] = com1.device();
  {
    TmuxSession app(options);
    PassStartUpBoxes(app);
    app.SendKeys({"M-p"});
    ASSERT_TRUE(app.WaitForText("COM1")) << app.Dump();
    EXPECT_EQ(app.Row(3).substr(33, 12),
              "\xB3 \xFB"
              "COM1    \xB3");
    EXPECT_EQ(app.Row(4).substr(33, 12), "\xB3  COM2    \xB3");
    EXPECT_EQ(app.Colours()[3][37].fore, 8) << "COM2 disabled";
    app.SendKeys({"Escape"});
    ASSERT_TRUE(app.WaitForTextGone("COM1")) << app.Dump();
    ExitWithOk(app);
  }
}

// The terminal is given back: the normal screen, no mouse reporting, normal
// cursor keys (the shell's arrows work again), and (from what the program
// wrote last) a visible cursor.
void ExpectTerminalRestored(const TmuxSession& app, const std::string& output) {
  EXPECT_TRUE(app.WaitUntil([&] {
    return app.PaneFormat(
               "#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"
               "#{keypad_cursor_flag}") == "00000";
  })) << "alternate screen, mouse or cursor key modes still on";
  // tmux copies the output into the file in its own time: wait until the
  // file holds the last of it (or the wait runs out and the checks tell).
  std::string written;
  const auto last = [&](const char* sequence) { return written.rfind(sequence); };
  app.WaitUntil([&] {
    written = ReadFile(output);
    return last("\033[?1049l") != std::string::npos && last("\033[?1000l") != std::string::npos &&
           last("\033[?25h") != std::string::npos &&
           (last("\033[?25l") == std::string::npos || last("\033[?25h") > last("\033[?25l"));
  });
  ASSERT_NE(last("\033[?1049l"), std::string::npos) << "normal screen";
  EXPECT_NE(last("\033[?1000l"), std::string::npos) << "mouse reporting off";
  EXPECT_NE(last("\033[?25h"), std::string::npos) << "cursor shown";
  EXPECT_GT(last("\033[?25h"), last("\033[?25l") == std::string::npos ? 0 : last("\033[?25l"));
}

TEST(ShellEndToEnd, TheTerminalIsRestoredOnExitAndOnSigtermAndSighup) {
  {
    TmuxSession app(WithoutPorts());
    PassStartUpBoxes(app);
    EXPECT_EQ(app.PaneFormat("#{alternate_on}#{mouse_sgr_flag}"), "11") << "while running";
    app.RecordOutput(app.PathOf("output"));
    ExitWithOk(app);
    ExpectTerminalRestored(app, app.PathOf("output"));
  }
  for (const auto& [signalName, status] : {std::pair{"TERM", 143}, std::pair{"HUP", 129}}) {
    TmuxSession app(WithoutPorts());
    PassStartUpBoxes(app);
    app.RecordOutput(app.PathOf("output"));
    app.SendKeys({"M-f"});
    ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
    RunCommand(std::string("kill -") + signalName + " " + std::to_string(app.Pid()));
    ASSERT_TRUE(app.WaitForExit()) << signalName << app.Dump();
    EXPECT_EQ(app.ExitStatus(), status) << signalName;
    ExpectTerminalRestored(app, app.PathOf("output"));
  }
}

// The signals that end a program on their own: the terminal is given back
// first, and the shell sees the program ended by the signal it got.
TEST(ShellEndToEnd, TheTerminalIsRestoredOnEachFatalSignal) {
  const std::pair<const char*, int> signals[] = {
      {"QUIT", 131}, {"ABRT", 134}, {"SEGV", 139}, {"BUS", 135},  {"FPE", 136},  {"ILL", 132},
      {"USR1", 138}, {"USR2", 140}, {"ALRM", 142}, {"XCPU", 152}, {"XFSZ", 153}, {"INT", 130}};
  for (const auto& [signalName, status] : signals) {
    SCOPED_TRACE(signalName);
    TmuxSession app(WithoutPorts());
    PassStartUpBoxes(app);
    app.RecordOutput(app.PathOf("output"));
    RunCommand(std::string("kill -") + signalName + " " + std::to_string(app.Pid()));
    ASSERT_TRUE(app.WaitForExit()) << app.Dump();
    EXPECT_EQ(app.ExitStatus(), status);
    ExpectTerminalRestored(app, app.PathOf("output"));
  }
}

// A terminal description with delay notes (vt100: "sgr0=\E[m\017$<2>"): the
// notes are for the terminal library and never reach the screen as text,
// neither at a normal end nor at a signal.
TEST(ShellEndToEnd, DelayNotesOfTheTerminalDescriptionAreNeverPrinted) {
  for (const bool bySignal : {false, true}) {
    TmuxOptions options = WithoutPorts();
    options.environment = {{"TERM", "vt100"}};
    TmuxSession app(options);
    PassStartUpBoxes(app);
    app.RecordOutput(app.PathOf("output"));
    if (bySignal) {
      RunCommand("kill -TERM " + std::to_string(app.Pid()));
      ASSERT_TRUE(app.WaitForExit()) << app.Dump();
    } else {
      ExitWithOk(app);
    }
    // Not just some output: the terminal given back (mouse reporting off,
    // then the attributes reset), so that the last sequences are in the file.
    EXPECT_TRUE(app.WaitUntil([&] {
      const std::string written = ReadFile(app.PathOf("output"));
      const std::size_t mouseOff = written.rfind("\033[?1000l");
      return mouseOff != std::string::npos && written.find("\033[m", mouseOff) != std::string::npos;
    })) << (bySignal ? "at SIGTERM" : "at the end")
        << app.Dump();
    EXPECT_EQ(ReadFile(app.PathOf("output")).find("$<"), std::string::npos)
        << (bySignal ? "at SIGTERM" : "at the end") << app.Dump();
  }
}

TEST(ShellEndToEnd, ASmallTerminalShowsAMessageUntilItIsEnlarged) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.Resize(80, 19);
  ASSERT_TRUE(app.WaitForText("Please enlarge the terminal to at least 80x20 (Ctrl-X leaves)"))
      << app.Dump();
  const long before = app.BytesRead();
  app.SendKeys({"M-f"});  // nobody can see a menu now: ignored
  // The key is read while still small: a resize signal that overtook it
  // would let the key open the menu at full size.
  ASSERT_TRUE(app.WaitForBytesRead(before, 2)) << "the program took Escape and f";
  app.Resize(80, 25);
  ASSERT_TRUE(app.WaitForText("RK570, V1.9")) << app.Dump();
  EXPECT_FALSE(app.ScreenContains("Please enlarge")) << app.Dump();
  EXPECT_FALSE(app.ScreenContains("Load      F4")) << app.Dump();
  EXPECT_EQ(app.Row(1).substr(0, 71),
            " File  Freq.Band  Data  Transfer  Port      Alt= Menu     RK570, V1.9  ");
  app.SendKeys({"M-f"});
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << app.Dump();
  ExitWithOk(app);
}

TEST(ShellEndToEnd, ControlBytesInAFileNameAreShownAsGlyphsNotSentToTheTerminal) {
  TempDirectory dir;
  WriteFile(dir / "A\033[2J\033[31mB.DAT", "");  // would clear the screen and turn red
  TmuxSession app(WithoutPorts(dir.path()));
  PassStartUpBoxes(app);
  app.SendKeys({"F4"});
  ASSERT_TRUE(app.WaitForText("< Cancel >")) << app.Dump();
  EXPECT_TRUE(app.ScreenContains("A\x1B[2J\x1B[31mB.DAT")) << app.Dump();  // the arrow glyph
  EXPECT_EQ(app.Row(1).substr(0, 5), " File") << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("< Cancel >")) << app.Dump();
  ExitWithOk(app);
}

TEST(ShellEndToEnd, TheSimulatedRadioStandsInForCom1) {
  TmuxOptions options = WithoutPorts();
  options.arguments = {"--simulate", "--com2", "/nonexistent/com2"};
  TmuxSession app(options);
  PassStartUpBoxes(app);
  app.SendKeys({"M-p"});
  ASSERT_TRUE(app.WaitForText("COM1")) << app.Dump();
  EXPECT_EQ(app.Row(3).substr(33, 12),
            "\xB3 \xFB"
            "COM1    \xB3");
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("COM1")) << app.Dump();
  ExitWithOk(app);
}

// A terminal that goes away without a hang-up signal (here: a pseudo-terminal
// that is not the program's controlling terminal, whose other side closes)
// must end the program, not leave it retrying the failed read for ever.
TEST(ShellEndToEnd, AVanishedTerminalEndsTheProgram) {
  rk570::testing::PseudoTerminal terminal;
  const int master = terminal.master();
  const std::string slave = terminal.device();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  TempDirectory dir;
  const std::string binary = std::getenv("RK570_BINARY");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(master);  // only the test holds the other side
    setsid();       // a session of its own with no controlling terminal: no SIGHUP
    const int tty = open(slave.c_str(), O_RDWR | O_NOCTTY);
    if (tty < 0 || chdir(dir.path().c_str()) != 0) _exit(90);
    ioctl(tty, TIOCSWINSZ, &size);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    setenv("TERM", "xterm-256color", 1);
    execl(binary.c_str(), binary.c_str(), "--com1", "/nonexistent/com1", "--com2",
          "/nonexistent/com2", static_cast<char*>(nullptr));
    _exit(91);
  }
  // Wait for the first frame, then drop the terminal.
  std::string seen;
  char buffer[4096];
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (seen.find("Running this software on") == std::string::npos &&
         std::chrono::steady_clock::now() < until) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 100) > 0) {
      const auto n = read(master, buffer, sizeof buffer);
      if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
    }
  }
  EXPECT_NE(seen.find("Running this software on"), std::string::npos);
  terminal.Close();
  int status = 0;
  pid_t ended = 0;
  testing::WaitUntil([&] { return (ended = waitpid(child, &status, WNOHANG)) != 0; });
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the program was still running after its terminal had gone";
  }
  EXPECT_TRUE(WIFEXITED(status));
}

// Terminals other than the one TERM names send F1 to F5 and the arrows in
// other forms; each must act, not be dropped as an unknown sequence.
TEST(ShellEndToEnd, FunctionKeysInTheFormsOfOtherTerminalsAreKnown) {
  TmuxOptions options = WithoutPorts();
  options.arguments.insert(options.arguments.end(), {"--printer", "/nonexistent/lp"});
  TmuxSession app(options);
  PassStartUpBoxes(app);
  const std::pair<const char*, const char*> cases[] = {
      {"\033[11~", "Displays this help file."},  // F1
      {"\033[[A", "Displays this help file."},
      {"\033[12~", "SAVE DATA UNDER FILE NAME"},  // F2
      {"\033[[B", "SAVE DATA UNDER FILE NAME"},
      {"\033[13~", "erase data of all channels"},  // F3
      {"\033[[C", "erase data of all channels"},
      {"\033[14~", "No data file exist"},  // F4 in an empty directory
      {"\033[[D", "No data file exist"},
      {"\033[15~", "Printer fault"},  // F5, the printer's folder missing
      {"\033[[E", "Printer fault"},
  };
  for (const auto& [sequence, text] : cases) {
    app.SendText(sequence);
    ASSERT_TRUE(app.WaitForText(text)) << text << app.Dump();
    app.SendKeys({"Escape"});
    ASSERT_TRUE(app.WaitForTextGone(text)) << text << app.Dump();
  }
  // The arrows in normal cursor-key mode, though the program asked for the
  // application mode: Down twice reaches Delete, Right opens Freq.Band.
  app.SendKeys({"M-f"});
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  app.SendText("\033[B");
  app.SendText("\033[B");
  EXPECT_TRUE(app.WaitUntil([&] {
    return app.Colours()[4][3] == CellColour{7, 0};
  })) << "Delete selected"
      << app.Dump();
  app.SendText("\033[C");
  ASSERT_TRUE(app.WaitForText("UHF")) << app.Dump();
  ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << app.Dump();
  app.SendText("\033[D");
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  ASSERT_TRUE(app.WaitForTextGone("UHF")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << app.Dump();
  ExitWithOk(app);
}

// An unknown terminal type is the program's own one-line message (run under
// script(1), which gives it a terminal).
TEST(ShellEndToEnd, AnUnknownTerminalTypeIsReported) {
  const std::string binary = std::getenv("RK570_BINARY");
  int status = 0;
  const std::string output =
      RunCommand("script -qec " +
                     ShellQuote("env TERM=no-such-terminal " + ShellQuote(binary) +
                                " --com1 /nonexistent/com1 --com2 /nonexistent/com2") +
                     " /dev/null </dev/null",
                 &status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("rk570: the terminal type \"no-such-terminal\" is not known"),
            std::string::npos)
      << output;
}

TEST(ShellEndToEnd, CommandLineMistakesAndInformation) {
  const std::string binary = std::getenv("RK570_BINARY");
  int status = 0;
  EXPECT_EQ(RunCommand(ShellQuote(binary) + " --version", &status), "rk570 1.9\n");
  EXPECT_EQ(status, 0);
  EXPECT_NE(RunCommand(ShellQuote(binary) + " --help", &status).find("--com1 DEVICE"),
            std::string::npos);
  EXPECT_EQ(status, 0);
  const std::string error = RunCommand(ShellQuote(binary) + " --bogus 2>&1 >/dev/null", &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(error.substr(0, error.find('\n')), "rk570: unknown option --bogus");
  EXPECT_NE(error.find("usage: rk570"), std::string::npos);
  RunCommand(ShellQuote(binary) + " </dev/null >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 1) << "the full-screen program needs a terminal";
}

}  // namespace
}  // namespace rk570::e2e
