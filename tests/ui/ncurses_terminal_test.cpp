// The ncurses backend on a pseudo-terminal, run in a child process: the modes
// it asks of the terminal and gives back, a frame that changed nothing, and
// the keys typed ahead that DiscardTypeAhead drops. The test plays the
// terminal on the other end; the child rings the bell at each step, so that
// the output can be cut into the parts between the steps.
#include "ui/ncurses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/pseudo_terminal.h"

namespace rk570::ui {
namespace {

// The child's answers, as its exit status.
enum ChildStatus { Done = 0, NoTerminal = 10, FirstKeyWrong, NothingTypedAhead, LastKeyWrong };

// Runs in the child with the pseudo-terminal as its standard input and output.
int RunBackend() {
  NcursesTerminal terminal(ColourDepth::Sixteen);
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
// The test types at steps 2 to 4.
int RunOnPseudoTerminal(const char* term, std::vector<std::string>& parts) {
  testing::PseudoTerminal pty;
  const winsize size{25, 80, 0, 0};
  if (ioctl(pty.master(), TIOCSWINSZ, &size) != 0) return -1;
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
    int status = NoTerminal;
    try {
      status = RunBackend();
    } catch (...) {
    }
    _exit(status);
  }

  const char* typed[] = {nullptr, "ab", "c", "\r"};
  parts.assign(1, "");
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

// With a terminal description that names its own cursor (Se) and with one
// that does not (the cursor is then reset to the terminal's default).
TEST(NcursesTerminal, AsksForItsModesGivesThemBackAndDropsTypeAhead) {
  for (const char* term : {"xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    std::vector<std::string> parts;
    const int status = RunOnPseudoTerminal(term, parts);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(WEXITSTATUS(status), Done);
    ASSERT_EQ(parts.size(), 5u);

    const std::string& start = parts[0];
    EXPECT_NE(start.find("\033[?1036h\033[?1039h"), std::string::npos) << "Alt as Escape";
    EXPECT_NE(start.find("\033[3 q"), std::string::npos) << "the blinking underline cursor";
    EXPECT_NE(start.find("\033[0;97;44m450.0000"), std::string::npos) << "the frame";
    const std::string cursorOnField = "\033[5;12H\033[?25h";
    EXPECT_EQ(start.substr(start.size() - cursorOnField.size()), cursorOnField)
        << "the cursor on the field";
    EXPECT_EQ(parts[1], "") << "an unchanged frame sends nothing";

    const std::string& end = parts[4];
    EXPECT_NE(end.find("\033[?1036l"), std::string::npos) << "Alt given back";
    EXPECT_NE(end.find("\033[?1039l"), std::string::npos);
    EXPECT_NE(end.find("\033[?1000l"), std::string::npos) << "mouse reporting off";
    const std::size_t shape = end.rfind(" q");
    ASSERT_TRUE(shape != std::string::npos && shape >= 3) << "the terminal's own cursor";
    EXPECT_NE(end.substr(shape - 3, 5), "\033[3 q") << "not the underline";
  }
}

}  // namespace
}  // namespace rk570::ui
