#include <ostream>

#include "batch/model_option.h"
#include "batch/output_file.h"
#include "batch/radio_session.h"
#include "data/escape_controls.h"
#include "data/program_state.h"
#include "files/data_file_format.h"

namespace rk570::batch {

int RunReadCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  data::ProgramState state;
  data::ResetProgrammingData(state);
  state.Data.Model = ModelOption(options.model).value_or(data::P1P2);
  transfer::RadioImage image{};
  if (!ReadRadioImage(options.ports.at(0), image, streams, setup)) return 1;
  transfer::DecodeRadioImage(image, state.Data, state.CurrentChannel);
  KeepBackup(data::BackupKind::Read, state.Data, streams, setup);
  if (options.output.empty()) {
    streams.out << files::DataFileText(state.Data) << std::flush;
    return streams.out ? 0 : 1;
  }
  if (!WriteOutputFile(options.output, files::DataFileText(state.Data), streams.err)) return 1;
  streams.err << "Written: " << data::EscapeControls(options.output) << "\n";
  return 0;
}

}  // namespace rk570::batch
