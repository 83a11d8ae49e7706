#include "terminal/job_control.h"

#include <unistd.h>

#include <csignal>

namespace rk570::terminal {

namespace {

// Set by the handlers, read and cleared by the input loop.
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;

extern "C" void NoteStopRequest(int) { stopRequested = 1; }
extern "C" void NoteContinued(int) { continued = 1; }

void Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);  // no SA_RESTART: the wait for input wakes up
}

}  // namespace

void InstallJobControlHandlers() {
  Install(SIGTSTP, NoteStopRequest);
  Install(SIGCONT, NoteContinued);
}

void RemoveJobControlHandlers() {
  std::signal(SIGTSTP, SIG_DFL);
  std::signal(SIGCONT, SIG_DFL);
}

bool TakeStopRequest() {
  const bool requested = stopRequested != 0;
  stopRequested = 0;
  return requested;
}

bool TakeContinued() {
  const bool came = continued != 0;
  continued = 0;
  return came;
}

bool CanStop() { return getpgrp() != getsid(0); }

void StopThisProcess() {
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // returns when the shell's fg (or bg) continues the program
  Install(SIGTSTP, NoteStopRequest);
  TakeContinued();
}

}  // namespace rk570::terminal
