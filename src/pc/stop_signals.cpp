#include "pc/stop_signals.h"

#include <signal.h>

#include <atomic>

#include "pc/fatal_signals.h"

namespace rk570::pc {

namespace {

// Signal notes: a handler may run on any thread, so they are lock-free
// atomics rather than mutable state of an object.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> stopSignal{0};
std::atomic<bool> resized{false};

extern "C" void NoteStop(int signalNumber) {
  int none = 0;
  if (stopSignal.compare_exchange_strong(none, signalNumber)) return;
  // Asked twice: the run did not stop in time, so the signal ends it.
  EndBySignal(signalNumber);
}

extern "C" void NoteResize(int) { resized.store(true); }

void Catch(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) Catch(signalNumber, NoteStop);
}

int StopSignal() { return stopSignal.load(); }

const char* StopSignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGINT:
      return "Ctrl-C";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

void CatchResize() { Catch(SIGWINCH, NoteResize); }

bool TakeResize() { return resized.exchange(false); }

}  // namespace rk570::pc
