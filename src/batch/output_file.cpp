#include "batch/output_file.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

#include "batch/failure_message.h"
#include "pc/file_system.h"

namespace rk570::batch {

bool WriteOutputFile(const std::string& file, const std::string& text, std::ostream& err) {
  // The file layer takes a name inside a folder.
  const std::filesystem::path path(file);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  pc::DirectoryFileSystem files(folder);
  std::unique_ptr<pc::FileWriter> writer;
  pc::FileResult result = files.BeginWrite(path.filename().string(), writer);
  if (result.ok()) result = writer->Write(text);
  if (result.ok()) result = writer->Commit();
  if (!result.ok()) {
    if (writer) writer->Abandon();
    PrintFailure(err, file, std::strerror(result.error));
    return false;
  }
  return true;
}

}  // namespace rk570::batch
