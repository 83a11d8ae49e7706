// The ncurses backend on a pseudo-terminal, run in a child process: the
// questions it asks the terminal and what it makes of the answers or their
// absence, the modes it asks for and gives back, a frame that changed nothing,
// and the keys typed ahead that DiscardTypeAhead drops. The test plays the
// terminal on the other end; the child rings the bell at each step, so that
// the output can be cut into the parts between the steps.
#include "terminal/ncurses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/pseudo_terminal.h"

namespace rk570::terminal {
namespace {

using ui::InputEvent;
using ui::MakeAttribute;
using ui::Screen;
using enum ui::Colour;
namespace keys = ui::keys;

// The child's answers, as its exit status.
enum ChildStatus { Done = 0, NoTerminal = 10, FirstKeyWrong, NothingTypedAhead, LastKeyWrong };

// Runs in the child with the pseudo-terminal as its standard input and output.
int RunBackend(std::optional<ColourDepth> colours) {
  NcursesTerminal terminal(colours);
  Screen screen;
  screen.PutText(5, 10, "450.0000", MakeAttribute(White, Blue));
  terminal.Present(screen, 5, 12, {});
  terminal.Beep();                      // step 1: the first frame is out
  terminal.Present(screen, 5, 12, {});  // the same again: nothing to send
  terminal.Beep();                      // step 2: the test types "ab" in one go
  const InputEvent first = terminal.ReadInput(std::chrono::seconds(5));
  if (first.key != 'a') return FirstKeyWrong;  // "b" waits in the backend now
  terminal.Beep();                             // step 3: the test types "c"
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 5000) != 1) return NothingTypedAhead;
  terminal.DiscardTypeAhead();  // "b" read already and "c" not yet: both go
  terminal.Beep();              // step 4: the test types Enter
  const InputEvent last = terminal.ReadInput(std::chrono::seconds(5));
  if (last.key != keys::Enter) return LastKeyWrong;
  terminal.Restore();
  return Done;
}

