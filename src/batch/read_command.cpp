#include <ostream>

#include "batch/image_command.h"
#include "batch/output_file.h"
#include "batch/radio_session.h"
#include "data/escape_controls.h"
#include "files/data_file_format.h"

namespace rk570::batch {

int RunReadCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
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
