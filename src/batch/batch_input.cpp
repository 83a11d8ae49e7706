#include "batch/batch_input.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "batch/failure_message.h"
#include "files/data_file_format.h"
#include "pc/file_system.h"

namespace rk570::batch {

bool ReadFileForBatch(const std::string& file, std::string& text, bool* cut, std::ostream& err) {
  // The file layer takes a name inside a folder.
  const std::filesystem::path path(file);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  const pc::FileResult read = pc::DirectoryFileSystem(folder).Read(path.filename().string(), text);
  const int error = !read.ok() ? read.error : (read.cut && cut == nullptr) ? EFBIG : 0;
  if (error != 0) {
    PrintFailure(err, file, std::strerror(error));
    return false;
  }
  if (cut != nullptr) *cut = read.cut;
  return true;
}

bool ReadDataFileForBatch(const std::string& file, data::ProgrammingData& data,
                          std::ostream& err) {
  std::string text;
  bool cut = false;
  if (!ReadFileForBatch(file, text, &cut, err)) return false;
  const files::TextExtent extent =
      cut ? files::TextExtent::FirstPart : files::TextExtent::WholeFile;
  if (files::ReadDataFileText(text, data, extent) != files::DataFileReadResult::Loaded) {
    PrintFailure(err, file, "This is not data file of RK570 radio");
    return false;
  }
  return true;
}

}  // namespace rk570::batch
