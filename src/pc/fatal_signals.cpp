#include "pc/fatal_signals.h"

#include <limits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace rk570::pc {

namespace {

// Every signal whose default action ends the process, but SIGKILL, which
// cannot be caught, and SIGPIPE, which is ignored; the real-time signals,
// whose numbers are known only at run time, are added by EndingSignalSet.
constexpr int EndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL, SIGTRAP,
    SIGSYS,    SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signalNumber : EndingSignals) sigaddset(&set, signalNumber);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    sigaddset(&set, signalNumber);
  }
  return set;
}

// The handler's state: written only with the ending signals blocked, so a
// handler never sees it half changed.
struct HandlerState {
  char restoreBytes[512] = {};
  std::size_t restoreLength = 0;
  termios modes{};
  bool haveModes = false;
  char savePath[PATH_MAX] = {};
  bool haveSavePath = false;
};
HandlerState handlerState;

// The ports held for exclusive use, each as its descriptor + 1 (0: a free
// slot). Atomic rather than guarded by blocked signals: the ports are opened
// and closed while other threads run, and a handler may run on any of them.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> heldPorts[MaxHeldPorts];

// A stack of its own, so that a stack overflow (SIGSEGV) still runs the handler.
alignas(16) char alternateStack[64 * 1024];

// The process group of the print command that runs, 0 when none does.
static_assert(std::atomic<pid_t>::is_always_lock_free);
std::atomic<pid_t> printerGroup{0};

// Only async-signal-safe calls: unlink, kill, write, tcsetattr, ioctl, raise.
extern "C" void CleanUpAndDie(int signalNumber) {
  if (handlerState.haveSavePath) unlink(handlerState.savePath);
  // What the print command started would otherwise go on without us.
  if (const pid_t group = printerGroup.load(); group > 0) kill(-group, SIGKILL);
  for (const std::atomic<int>& slot : heldPorts) {
    const int held = slot.load();
    if (held > 0) ioctl(held - 1, TIOCNXCL);
  }
  RestoreTerminalNow();
  // SA_RESETHAND put the default action back and SA_NODEFER lets the signal
  // through at once: the process ends by it, so its parent sees which.
  raise(signalNumber);
}

}  // namespace

EndingSignalsBlocked::EndingSignalsBlocked() {
  const sigset_t set = EndingSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &old_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void EndBySignal(int signalNumber) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signalNumber, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  CleanUpAndDie(signalNumber);
  _exit(128 + signalNumber);  // a signal that does not end the process by default
}

void InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_handler = CleanUpAndDie;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  const sigset_t ending = EndingSignalSet();
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&ending, signalNumber) == 1) sigaction(signalNumber, &action, nullptr);
  }
  // A printer or a pipe whose reader went away fails the write instead.
  signal(SIGPIPE, SIG_IGN);
}

void SetTerminalRestore(std::string_view bytes, const termios* modes) {
  EndingSignalsBlocked blocked;
  const std::size_t length = std::min(bytes.size(), sizeof handlerState.restoreBytes);
  std::memcpy(handlerState.restoreBytes, bytes.data(), length);
  handlerState.restoreLength = length;
  handlerState.haveModes = modes != nullptr;
  if (modes != nullptr) handlerState.modes = *modes;
}

void ClearTerminalRestore() {
  EndingSignalsBlocked blocked;
  handlerState.restoreLength = 0;
  handlerState.haveModes = false;
}

void RestoreTerminalNow() {
  std::size_t done = 0;
  while (done < handlerState.restoreLength) {
    const ssize_t n =
        write(STDOUT_FILENO, handlerState.restoreBytes + done, handlerState.restoreLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (handlerState.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &handlerState.modes);
}

void SetSaveInProgress(std::string_view temporaryPath) {
  EndingSignalsBlocked blocked;
  handlerState.haveSavePath = temporaryPath.size() < sizeof handlerState.savePath;
  if (!handlerState.haveSavePath) return;
  std::memcpy(handlerState.savePath, temporaryPath.data(), temporaryPath.size());
  handlerState.savePath[temporaryPath.size()] = '\0';
}

void ClearSaveInProgress() {
  EndingSignalsBlocked blocked;
  handlerState.haveSavePath = false;
}

void SetPortHeld(int fd) {
  for (std::atomic<int>& slot : heldPorts) {
    int free = 0;
    if (slot.compare_exchange_strong(free, fd + 1)) return;
  }
}

void ClearPortHeld(int fd) {
  for (std::atomic<int>& slot : heldPorts) {
    int held = fd + 1;
    if (slot.compare_exchange_strong(held, 0)) return;
  }
}

void SetPrinterGroup(pid_t group) { printerGroup.store(group); }

void ClearPrinterGroup(pid_t group) {
  pid_t held = group;
  printerGroup.compare_exchange_strong(held, 0);
}

}  // namespace rk570::pc
