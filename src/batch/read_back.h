#pragma once
// The radios of a run read at once, one thread a port, once the read
// instruction has been given for all of them; and what each read says
// against the data it should hold, in words for its verdict line.

#include <string>
#include <vector>

#include "batch/radio_session.h"
#include "data/job_record.h"
#include "pc/clock.h"
#include "transfer/radio_image.h"

namespace rk570::batch {

struct PortReading {
  data::JobResult Result = data::JobResult::Failed;  // Read, NoAnswer, Stopped or Failed
  transfer::RadioImage Image{};                      // once Read
  std::string Problem;                               // Failed: why
  pc::TimePoint Ended{};  // when this radio's read ended, whatever its result
};

// Reads the radio behind each port at once; a reading per port, in order.
// Each waits for its radio as a single read does (a radio that sends
// nothing is "no answer" after about 27.5 s); Ctrl-C ends every wait.
// Each reading's end is its own, on the setup's clock, not that of the
// slowest read. On a terminal a bar per port shows each read as it goes
// and a port that fails is told at once; without one, only "Reading N
// radios..." comes before the verdicts.
std::vector<PortReading> ReadEveryRadio(const std::vector<RunPort*>& ports, Streams& streams,
                                        RadioSetup& setup);

// The read of a read or verify command with several ports: every port
// checked, the instructions once for all, every box set up, then every
// radio read at once; with `skipBadPorts` the ports that can be used go on
// without those that cannot. `usable` gets the ports that took part and
// `readings` their readings, in order; nothing when the run ended before
// any radio was asked (after its message).
StepEnd ReadSeveralRadios(const std::vector<std::string>& devices, bool skipBadPorts,
                          std::vector<RunPort>& ports, std::vector<RunPort*>& usable,
                          std::vector<PortReading>& readings, Streams& streams, RadioSetup& setup);

// What `read` holds against `expected`, the image of `fileData` (named
// `fileName`): "" when they are the same, else the first differences in
// words ("channel 3 RX 450.0125 in PLAN.DAT, 450.0250 in the radio"), or
// the count of bytes when no field tells them apart.
std::string DifferenceInWords(const transfer::RadioImage& expected,
                              const transfer::RadioImage& read,
                              const data::ProgrammingData& fileData, const std::string& fileName);

// "no answer", "failed: REASON" or "stopped by Ctrl-C": a reading that
// brought no image, as its verdict says it.
std::string UnreadText(const PortReading& reading, const RadioSetup& setup);

}  // namespace rk570::batch
