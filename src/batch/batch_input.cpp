/*
 * Turns a file name from the command line into text or programming data, and any failure into a
 * message on the error stream. Callers get only success or failure and need not report again.
 * Named files go through the directory file layer, while "-" is read straight from the input
 * stream under the same size limit.
 */
#include "batch/batch_input.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>

#include "batch/failure_message.h"
#include "files/data_file_format.h"
#include "pc/file_system.h"

namespace rk570::batch {

// "plans/A.DAT" gives "plans" and "A.DAT"; a bare "A.DAT" gives "." and "A.DAT".
FileInFolder SplitFileName(const std::string& file) {
  const std::filesystem::path path(file);
  return {path.has_parent_path() ? path.parent_path().string() : ".", path.filename().string()};
}

bool ReadFileForBatch(const std::string& file, std::string& text, bool* cut, std::ostream& err) {
  const FileInFolder where = SplitFileName(file);
  const pc::FileResult read = pc::DirectoryFileSystem(where.Folder).Read(where.Name, text);
  // A cut read is a failure only when the caller passed no `cut` and so could not learn that text
  // is missing.
  const int error = !read.ok() ? read.error : (read.cut && cut == nullptr) ? EFBIG : 0;
  if (error != 0) {
    PrintFailure(err, file, std::strerror(error));
    return false;
  }
  if (cut != nullptr) *cut = read.cut;
  return true;
}

std::optional<std::string> ReadTextForBatch(const std::string& file, std::istream& in,
                                            std::ostream& err) {
  std::string text;
  if (file != "-") {
    if (!ReadFileForBatch(file, text, nullptr, err)) return std::nullopt;
    return text;
  }
  char buffer[4096];
  // A last, short block makes read() fail but still has a count, so it is appended before the loop
  // ends. The loop may pass the limit by less than one buffer, which is how the check below
  // notices an oversized input.
  while (text.size() <= pc::MaxReadBytes && in.read(buffer, sizeof buffer).gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end sets only the end and fail bits; bad() singles out a real read error.
  if (in.bad()) {
    err << "rk570: the standard input cannot be read\n";
    return std::nullopt;
  }
  if (text.size() > pc::MaxReadBytes) {
    PrintFailure(err, InputName(file), std::strerror(EFBIG));
    return std::nullopt;
  }
  return text;
}

std::string InputName(const std::string& file) { return file == "-" ? "standard input" : file; }

bool ReadDataFileForBatch(const std::string& file, data::ProgrammingData& data, std::ostream& err) {
  std::string text;
  bool cut = false;
  if (!ReadFileForBatch(file, text, &cut, err)) return false;
  // The reader must know that the text was cut, so that an item broken off at the end is not taken
  // for a whole one.
  const files::TextExtent extent =
      cut ? files::TextExtent::FirstPart : files::TextExtent::WholeFile;
  if (files::ReadDataFileText(text, data, extent) != files::DataFileReadResult::Loaded) {
    PrintFailure(err, file, "This is not data file of RK570 radio");
    return false;
  }
  return true;
}

}  // namespace rk570::batch
