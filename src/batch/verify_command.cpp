/*
 * Compares a data file with what one or several radios hold, and turns the outcome into an exit
 * status. The file is loaded first, as programming data and as the image expected in the radio, so
 * a file that cannot be loaded ends the command before a port is read. Each image read is decoded
 * over a copy of the file's data, offered for backup, compared byte for byte with the expected one
 * and recorded as a job. A single radio gets a line per differing byte and the differences in
 * words; several radios get one verdict line each.
 */
#include <cstdio>
#include <ostream>

#include "batch/batch_input.h"
#include "batch/image_command.h"
#include "batch/radio_session.h"
#include "batch/read_back.h"
#include "data/escape_controls.h"
#include "data/programming_data_differences.h"

namespace rk570::batch {

namespace {

// Several radios at once against the file: a verdict line per port; 0 when
// every radio holds the file, 2 when any could not be read, else 1 (one
// that differs, or ports left out with --skip-bad-ports).
int VerifySeveral(const RadioOptions& options, const data::ProgrammingData& fileData,
                  const transfer::RadioImage& expected, Streams& streams, RadioSetup& setup) {
  const pc::TimePoint start = setup.clock.Now();
  std::vector<RunPort> ports;
  std::vector<RunPort*> usable;
  std::vector<PortReading> readings;
  const StepEnd end = ReadSeveralRadios(options.ports, options.skipBadPorts, ports, usable,
                                        readings, streams, setup);
  const std::string fileName = InputBaseName(options.file);
  // Set before the loop because an empty usable list skips the loop altogether; without this, a
  // run that ended early could return 0.
  bool trouble = end != StepEnd::GoOn;
  bool differs = false;
  // Counts the readings taken, while i counts the ports: a port without a link has no reading. If
  // the second of three ports has none, ports 0 and 2 take readings 0 and 1.
  std::size_t next = 0;
  for (std::size_t i = 0; i < ports.size() && !usable.empty(); ++i) {
    const RunPort& port = ports[i];
    if (!port.Link) {
      differs = true;  // not every radio was compared
      SayNotUsed(port, streams);
      continue;
    }
    const PortReading& reading = readings[next++];
    data::JobEntry job{.Command = data::JobCommand::Verify,
                       .Port = port.Device,
                       .File = options.file,
                       .Result = reading.Result};
    std::string verdict;
    if (reading.Result == data::JobResult::Read) {
      // Starts from the file's data, so whatever the decoding does not set keeps the file's value.
      data::ProgrammingData radioData = fileData;
      std::int16_t channel = 1;
      transfer::DecodeRadioImage(reading.Image, radioData, channel);
      job.Backup = KeepBackup(data::BackupKind::Read, radioData, streams, setup);
      job.Image.assign(reading.Image.begin(), reading.Image.end());
      const std::string difference = DifferenceInWords(expected, reading.Image, fileData, fileName);
      const bool inBand = DecodedDataInBand(radioData, port.Label.Text(), streams.err);
      // A radio with the right image but data out of band still makes the status 1, although its
      // verdict line and its job say that it holds the file.
      differs = differs || !difference.empty() || !inBand;
      job.Result = difference.empty() ? data::JobResult::Holds : data::JobResult::Differs;
      verdict =
          difference.empty() ? "holds " + data::EscapeControls(fileName) : "differs: " + difference;
    } else {
      trouble = true;
      verdict = UnreadText(reading, setup);
    }
    streams.out << port.Label.Text() << ": " << verdict << "\n";
    // Measured to the end of this port's own reading, so the time spent on the ports handled
    // before it in this loop does not count.
    job.Seconds = pc::SecondsBetween(start, reading.Ended);
    RecordJob(job, streams, setup);
  }
  // The order ranks the outcomes: an interruption hides the rest, and an unread radio outweighs
  // one that differs, so one of each gives 2.
  if (end == StepEnd::Interrupted || setup.stopRequested()) return ExitInterrupted;
  if (trouble) return 2;
  return differs ? 1 : 0;
}

// One radio or several against the file.
int VerifyAgainstTheFile(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  data::ProgrammingData fileData;
  transfer::RadioImage expected{};
  if (!LoadProgrammingData(options.file, options.model, fileData, expected, streams.err)) {
    return 2;
  }
  if (options.ports.size() > 1) {
    return VerifySeveral(options, fileData, expected, streams, setup);
  }
  const pc::TimePoint start = setup.clock.Now();
  data::JobEntry job{
      .Command = data::JobCommand::Verify, .Port = options.ports.at(0), .File = options.file};
  transfer::RadioImage read{};
  if (const StepEnd end = ReadForJob(job, start, read, streams, setup); end != StepEnd::GoOn) {
    // Only an interruption keeps its own status; every other early end is trouble, as in
    // VerifySeveral.
    return end == StepEnd::Interrupted ? ExitInterrupted : 2;
  }
  data::ProgrammingData radioData = fileData;
  std::int16_t channel = 1;
  transfer::DecodeRadioImage(read, radioData, channel);
  job.Backup = KeepBackup(data::BackupKind::Read, radioData, streams, setup);
  job.Image.assign(read.begin(), read.end());
  // The job's result rests on the bytes alone; the band check further down changes the exit status
  // but not the record.
  job.Result = read == expected ? data::JobResult::Holds : data::JobResult::Differs;
  job.Seconds = pc::SecondsSince(setup.clock, start);
  RecordJob(job, streams, setup);

  int differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == read[i]) continue;
    ++differing;
    char line[80];
    // The address is the index plus the image's base. With three address digits the line takes 39
    // characters, well within the buffer.
    std::snprintf(line, sizeof line, "0x%03zX: %02X in the file, %02X in the radio\n",
                  transfer::RadioImageBase + i, expected[i], read[i]);
    streams.out << line;
  }
  // In words, what the file's image stands for against what the radio's
  // does: only what survives the image counts.
  data::ProgrammingData fileAsProgrammed = fileData;
  transfer::DecodeRadioImage(expected, fileAsProgrammed, channel);
  for (const std::string& line :
       data::DescribeDifferences(fileAsProgrammed, radioData, "the file", "the radio")) {
    streams.out << data::EscapeControls(line) << "\n";
  }
  const bool inBand = DecodedDataInBand(radioData, options.ports.at(0), streams.err);
  // The byte count decides, not the differences in words. Equal bytes with data out of band print
  // that the radio holds the file, yet return 1.
  if (differing == 0) {
    streams.out << "The radio holds " << data::EscapeControls(InputName(options.file)) << "\n";
    return inBand ? 0 : 1;
  }
  streams.out << differing << " of " << transfer::RadioImageSize << " bytes differ between "
              << data::EscapeControls(InputName(options.file)) << " and the radio\n";
  return 1;
}

}  // namespace

// As cmp(1): 0 the same, 1 different, 2 trouble (a file or a read that
// failed, or results that could not be written).
int RunVerifyCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  return StatusWithResultsWritten(VerifyAgainstTheFile(options, streams, setup), 2, streams);
}

}  // namespace rk570::batch
