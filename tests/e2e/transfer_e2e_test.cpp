// Transfers as a user tries them: the full-screen program in tmux with the
// simulated box and radio, once inside the program (--simulate) and once as
// the standalone rk570-sim on a pty given as COM1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backups_folder_listing.h"
#include "program_steps.h"
#include "simulator_process.h"
#include "support/stalled_fifo.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

constexpr const char* PressAndHold = "1. Press and hold Key Lock and Lamp switch";
constexpr const char* Deactivate = "***** Deactivate the Q7700 programmer *****";
constexpr const char* ModelQuestion = "Select Model: RK570 P1/P2 or RK570 P3";
constexpr const char* ProgramPrompt = "1. Press and hold Key Lock and Monitor switch";
constexpr const char* ResultLine = "If the LED is blinking, programming was successful.";

// F7 and its boxes up to where the box's lines go out, once the deactivate
// box has closed.
void AnswerReadUpToTheBoxLines(const TmuxSession& app) {
  app.SendKeys({"F7"});
  ASSERT_TRUE(app.WaitForText(ModelQuestion)) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText(Deactivate)) << app.Dump();
  app.SendKeys({"Enter"});
}

// F7 up to the last box before the radio sends.
void StartRead(const TmuxSession& app) {
  AnswerReadUpToTheBoxLines(app);
  ASSERT_TRUE(app.WaitForText(PressAndHold)) << app.Dump();
}

// F6 up to the prompt after the first ten blocks.
void StartProgram(const TmuxSession& app) {
  app.SendKeys({"F6"});
  ASSERT_TRUE(app.WaitForText(ModelQuestion)) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText(Deactivate)) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("Press Enter to continue programming the radio")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText(ProgramPrompt)) << app.Dump();
}

std::string ChannelOneRx(const TmuxSession& app) {
  app.SendKeys({"F8"});
  EXPECT_TRUE(app.WaitForText("RX Frequency")) << app.Dump();
  std::string value;
  for (const std::string& row : app.Screen()) {
    const auto at = row.find("RX Frequency");
    if (at == std::string::npos) continue;
    const auto digits = row.find_first_not_of(' ', row.find(':', at) + 1);
    if (digits != std::string::npos) value = row.substr(digits, 8);
  }
  app.SendKeys({"Escape"});
  EXPECT_TRUE(app.WaitForTextGone("RX Frequency")) << app.Dump();
  return value;
}

// Types the digits into channel 1's receive frequency and leaves with Enter.
void SetChannelOneRx(const TmuxSession& app, const std::string& digits) {
  app.SendKeys({"F8"});
  ASSERT_TRUE(app.WaitForText("RX Frequency")) << app.Dump();
  app.SendText(digits);
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("RX Frequency")) << app.Dump();
}

// Enter pressed while the box's lines go out (the program is not reading
// the keyboard then) must not answer the box that comes after.
TEST(TransferEndToEnd, EnterTypedWhileTheBoxLinesGoOutDoesNotAnswerTheNextBox) {
  TmuxOptions options;
  options.arguments = {"--simulate"};
  TmuxSession app(options);
  PassStartUpBoxes(app);
  const int pid = app.Pid();
  ASSERT_GT(pid, 0);
  // The program is held while the Enter is typed, so that the Enter comes
  // while the lines go out however late this test sees the screen. Held
  // only once the lines were done (the next box shows), the try tells
  // nothing: that box is cancelled and the read started again.
  bool typedWhileSending = false;
  for (int attempt = 0; attempt < 5 && !typedWhileSending; ++attempt) {
    AnswerReadUpToTheBoxLines(app);
    ASSERT_TRUE(app.WaitForTextGone(Deactivate)) << app.Dump();
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    typedWhileSending = !app.WaitForText(PressAndHold, 500ms);
    if (typedWhileSending) {
      app.SendKeys({"Enter"});
      ASSERT_TRUE(app.WaitUntil([&] { return app.UnreadInput() > 0; })) << "the Enter never came";
    }
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    if (!typedWhileSending) {
      app.SendKeys({"Tab", "Enter"});  // Cancel
      ASSERT_TRUE(app.WaitForTextGone(PressAndHold)) << app.Dump();
    }
  }
  ASSERT_TRUE(typedWhileSending) << "the box lines were always done before the program was held";
  ASSERT_TRUE(app.WaitForText(PressAndHold)) << app.Dump();
  // Tab reaching the box's Cancel shows that the box is still open and has
  // taken all that came before the Tab: the early Enter did not answer it.
  const CellColour highlighted = app.ColourOf("< OK >");
  ASSERT_NE(highlighted, app.ColourOf("< Cancel >")) << app.Dump();
  app.SendKeys({"Tab"});
  ASSERT_TRUE(app.WaitUntil([&] { return app.ColourOf("< Cancel >") == highlighted; }))
      << app.Dump();
  EXPECT_TRUE(app.ScreenContains(PressAndHold)) << app.Dump();
  EXPECT_FALSE(app.ScreenContains("....Reading....")) << app.Dump();
  app.SendKeys({"Enter"});  // Cancel
  ASSERT_TRUE(app.WaitForTextGone(PressAndHold)) << app.Dump();
  ExitWithOk(app);
}

