#include <ostream>

#include "batch/image_command.h"
#include "batch/output_file.h"
#include "batch/radio_session.h"
#include "batch/read_back.h"
#include "data/escape_controls.h"
#include "files/data_file_format.h"

namespace rk570::batch {

namespace {

// -o with each port's label for {port}.
std::string OutputOf(const std::string& output, const RunPort& port) {
  std::string name = output;
  const std::string label = port.Label.Text();
  for (auto at = name.find("{port}"); at != std::string::npos;
       at = name.find("{port}", at + label.size())) {
    name.replace(at, 6, label);
  }
  return name;
}

// Several radios at once, a file each: a verdict line per port.
int ReadSeveral(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  const pc::TimePoint start = setup.clock.Now();
  std::vector<RunPort> ports;
  std::vector<RunPort*> usable;
  std::vector<PortReading> readings;
  const StepEnd end = ReadSeveralRadios(options.ports, ports, usable, readings, streams, setup);
  bool all = end == StepEnd::GoOn;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const RunPort& port = *usable[i];
    const PortReading& reading = readings[i];
    const std::string output = OutputOf(options.output, port);
    data::JobEntry job{.Command = data::JobCommand::Read,
                       .Port = port.Device,
                       .File = output,
                       .Result = reading.Result};
    std::string verdict;
    if (reading.Result == data::JobResult::Read) {
      const data::ProgrammingData read = DataOfImage(reading.Image, options.model.value());
      job.Backup = KeepBackup(data::BackupKind::Read, read, streams, setup);
      job.Image.assign(reading.Image.begin(), reading.Image.end());
      const bool written =
          WriteCommandOutput(output, files::DataFileText(read), streams.out, streams.err);
      const bool inBand = DecodedDataInBand(read, port.Label.Text(), streams.err);
      all = all && written && inBand;
      verdict = written ? "read into " + data::EscapeControls(output) : "read, not written";
    } else {
      all = false;
      verdict = UnreadText(reading, setup);
    }
    streams.out << port.Label.Text() << ": " << verdict << "\n";
    job.Seconds = pc::SecondsBetween(start, reading.Ended);
    RecordJob(job, streams, setup);
  }
  if (end != StepEnd::GoOn) return ExitStatusOf(end);
  if (all) return 0;
  return setup.stopRequested() ? ExitInterrupted : 1;
}

}  // namespace

int RunReadCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  if (options.ports.size() > 1) {
    return StatusWithResultsWritten(ReadSeveral(options, streams, setup), 1, streams);
  }
  const pc::TimePoint start = setup.clock.Now();
  transfer::RadioImage image{};
  data::JobEntry job{
      .Command = data::JobCommand::Read, .Port = options.ports.at(0), .File = options.output};
  if (const StepEnd end = ReadForJob(job, start, image, streams, setup); end != StepEnd::GoOn) {
    return ExitStatusOf(end);
  }
  const data::ProgrammingData read = DataOfImage(image, options.model.value());
  // What was read is kept and written even when it does not fit the band,
  // so that nothing read is lost; the status says it is wrong.
  job.Backup = KeepBackup(data::BackupKind::Read, read, streams, setup);
  job.Image.assign(image.begin(), image.end());
  job.Seconds = pc::SecondsSince(setup.clock, start);
  RecordJob(job, streams, setup);
  const std::string output = options.output.empty() ? "-" : options.output;
  if (!WriteCommandOutput(output, files::DataFileText(read), streams.out, streams.err)) return 1;
  if (output != "-") streams.err << "Written: " << data::EscapeControls(output) << "\n";
  return DecodedDataInBand(read, options.ports.at(0), streams.err) ? 0 : 1;
}

}  // namespace rk570::batch