// Runs RunBackend in a child on a pseudo-terminal of 80x25 with TERM set to
// `term`; gives the child's wait status and what it wrote, cut at its bells.
// The terminal's `answers` wait in its input from the start, as if the
// terminal had answered at once, so that how fast this test runs does not
// matter; the test types at steps 2 to 4.
int RunOnPseudoTerminal(const char* term, std::optional<ColourDepth> colours,
                        const std::string& answers, std::vector<std::string>& parts) {
  testing::PseudoTerminal pty;
  const winsize size{25, 80, 0, 0};
  if (ioctl(pty.master(), TIOCSWINSZ, &size) != 0) return -1;
  // Raw from the start, so that the answers are neither echoed nor held for a line.
  termios modes{};
  if (tcgetattr(pty.master(), &modes) != 0) return -1;
  cfmakeraw(&modes);
  if (tcsetattr(pty.master(), TCSANOW, &modes) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int device = open(pty.device().c_str(), O_RDWR | O_NOCTTY);
    if (device < 0) _exit(NoTerminal);
    dup2(device, STDIN_FILENO);
    dup2(device, STDOUT_FILENO);
    close(device);
    close(pty.master());
    setenv("TERM", term, 1);
    for (const char* name : {"COLORTERM", "XTERM_VERSION", "VTE_VERSION", "TMUX", "STY"}) {
      unsetenv(name);
    }
    int status = NoTerminal;
    try {
      status = RunBackend(colours);
    } catch (...) {
    }
    _exit(status);
  }

  const char* typed[] = {nullptr, "ab", "c", "\r"};
  parts.assign(1, "");
  EXPECT_EQ(write(pty.master(), answers.data(), answers.size()),
            static_cast<ssize_t>(answers.size()));
  char buffer[4096];
  for (;;) {
    pollfd output{pty.master(), POLLIN, 0};
    if (poll(&output, 1, 10000) != 1) break;
    const ssize_t n = read(pty.master(), buffer, sizeof buffer);
    if (n <= 0) break;  // the child has closed its end
    for (ssize_t k = 0; k < n; ++k) {
      if (buffer[k] != '\a') {
        parts.back() += buffer[k];
        continue;
      }
      if (parts.size() <= 4 && typed[parts.size() - 1] != nullptr) {
        const std::string keys = typed[parts.size() - 1];
        EXPECT_EQ(write(pty.master(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
      }
      parts.emplace_back();
    }
  }
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  return status;
}

// Terminals that answer the questions and terminals that do not: the colours
// of the frame, the cursor (a block, or its cell drawn reversed), and the
// cursor shape given back at the end.
TEST(NcursesTerminal, AsksForItsModesGivesThemBackAndDropsTypeAhead) {
  const std::string xtermAnswers =
      "\033P1$r4 q\033\\\033P1$r0;38:2::1:2:3m\033\\\033P>|XTerm(379)\033\\\033[?64;1;2;22c";
  const struct {
    const char* what;
    const char* term;
    std::optional<ColourDepth> colours;
    std::string answers;
    const char* questions;  // what is asked, "" for nothing
    const char* frame;      // the field's colours, then its text
    bool block;             // the terminal's own cursor as a steady block on the field
    const char* shapeBack;  // the cursor shape at the end, "" for none sent
  } cases[] = {
      {"xterm answering, TERM=xterm: 24-bit colour and its own cursor shape back",
       "xterm",
       {},
       xtermAnswers,
       "\033P$q q\033\\\033[0;38;2;1;2;3m\033P$qm\033\\\033[0m\033[>0q\033[c",
       "\033[0;38;2;255;255;255;48;2;0;0;170m450.0000",
       true,
       "\033[4 q"},
      {"a terminal keeping a palette colour in place of the 24-bit one",
       "xterm",
       {},
       "\033P1$r0;38;5;16m\033\\\033[?62c",
       "\033[c",
       "\033[0;38;5;231;48;5;19m450.0000",
       true,
       "\033[2 q"},
      {"no answer at all: TERM's 8 colours, the description's Se",
       "xterm",
       {},
       "",
       "\033[>0q\033[c",
       "\033[0;1;37;44m450.0000",
       true,
       "\033[2 q"},
      {"--colors: only the cursor is asked about", "xterm-256color", ColourDepth::Sixteen, "",
       "\033P$q q\033\\\033[c", "\033[0;97;44m450.0000", true, "\033[2 q"},
      {"GNU screen: nothing asked, the terminal's default shape back",
       "screen",
       {},
       "",
       "",
       "\033[0;1;37;44m450.0000",
       true,
       "\033[0 q"},
      {"urxvt: the program draws the cursor, the shape is left alone", "rxvt-unicode-256color",
       ColourDepth::Palette256, "", "", "\033[0;38;5;231;48;5;19m450.0000", false, ""},
      {"the Linux console: the program draws the cursor",
       "linux",
       {},
       "\033[?6c",
       "\033[c",
       "\033[0;1;37;44m450.0000",
       false,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> parts;
    const int status = RunOnPseudoTerminal(c.term, c.colours, c.answers, parts);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(WEXITSTATUS(status), Done);
    ASSERT_EQ(parts.size(), 5u);

    const std::string& start = parts[0];
    if (*c.questions != '\0') {
      EXPECT_NE(start.find(c.questions), std::string::npos) << "the questions";
    } else {
      EXPECT_EQ(start.find("\033[c"), std::string::npos) << "no questions";
    }
    EXPECT_NE(start.find("\033[?1036h\033[?1039h"), std::string::npos) << "Alt as Escape";
    EXPECT_EQ(start.find("\033[2 q") != std::string::npos, c.block) << "the steady block cursor";
    const std::string cursorOnField = "\033[5;12H\033[?25h";
    if (c.block) {
      EXPECT_NE(start.find(c.frame), std::string::npos) << "the frame";
      EXPECT_EQ(start.substr(start.size() - cursorOnField.size()), cursorOnField)
          << "the cursor on the field";
    } else {
      EXPECT_EQ(start.find("\033[?25h"), std::string::npos) << "the terminal's cursor hidden";
      const std::string field = c.frame;
      const std::string plain = field.substr(0, field.find('m') + 1);
      const std::size_t at = start.find(plain + "45");
      ASSERT_NE(at, std::string::npos) << "the frame";
      const std::string after = start.substr(at + plain.size() + 2);
      EXPECT_EQ(after.substr(after.find('m') + 1, 2), "0\033") << "the cursor's cell drawn apart";
      EXPECT_NE(after.substr(0, after.find('m') + 1), plain);
    }
    EXPECT_EQ(parts[1], "") << "an unchanged frame sends nothing";

    const std::string& end = parts[4];
    EXPECT_NE(end.find("\033[?1036l"), std::string::npos) << "Alt given back";
    EXPECT_NE(end.find("\033[?1039l"), std::string::npos);
    EXPECT_NE(end.find("\033[?1000l"), std::string::npos) << "mouse reporting off";
    if (*c.shapeBack != '\0') {
      EXPECT_NE(end.find(c.shapeBack), std::string::npos) << "the cursor's shape given back";
      EXPECT_EQ(end.find(" q"), end.find(c.shapeBack) + std::strlen(c.shapeBack) - 2)
          << "and only that";
    } else {
      EXPECT_EQ(end.find(" q"), std::string::npos) << "the cursor shape untouched";
    }
  }
}

}  // namespace
}  // namespace rk570::terminal