TEST(TransferEndToEnd, ProgramTheSimulatedRadioAndReadItBack) {
  TmuxOptions options;
  options.arguments = {"--simulate", "--trace", "trace.txt"};
  TmuxSession app(options);
  PassStartUpBoxes(app);
  // The radio holds the demonstration data at first.
  StartRead(app);
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone(PressAndHold)) << app.Dump();
  ASSERT_TRUE(app.WaitForTextGone("....Reading....", 10s)) << app.Dump();
  EXPECT_EQ(ChannelOneRx(app), "450.0125");

  // A new receive frequency for channel 1, programmed for a couple of passes.
  SetChannelOneRx(app, "4601250");
  StartProgram(app);
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("< ESC: Abort >")) << app.Dump();
  // The simulated radio reads the line inside the program, in packet mode: at
  // most two bytes read for each byte of the line. Once it has read four
  // passes' worth since the prompt (which came after block 10 of the first),
  // at least two passes of the line have gone by: the first two are complete.
  const long atPrompt = app.BytesRead();
  ASSERT_TRUE(app.WaitForBytesRead(atPrompt, 4 * 840, 10s)) << app.Dump();
  // The pass and the time left on the status box's bottom border.
  EXPECT_TRUE(app.WaitUntil([&] {
    const std::string border = app.Row(12);
    return border.find(" of 100, 1:4") != std::string::npos &&
           border.find(" left ") != std::string::npos;
  })) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForText(ResultLine)) << app.Dump();
  EXPECT_TRUE(app.ScreenContains("If the LED is not blinking, programming has failed."));
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone(ResultLine)) << app.Dump();

  // Cleared on screen, then read back from the radio.
  app.SendKeys({"F3"});
  ASSERT_TRUE(app.WaitUntil([&] {
    return app.Screen().size() == 25 && app.ScreenContains("< OK >");
  })) << app.Dump();
  app.SendKeys({"Enter"});
  EXPECT_EQ(ChannelOneRx(app), "000.0000");
  StartRead(app);
  app.SendKeys({"Enter"});
  // The status box replaces the question in one frame: until the question is
  // gone, "....Reading...." not being shown says nothing.
  ASSERT_TRUE(app.WaitForTextGone(PressAndHold)) << app.Dump();
  ASSERT_TRUE(app.WaitForTextGone("....Reading....", 10s)) << app.Dump();
  EXPECT_EQ(ChannelOneRx(app), "460.1250");
  // Each read and the programming run left their copy in backups/, and a
  // line in the job record.
  std::vector<std::string> backups;
  for (const std::string& name : BackupFiles(app.PathOf("backups"))) {
    backups.push_back(name.substr(0, 5));
  }
  EXPECT_EQ(backups, (std::vector<std::string>{"PROG-", "READ-", "READ-"}));
  EXPECT_EQ(JobResults(app.PathOf("backups")),
            (std::vector<std::string>{"read read", "program stopped", "read read"}));
  // The trace: both reads' bytes in, the settings of each transfer.
  std::istringstream trace(ReadFile(app.PathOf("trace.txt")));
  std::size_t received = 0, boxSettings = 0, radioSettings = 0;
  for (std::string line; std::getline(trace, line);) {
    received += line.find(" RX ") != std::string::npos;
    boxSettings += line.ends_with(" SET 4800 8N1");
    radioSettings += line.ends_with(" SET 9600 8E2");
  }
  EXPECT_EQ(received, 2u * 840u);
  EXPECT_EQ(boxSettings, 3u);  // read, program, read
  EXPECT_EQ(radioSettings, 3u);

  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText("Do you really want to go back to DOS ?")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
  EXPECT_EQ(app.ExitStatus(), 0);
}

// A trace whose reader has gone: the read is done as ever, the box after it
// tells the lines left out (two settings, 38 bytes out, 840 in), and leaving
// tells it once more.
TEST(TransferEndToEnd, ATraceThatCannotBeWrittenIsToldAfterTheTransferAndAtTheEnd) {
  TempDirectory work;
  rk570::testing::StalledFifo fifo(work / "trace.fifo");
  ASSERT_TRUE(fifo.ok());
  // Standard error in a file: the message at the end is wider than the pane.
  const char* binary = std::getenv("RK570_BINARY");
  ASSERT_NE(binary, nullptr);
  TmuxOptions options;
  options.workingDirectory = work.path();
  options.binary = "/bin/sh";
  options.arguments = {"-c", "exec \"$0\" --simulate --trace trace.fifo 2>stderr.txt", binary};
  TmuxSession app(options);
  PassStartUpBoxes(app);
  fifo.CloseReader();
  StartRead(app);
  app.SendKeys({"Enter"});
  constexpr const char* Told = "The serial trace could not be written in full";
  ASSERT_TRUE(app.WaitForText(Told, 10s)) << app.Dump();
  EXPECT_TRUE(app.ScreenContains("trace.fifo: 880 lines left out (Broken pipe)")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone(Told)) << app.Dump();
  EXPECT_EQ(ChannelOneRx(app), "450.0125");
  ExitWithOk(app);
  EXPECT_EQ(ReadFile(work / "stderr.txt"),
            "rk570: trace.fifo: the trace could not be written in full: 880 lines left out "
            "(Broken pipe)\n");
}

