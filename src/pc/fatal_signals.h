#pragma once
// The signals that end the program: what their handler gives back before the
// process dies (the terminal's modes and screen, the temporary file of a save
// in progress), and the handlers themselves. A handler can reach only static
// storage and async-signal-safe calls, so the state lives here, set from
// normal code with the handled signals blocked.

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <string_view>

namespace rk570::pc {

// Start-up, once for the whole program: SIGPIPE is ignored (every writer
// turns EPIPE into its own failure); every other signal whose default action
// ends the process and that can be caught (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
// SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGUSR1, SIGUSR2,
// SIGALRM, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM, SIGIO, SIGPWR, SIGSTKFLT and
// the real-time signals) removes the save's temporary file, gives the
// terminal back, and ends the process by the same signal.
void InstallSignalHandlers();

// While the full-screen terminal is in use: the bytes that leave its modes
// (written to standard output) and the terminal modes to put back on standard
// input (none when `modes` is null). Bytes beyond the handler's buffer are
// left out.
void SetTerminalRestore(std::string_view bytes, const termios* modes);
void ClearTerminalRestore();
// Writes the restore bytes and sets the modes now; async-signal-safe.
void RestoreTerminalNow();

// What the handler does, from another handler that has caught the signal
// itself: gives back what it gives back and ends the process by the signal.
// Async-signal-safe.
[[noreturn]] void EndBySignal(int signalNumber);

// The temporary file of a save in progress, removed when a signal ends the
// program before the save is done. A path too long for the handler's buffer
// is not kept (the save itself is unaffected).
void SetSaveInProgress(std::string_view temporaryPath);
void ClearSaveInProgress();

// A serial port taken for exclusive use (TIOCEXCL): a signal that ends the
// program gives it up first, so that a device another process keeps open is
// not left locked. Safe from any thread; beyond MaxHeldPorts a port is not
// kept (its own close still gives it up).
constexpr int MaxHeldPorts = 64;
void SetPortHeld(int fd);
void ClearPortHeld(int fd);

// The process group of a print command while it runs: a signal that ends the
// program ends the group first, as a print job that fails does, so that
// nothing the command started outlives the program. Cleared before the
// command is reaped, after which the group's number may be taken again.
void SetPrinterGroup(pid_t group);
void ClearPrinterGroup(pid_t group);

// Blocks the ending signals in this thread for the life of the object: what
// is changed meanwhile is whole before a handler can run.
class EndingSignalsBlocked final {
 public:
  EndingSignalsBlocked();
  ~EndingSignalsBlocked();
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t old_{};
};

}  // namespace rk570::pc
