// The signal handlers of the program, each run in a child process: the
// terminal given back and the save's temporary file removed before the
// process dies of the signal it got, and SIGPIPE ignored.
#include "pc/fatal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>
#include <vector>

#include "support/forked_child.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

using rk570::testing::WaitStatusOfChild;

// The loop ends at a read of 0, which a pipe gives only once every write end is closed, so the
// caller closes its own copy first; a read error ends it too, with the text so far.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Every signal whose default action ends the process and that a handler can
// catch: the terminal must come back from each of them.
std::vector<int> SignalsThatEndTheProcess() {
  std::vector<int> signals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGABRT,   SIGSEGV, SIGBUS,
                              SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,  SIGUSR1,   SIGUSR2, SIGALRM,
                              SIGXCPU, SIGXFSZ, SIGPROF, SIGIO,   SIGVTALRM, SIGPWR,  SIGSTKFLT};
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    signals.push_back(signalNumber);
  }
  return signals;
}

// The rest: what cannot be caught, SIGPIPE (ignored: a write fails instead),
// the signals that stop the process or are ignored by default, and the
// real-time signals the C library keeps for itself.
bool LeftToItsDefault(int signalNumber) {
  const int others[] = {SIGKILL, SIGSTOP,  SIGPIPE, SIGCHLD, SIGCONT,
                        SIGURG,  SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU};
  return std::find(std::begin(others), std::end(others), signalNumber) != std::end(others) ||
         (signalNumber > SIGSYS && signalNumber < SIGRTMIN);
}

// The list above leaves out no signal number of this system.
TEST(FatalSignals, EverySignalIsEitherHandledOrLeftToItsDefault) {
  const std::vector<int> ending = SignalsThatEndTheProcess();
  for (int signalNumber = 1; signalNumber <= SIGRTMAX; ++signalNumber) {
    const bool handled = std::find(ending.begin(), ending.end(), signalNumber) != ending.end();
    EXPECT_NE(handled, LeftToItsDefault(signalNumber)) << signalNumber;
  }
}

TEST(FatalSignals, EachEndingSignalRestoresTheTerminalRemovesTheSaveAndEndsByItself) {
  const std::string restore = "\033[?1000l\033[?1l\033>\033[?1049l";
  for (const int signalNumber : SignalsThatEndTheProcess()) {
    rk570::testing::TempDirectory dir;
    const std::string temporary = dir.PathOf(".A.DAT.x1y2z3");
    dir.WriteFile(".A.DAT.x1y2z3", "half written");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const int status = WaitStatusOfChild([&] {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);  // the signals that dump core need not here
      ::dup2(out[1], STDOUT_FILENO);
      InstallSignalHandlers();
      SetTerminalRestore(restore, nullptr);
      SetSaveInProgress(temporary);
      ::raise(signalNumber);
      return 0;  // never reached when the signal ends the process
    });
    ::close(out[1]);
    const std::string written = ReadToEnd(out[0]);
    ::close(out[0]);
    const std::string name = ::strsignal(signalNumber);
    ASSERT_TRUE(WIFSIGNALED(status)) << name << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber) << name;
    EXPECT_EQ(written, restore) << name;
    EXPECT_FALSE(dir.Exists(".A.DAT.x1y2z3")) << name;
  }
}

// The terminal's own modes come back: a terminal left raw would not echo or
// take lines in the shell.
TEST(FatalSignals, TheTerminalModesComeBackFromRawMode) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const int status = WaitStatusOfChild([&] {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::dup2(slave, STDIN_FILENO);
    termios cooked{};
    // The child's exit codes tell the failed step: 3 shows up in the message below as wait status
    // 768, 4 as 1024.
    if (::tcgetattr(STDIN_FILENO, &cooked) != 0) return 3;
    InstallSignalHandlers();
    // The modes are taken and registered before the switch to raw, so the signal finds the cooked
    // ones to go back to.
    SetTerminalRestore("", &cooked);
    termios raw = cooked;
    ::cfmakeraw(&raw);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 4;
    ::raise(SIGQUIT);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  // Modes belong to the terminal, not to a descriptor, so the parent's own slave descriptor shows
  // what the child left behind.
  termios now{};
  ASSERT_EQ(::tcgetattr(slave, &now), 0);
  EXPECT_NE(now.c_lflag & ICANON, 0u);
  EXPECT_NE(now.c_lflag & ECHO, 0u);
  ::close(slave);
  ::close(master);
}

TEST(FatalSignals, NothingIsWrittenOrRemovedOnceTheTerminalAndTheSaveAreDone) {
  rk570::testing::TempDirectory dir;
  dir.WriteFile("A.DAT", "kept");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const int status = WaitStatusOfChild([&] {
    ::dup2(out[1], STDOUT_FILENO);
    InstallSignalHandlers();
    SetTerminalRestore("\033[?1049l", nullptr);
    // The path names a finished file, so a registration that outlived ClearSaveInProgress would
    // delete it and fail the last check.
    SetSaveInProgress(dir.PathOf("A.DAT"));
    ClearTerminalRestore();
    ClearSaveInProgress();
    ::raise(SIGTERM);
    return 0;
  });
  ::close(out[1]);
  EXPECT_EQ(ReadToEnd(out[0]), "");
  ::close(out[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(dir.ReadFile("A.DAT"), "kept");
}

TEST(FatalSignals, AWriteToAPipeWithoutReaderFailsWithEpipeInsteadOfEndingTheProgram) {
  const int status = WaitStatusOfChild([] {
    InstallSignalHandlers();
    int fds[2];
    if (::pipe(fds) != 0) return 3;
    ::close(fds[0]);
    // Without the handlers' setup the write would raise SIGPIPE, whose default action ends the
    // process; code 4 stands for a write that succeeded or failed with another error.
    const bool refused = ::write(fds[1], "x", 1) < 0 && errno == EPIPE;
    return refused ? 0 : 4;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace rk570::pc
