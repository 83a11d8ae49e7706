#pragma once
// What the radio commands share: the ports opened and checked before the
// first instruction, the instructions and Enter prompts, the interface boxes
// set up, the read with its messages, the backups and the progress lines.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/port_label.h"
#include "batch/radio_commands.h"
#include "transfer/read_radio.h"
#include "transfer/serial_link.h"

namespace rk570::batch {

// How a step of a run ended: the run goes on, or ends with a failure (exit
// status 1, after its message) or because it was asked to stop (130).
enum class StepEnd { GoOn, Failed, Interrupted };
int ExitStatusOf(StepEnd end);

// `status` when the results went to the standard output in full; else, after
// a message, `failed`: a run stopped by a signal keeps its own status.
int StatusWithResultsWritten(int status, int failed, Streams& streams);
// Failed, or Interrupted when the user has asked the run to stop.
StepEnd FailedOrInterrupted(const RadioSetup& setup);

// The box text as plain lines on the error stream, then waits for Enter;
// with --yes the instructions are taken as done without a wait. GoOn, or
// Failed when the input ended, Interrupted when a stop was asked for.
StepEnd Instruct(std::string_view boxText, Streams& streams, RadioSetup& setup);

// For a thread of the run beside the main one: Ctrl-C, SIGTERM, SIGHUP and
// SIGWINCH go to the main thread, whose wait for a line they must end.
void LeaveStopSignalsToTheMainThread();

// One --port of the run.
struct RunPort {
  std::string Device;  // as given
  PortLabel Label;
  std::unique_ptr<transfer::RadioLink> Link;  // null once the port cannot be used
  std::string Problem;                        // why it cannot
};

// "1 ttyUSB0: not used: REASON", the result line of a port left out with
// --skip-bad-ports.
void SayNotUsed(const RunPort& port, Streams& streams);

// Every device opened and checked (it exists, is a serial device, may be
// opened, is not in use), all before the first instruction, each failure
// named at once ("rk570: DEV: reason"). When one fails nothing goes on
// ("rk570: stopped; " and `nothingDone`), unless `skipBadPorts` lets the
// others go on; Failed when no port can be used.
StepEnd OpenPorts(const std::vector<std::string>& devices, bool skipBadPorts,
                  std::string_view nothingDone, std::vector<RunPort>& ports, Streams& streams,
                  RadioSetup& setup);

// The "Deactivate" instructions and their Enter, then each open port's box
// sent its command lines and the radio line set up, side by side (each takes
// about a second). A box that cannot be set up is named and stops the run
// before any radio hears a byte, unless `skipBadPorts` lets the others go on.
StepEnd PrepareInterfaceBoxes(std::vector<RunPort>& ports, bool skipBadPorts,
                              std::string_view nothingDone, Streams& streams, RadioSetup& setup);

// After a Ctrl-C the terminal has echoed "^C" where the cursor was: what
// follows starts on a line of its own.
void StartAfterAnEchoedCtrlC(Streams& streams, const RadioSetup& setup);

// "rk570: stopped; " (or "stopped by Ctrl-C; ") and what was not done, as a line.
void SayStopped(std::string_view nothingDone, Streams& streams, const RadioSetup& setup);

// The read from the header to the last byte, with its progress on the
// error stream; after a message ("the radio did not answer", "the read was
// cut short after N of 840 bytes", "stopped by Ctrl-C", or the port's
// failure) when it does not end well. `result` says it as the job record
// does: read, no answer, stopped or failed.
StepEnd ReceiveImage(transfer::RadioLink& link, transfer::RadioImage& image, Streams& streams,
                     RadioSetup& setup, data::JobResult& result);

// The read of a read or verify job: the radio on `job.Port` read into
// `image` (checks, instructions, prompts, progress), its result noted in
// `job`. A read that does not end well is recorded at once, its time
// counted from `start`; nothing is recorded when no box was set up (no radio
// was asked anything).
StepEnd ReadForJob(data::JobEntry& job, pc::TimePoint start, transfer::RadioImage& image,
                   Streams& streams, RadioSetup& setup);

// A backup of data read or programmed, and its path ("" when none was
// kept); a failure is a message only.
std::string KeepBackup(data::BackupKind kind, const data::ProgrammingData& data, Streams& streams,
                       RadioSetup& setup);
// A line in the job record when one is kept; a failure is a message only.
void RecordJob(const data::JobEntry& entry, Streams& streams, RadioSetup& setup);

// "[#####.....]" of `done` out of `total`.
std::string ProgressBar(long done, long total, int width);
// A progress line cut to the terminal's width: a line that wrapped would
// no longer be where the redraw goes back to.
std::string FitToTerminal(std::string line, const Streams& streams);

}  // namespace rk570::batch
