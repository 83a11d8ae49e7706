#pragma once
// Programming the radio: the image sent 100 times as 24 blocks, with the
// prompt to switch the radio on after block 10 of the first pass, a stop
// between blocks, and the result at the end. The sending is shared by the
// full-screen command and the command line; each tells its user in its own
// way through a ProgrammingObserver.

#include <string>

#include "session.h"
#include "transfer/radio_image.h"
#include "transfer/serial_link.h"
#include "transfer/transfer_block.h"

namespace rk570::transfer {

constexpr int ProgrammingPasses = 100;
constexpr int PromptAfterBlock = 10;  // of pass 1

class ProgrammingObserver {
 public:
  virtual ~ProgrammingObserver() = default;
  // The first ten blocks have left: the user switches the radio on now.
  // False cancels the run (nothing more is sent).
  virtual bool RadioSwitchedOn() = 0;
  // After each block (pass 1..100, block 1..24); false stops the run here.
  virtual bool KeepSending(int pass, int block) = 0;
};

// How a run ended when its port did not fail.
enum class ProgrammingOutcome { Completed, Stopped, Cancelled };

// Sends the passes of `image` on a link already set up for the radio, and
// waits until the last byte has left; the port's failure when it failed.
Result<ProgrammingOutcome> SendProgrammingPasses(RadioLink& link, const RadioImage& image,
                                                 ProgrammingObserver& observer);

// What the job record says of a run that ended so.
data::JobResult JobResultOf(const Result<ProgrammingOutcome>& outcome);

// Blocks still to send after block `block` of pass `pass`.
long BlocksLeft(int pass, int block);
// "Pass 3 of 100, 1:42 left": the time left at the line's own rate.
std::string ProgressText(int pass, int block);

// Reads ProgrammingData and ReferenceFrequency; changes neither. Keeps a
// copy of what it sends when the session has a backup store, and a line in
// the job record when it keeps one.
void ProgramRadio(Session& session, RadioLink& link);

}  // namespace rk570::transfer
