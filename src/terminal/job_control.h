#pragma once
// Ctrl-Z and the shell's job control: the program stops itself when asked,
// and learns that it was stopped and continued from outside, so that it can
// give the terminal back first and take it again afterwards.

namespace rk570::terminal {

// SIGTSTP and SIGCONT only note that they came; the input loop acts on them.
void InstallJobControlHandlers();
void RemoveJobControlHandlers();

// Whether a SIGTSTP from outside (kill -TSTP) has come since the last call.
bool TakeStopRequest();
// Whether a SIGCONT has come since the last call (the program was stopped by
// a signal it cannot catch, and the terminal may have been used meanwhile).
bool TakeContinued();

// Whether a job-control shell is there to continue the program: it puts each
// job in a process group of its own. A program started straight in a terminal
// window, or by a shell without job control, shares the session leader's
// group, where the kernel would not stop it.
bool CanStop();

// Stops the program as the terminal's Ctrl-Z would; returns once it is continued.
void StopThisProcess();

}  // namespace rk570::terminal
