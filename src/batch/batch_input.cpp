#include "batch/batch_input.h"

#include <cstring>
#include <filesystem>
#include <ostream>

#include "files/data_file_format.h"
#include "pc/file_system.h"

namespace rk570::batch {

bool ReadDataFileForBatch(const std::string& file, data::ProgrammingData& data,
                          std::ostream& err) {
  // The file layer takes a name inside a folder.
  const std::filesystem::path path(file);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  std::string text;
  const pc::FileResult read = pc::DirectoryFileSystem(folder).Read(path.filename().string(), text);
  if (!read.ok()) {
    err << "rk570: " << file << ": " << std::strerror(read.error) << "\n";
    return false;
  }
  if (files::ReadDataFileText(text, data) != files::DataFileReadResult::Loaded) {
    err << "rk570: " << file << ": This is not data file of RK570 radio\n";
    return false;
  }
  return true;
}

}  // namespace rk570::batch
