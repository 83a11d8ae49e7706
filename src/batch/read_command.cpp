#include <ostream>

#include "batch/failure_message.h"
#include "batch/image_command.h"
#include "batch/output_file.h"
#include "batch/radio_session.h"
#include "batch/read_back.h"
#include "data/escape_controls.h"
#include "files/data_file_format.h"
#include "transfer/image_text.h"

namespace rk570::batch {

namespace {

// -o with a port's label for {port}.
std::string OutputOf(const std::string& output, const std::string& label) {
  std::string name = output;
  for (auto at = name.find("{port}"); at != std::string::npos;
       at = name.find("{port}", at + label.size())) {
    name.replace(at, 6, label);
  }
  return name;
}

// The file each port's radio is read into, in the order of the ports;
// with one port, -o as given ("-" the standard output).
std::vector<std::string> OutputsOf(const RadioOptions& options) {
  if (options.ports.size() == 1) return {options.output.empty() ? "-" : options.output};
  std::vector<std::string> outputs;
  for (std::size_t i = 0; i < options.ports.size(); ++i) {
    outputs.push_back(
        OutputOf(options.output, LabelOfPort(static_cast<int>(i + 1), options.ports[i]).Text()));
  }
  return outputs;
}

// Every output checked before any port is opened: a radio read into a file
// that cannot be written would be read for nothing, and one written over the
// trace would take the trace's name while the trace goes on into nothing.
// False after a message for each that cannot.
bool OutputsCanBeWritten(const std::vector<std::string>& outputs, const std::string& trace,
                         Streams& streams) {
  std::size_t refused = 0;
  for (const std::string& output : outputs) {
    Result<void> writable = OutputCanBeWritten(output);
    if (writable && !trace.empty() && output != "-" && SameFile(output, trace)) {
      writable = Fail(FailureKind::BadInput, "it is the --trace file");
    }
    if (writable) continue;
    ++refused;
    PrintFailure(streams.err, output,
                 "cannot be written: " + writable.error().Reason +
                     (outputs.size() == 1 ? "; nothing was read" : ""));
  }
  if (refused > 0 && outputs.size() > 1) {
    streams.err << "rk570: " << refused << " of " << outputs.size()
                << " files cannot be written; nothing was read\n";
  }
  return refused == 0;
}

// After a read whose file could not be written all the same (a disk that
// filled up meanwhile), what was read is never lost without a word: the
// backup holds it when one was kept; else its image goes to the error
// stream, from which `rk570 decode` makes the data file again.
void KeepWhatWasRead(std::string_view subject, const transfer::RadioImage& image,
                     std::int16_t model, const std::string& backup, Streams& streams) {
  if (!backup.empty()) {
    PrintFailure(streams.err, subject, "what was read is kept in " + backup);
    return;
  }
  PrintFailure(streams.err, subject,
               std::string("no copy of what was read was kept; its image follows "
                           "(rk570 decode IMAGE.TXT --model ") +
                   (model == data::P3 ? "P3" : "P1P2") + " makes it a data file)");
  streams.err << transfer::FormatImageText(image) << std::flush;
}

// Writes what the radio on a port gave into `output` and fills the job
// line's backup, image and file (only once the file is written). True when
// it was written.
bool WriteWhatWasRead(const transfer::RadioImage& image, const std::string& output,
                      std::string_view subject, const RadioOptions& options, data::JobEntry& job,
                      Streams& streams, RadioSetup& setup) {
  const data::ProgrammingData read = DataOfImage(image, options.model.value());
  job.Backup = KeepBackup(data::BackupKind::Read, read, streams, setup);
  job.Image.assign(image.begin(), image.end());
  if (!WriteCommandOutput(output, files::DataFileText(read), streams.out, streams.err)) {
    // The standard output has said why; the data went nowhere else.
    KeepWhatWasRead(subject, image, options.model.value(), job.Backup, streams);
    return false;
  }
  if (output != "-") job.File = output;
  return true;
}

// Several radios at once, a file each: a verdict line per port.
int ReadSeveral(const RadioOptions& options, const std::vector<std::string>& outputs,
                Streams& streams, RadioSetup& setup) {
  const pc::TimePoint start = setup.clock.Now();
  std::vector<RunPort> ports;
  std::vector<RunPort*> usable;
  std::vector<PortReading> readings;
  const StepEnd end = ReadSeveralRadios(options.ports, options.skipBadPorts, ports, usable,
                                        readings, streams, setup);
  bool all = end == StepEnd::GoOn;
  std::size_t next = 0;
  for (std::size_t i = 0; i < ports.size() && !usable.empty(); ++i) {
    const RunPort& port = ports[i];
    const std::string label = port.Label.Text();
    if (!port.Link) {
      all = false;
      SayNotUsed(port, streams);
      continue;
    }
    const PortReading& reading = readings[next++];
    data::JobEntry job{
        .Command = data::JobCommand::Read, .Port = port.Device, .Result = reading.Result};
    std::string verdict;
    if (reading.Result == data::JobResult::Read) {
      const bool written =
          WriteWhatWasRead(reading.Image, outputs[i], label, options, job, streams, setup);
      const bool sound =
          DecodedImageSound(reading.Image, options.model.value(), label, streams.err);
      all = all && written && sound;
      verdict = written ? "read into " + data::EscapeControls(outputs[i]) : "read, not written";
    } else {
      all = false;
      verdict = UnreadText(reading, setup);
    }
    streams.out << label << ": " << verdict << "\n";
    job.Seconds = pc::SecondsBetween(start, reading.Ended);
    RecordJob(job, streams, setup);
  }
  if (end != StepEnd::GoOn) return ExitStatusOf(end);
  if (all) return 0;
  return setup.stopRequested() ? ExitInterrupted : 1;
}

}  // namespace

int RunReadCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  const std::vector<std::string> outputs = OutputsOf(options);
  if (!OutputsCanBeWritten(outputs, options.trace, streams)) return 1;
  if (options.ports.size() > 1) {
    return StatusWithResultsWritten(ReadSeveral(options, outputs, streams, setup), 1, streams);
  }
  const pc::TimePoint start = setup.clock.Now();
  transfer::RadioImage image{};
  // The file is named once it has been written.
  data::JobEntry job{.Command = data::JobCommand::Read, .Port = options.ports.at(0)};
  if (const StepEnd end = ReadForJob(job, start, image, streams, setup); end != StepEnd::GoOn) {
    return ExitStatusOf(end);
  }
  job.Seconds = pc::SecondsSince(setup.clock, start);
  // What was read is kept and written even when it does not fit the band,
  // so that nothing read is lost; the status says it is wrong.
  const std::string& output = outputs.front();
  const bool written =
      WriteWhatWasRead(image, output, options.ports.at(0), options, job, streams, setup);
  RecordJob(job, streams, setup);
  if (!written) return 1;
  if (output != "-") streams.err << "Written: " << data::EscapeControls(output) << "\n";
  return DecodedImageSound(image, options.model.value(), options.ports.at(0), streams.err) ? 0 : 1;
}

}  // namespace rk570::batch