// The program with `device` as COM1 and no COM2.
TmuxOptions OnDevice(const std::string& device) {
  TmuxOptions options;
  options.arguments = {"--com1", device, "--com2", "/nonexistent/com2"};
  return options;
}

TEST(TransferEndToEnd, StandaloneSimulatorSeesTheLinesTheSettingsAndServesReads) {
  SimulatorProcess sim;
  const std::string device = sim.Device();
  ASSERT_EQ(device.rfind("/dev/", 0), 0u) << sim.Dump();
  TmuxSession app(OnDevice(device));
  PassStartUpBoxes(app);
  SetChannelOneRx(app, "4501000");

  // "Cancel" at the prompt: the box's three lines at 4800 baud with one stop
  // bit, then ten blocks at 9600 with two.
  StartProgram(app);
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForText(ResultLine)) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone(ResultLine)) << app.Dump();
  ASSERT_TRUE(app.WaitUntil([&] { return sim.Reported("pass 1 incomplete after 10 blocks"); }, 5s))
      << sim.Dump();
  EXPECT_TRUE(sim.Reported("box line 1 \"X\" ok")) << sim.Dump();
  EXPECT_TRUE(sim.Reported("box line 2 \"L:05000000658A80040385\" ok")) << sim.Dump();
  EXPECT_TRUE(sim.Reported("box line 3 \"R:0000000000\" ok")) << sim.Dump();
  EXPECT_FALSE(sim.Reported("NOT all at 4800")) << sim.Dump();
  EXPECT_TRUE(sim.Reported("radio bytes at 9600 baud, 2 stop bits ok")) << sim.Dump();
  EXPECT_FALSE(sim.Reported("framing")) << sim.Dump();
  {
    std::istringstream record(sim.RecordText());
    int box = 0;
    int radio = 0;
    for (std::string line; std::getline(record, line);) {
      if (line.find(" 4800 1 0x") != std::string::npos) ++box;
      if (line.find(" 9600 2 0x") != std::string::npos) ++radio;
    }
    EXPECT_EQ(box, 38);
    EXPECT_EQ(radio, 350);
  }

  // A read with a stray byte first is read normally.
  StartRead(app);
  sim.Tell("read stray");
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone(PressAndHold)) << app.Dump();
  ASSERT_TRUE(app.WaitForTextGone("....Reading....", 10s)) << app.Dump();
  EXPECT_FALSE(app.ScreenContains("Communication failed")) << app.Dump();
  EXPECT_EQ(ChannelOneRx(app), "450.0125");

  // A radio that stops half-way fails the read; the data stays as it was.
  SetChannelOneRx(app, "4701250");
  StartRead(app);
  sim.Tell("read short 400");
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("Communication failed", 15s)) << app.Dump();
  EXPECT_TRUE(app.ScreenContains("< Retry >"));
  EXPECT_TRUE(app.ScreenContains("< Cancel >"));
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Communication failed")) << app.Dump();
  EXPECT_EQ(ChannelOneRx(app), "470.1250");

  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText("Do you really want to go back to DOS ?")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
  EXPECT_TRUE(sim.Quit());
  EXPECT_TRUE(sim.Reported("passes complete 0")) << sim.Dump();
}

TEST(TransferEndToEnd, ADeviceThatGoesAwayDuringProgrammingIsReportedNotHung) {
  auto sim = std::make_unique<SimulatorProcess>();
  const std::string device = sim->Device();
  ASSERT_EQ(device.rfind("/dev/", 0), 0u) << sim->Dump();
  TmuxSession app(OnDevice(device));
  PassStartUpBoxes(app);
  SetChannelOneRx(app, "4501000");
  StartProgram(app);
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("< ESC: Abort >")) << app.Dump();
  sim.reset();  // the far end of the line is gone
  ASSERT_TRUE(app.WaitForText("The COM port failed")) << app.Dump();
  EXPECT_TRUE(app.ScreenContains(device + ": Input/output error")) << app.Dump();
  EXPECT_FALSE(app.ScreenContains(ResultLine));
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("The COM port failed")) << app.Dump();
  EXPECT_EQ(ChannelOneRx(app), "450.1000");
}

}  // namespace
}  // namespace rk570::e2e
