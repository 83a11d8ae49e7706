#include "batch/batch_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "batch/failure_message.h"
#include "files/data_file_format.h"
#include "pc/file_system.h"

namespace rk570::batch {

namespace {

// A FIFO (also the pipe behind /dev/stdin or a shell's <(...)): read as a
// stream, to its end, however long its writer takes.
bool IsFifo(const std::string& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// A device (a terminal, /dev/zero, a disk) holds no file to read: it is told
// as what it is rather than by the error of reading it as a file.
bool IsDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 &&
         (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode));
}

// Up to one byte past pc::MaxReadBytes of `in`, so that an input that goes
// on is told from one that ends there; false when it could not be read.
bool ReadStream(std::istream& in, std::string& text) {
  char buffer[4096];
  while (text.size() <= pc::MaxReadBytes && in.read(buffer, sizeof buffer).gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  return !in.bad();
}

// A stream's text within the limit: the first part when `cut` may say so,
// else refused as a file that is too large.
int FitStreamText(std::string& text, bool* cut) {
  if (text.size() <= pc::MaxReadBytes) return 0;
  if (cut == nullptr) return EFBIG;
  text.resize(pc::MaxReadBytes);
  *cut = true;
  return 0;
}

// "-" (the standard input) or a FIFO, as a stream; errno when it fails.
int ReadPipeFile(const std::string& file, std::string& text, bool* cut) {
  std::ifstream stream;
  errno = 0;
  stream.open(file == "-" ? "/dev/stdin" : file, std::ios::binary);
  if (!stream.is_open()) return errno != 0 ? errno : EIO;
  if (!ReadStream(stream, text)) return EIO;
  return FitStreamText(text, cut);
}

// A System failure of errno `error` whose reason names the file
// ("NAME: why"), the name given as it was, even empty.
tl::unexpected<Failure> FileFailure(const std::string& subject, int error) {
  return tl::unexpected<Failure>(
      Failure{FailureKind::System, subject + ": " + ErrnoText(error), error});
}

}  // namespace

// "plans/A.DAT" gives "plans" and "A.DAT"; a bare "A.DAT" gives "." and "A.DAT".
FileInFolder SplitFileName(const std::string& file) {
  const std::filesystem::path path(file);
  return {path.has_parent_path() ? path.parent_path().string() : ".", path.filename().string()};
}

Result<pc::FileText> ReadFileForBatch(const std::string& file, LongInput longer) {
  pc::FileText read;
  bool* const cut = longer == LongInput::FirstPart ? &read.cut : nullptr;
  if (file == "-" || IsFifo(file)) {
    if (const int error = ReadPipeFile(file, read.bytes, cut); error != 0) {
      return FileFailure(InputName(file), error);
    }
    return read;
  }
  const FileInFolder where = SplitFileName(file);
  pc::DirectoryFileSystem folder(where.Folder);
  if (IsDevice(folder.PathOnDisk(where.Name))) {
    return Fail(FailureKind::BadInput, file + ": a device, not a file");
  }
  Result<pc::FileText> fromDisk = folder.Read(where.Name);
  if (!fromDisk) return FileFailure(file, fromDisk.error().Errno);
  if (fromDisk->cut && longer == LongInput::Refused) return FileFailure(file, EFBIG);
  return fromDisk;
}

Result<std::string> ReadTextForBatch(const std::string& file, std::istream& in) {
  if (file != "-") {
    Result<pc::FileText> read = ReadFileForBatch(file, LongInput::Refused);
    if (!read) return tl::unexpected(read.error());
    return std::move(read->bytes);
  }
  std::string text;
  if (!ReadStream(in, text)) {
    return Fail(FailureKind::System, "the standard input cannot be read");
  }
  if (const int error = FitStreamText(text, nullptr); error != 0) {
    return FileFailure(InputName(file), error);
  }
  return text;
}

std::string InputName(const std::string& file) { return file == "-" ? "standard input" : file; }

std::string InputBaseName(const std::string& file) {
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? InputName(file) : file.substr(slash + 1);
}

bool ReadDataFileForBatch(const std::string& file, data::ProgrammingData& data, std::ostream& err) {
  const Result<pc::FileText> read = ReadFileForBatch(file, LongInput::FirstPart);
  if (!read) {
    PrintFailure(err, read.error());
    return false;
  }
  const files::TextExtent extent =
      read->cut ? files::TextExtent::FirstPart : files::TextExtent::WholeFile;
  if (files::ReadDataFileText(read->bytes, data, extent) != files::DataFileReadResult::Loaded) {
    PrintFailure(err, InputName(file), "This is not data file of RK570 radio");
    return false;
  }
  return true;
}

}  // namespace rk570::batch
