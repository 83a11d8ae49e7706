#pragma once
// The signals that ask a batch run to stop rather than end it: Ctrl-C
// (SIGINT), SIGTERM and SIGHUP let every port stop at a block boundary and
// the summary be printed; a second one ends the program at once, as the
// fatal-signal handlers do. And SIGWINCH, after which a progress display
// reads the terminal's width again. A handler can only note the signal; the
// run looks at the note between its steps.

namespace rk570::pc {

// From now on SIGINT, SIGTERM and SIGHUP are noted, not fatal (the first of
// them; a second ends the program). Without SA_RESTART, so that a wait for
// a line on the standard input ends too.
void CatchStopSignals();
// The stop signal noted, 0 when none came.
int StopSignal();
// "Ctrl-C" for SIGINT, else the signal's name ("SIGTERM", "SIGHUP").
const char* StopSignalName(int signalNumber);

// From now on SIGWINCH is noted.
void CatchResize();
// True once after each SIGWINCH.
bool TakeResize();

}  // namespace rk570::pc
