#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

#include "batch/radio_session.h"
#include "data/escape_controls.h"
#include "data/program_state.h"
#include "files/data_file_format.h"
#include "pc/file_system.h"

namespace rk570::batch {

namespace {

// Atomically, as Save writes: the earlier file stays until the new one is
// complete.
bool WriteDataFile(const std::string& path, const data::ProgrammingData& data, std::ostream& err) {
  const std::filesystem::path where(path);
  const std::string folder = where.has_parent_path() ? where.parent_path().string() : ".";
  pc::DirectoryFileSystem files(folder);
  std::unique_ptr<pc::FileWriter> writer;
  pc::FileResult result = files.BeginWrite(where.filename().string(), writer);
  if (result.ok()) result = writer->Write(files::DataFileText(data));
  if (result.ok()) result = writer->Commit();
  if (result.ok()) return true;
  if (writer) writer->Abandon();
  err << "rk570: " << path << ": " << std::strerror(result.error) << "\n";
  return false;
}

}  // namespace

int RunReadCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  data::ProgramState state;
  data::ResetProgrammingData(state);
  state.Data.Model = ModelOf(options.model, data::P1P2);
  transfer::RadioImage image{};
  if (!ReadRadioImage(options.ports.at(0), image, streams, setup)) return 1;
  transfer::DecodeRadioImage(image, state.Data, state.CurrentChannel);
  KeepBackup(data::BackupKind::Read, state.Data, streams, setup);
  if (options.output.empty()) {
    streams.out << files::DataFileText(state.Data) << std::flush;
    return streams.out ? 0 : 1;
  }
  if (!WriteDataFile(options.output, state.Data, streams.err)) return 1;
  streams.err << "Written: " << data::EscapeControls(options.output) << "\n";
  return 0;
}

}  // namespace rk570::batch
