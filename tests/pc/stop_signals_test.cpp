// The signals that stop a batch run, each tried in a child process: the
// first is noted and the run goes on; a second ends the process by that
// signal with the terminal given back, as the fatal-signal handlers do.
#include "pc/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "pc/fatal_signals.h"
#include "support/forked_child.h"

namespace rk570::pc {
namespace {

using rk570::testing::WaitStatusOfChild;

TEST(StopSignals, TheFirstIsNotedAndASecondEndsTheProgramWithTheTerminalGivenBack) {
  const std::string restore = "\033[?25h";
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string name = strsignal(signalNumber);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const int status = WaitStatusOfChild([&] {
      dup2(out[1], STDOUT_FILENO);
      InstallSignalHandlers();
      SetTerminalRestore(restore, nullptr);
      CatchStopSignals();
      if (StopSignal() != 0) return 3;
      raise(signalNumber);
      if (StopSignal() != signalNumber) return 4;
      if (write(STDOUT_FILENO, "noted;", 6) != 6) return 5;
      raise(signalNumber);
      return 6;  // never reached when the second ends the process
    });
    close(out[1]);
    char buffer[64] = {};
    const ssize_t n = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << name << ": exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signalNumber) << name;
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "noted;" + restore)
        << name;
  }
}

TEST(StopSignals, AResizeIsTakenOnce) {
  const int status = WaitStatusOfChild([] {
    CatchResize();
    if (TakeResize()) return 3;
    raise(SIGWINCH);
    if (!TakeResize()) return 4;
    return TakeResize() ? 5 : 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace rk570::pc
