#pragma once
// The thin file layer under the file commands: the current directory of the
// program, with failures told apart by the kinds the program reports. Tests
// use a real temporary directory, or wrap it to inject failures that a real
// disk cannot be made to give.

#include <memory>
#include <string>
#include <vector>

namespace rk570::pc {

enum class FileErrorKind { None, NotFound, DiskFull, WriteProtected, NotReady, Other };

struct FileResult {
  FileErrorKind kind = FileErrorKind::None;
  int error = 0;  // errno, for the message of an "other" failure
  bool ok() const { return kind == FileErrorKind::None; }
  static FileResult FromErrno(int error);
};

FileErrorKind ClassifyErrno(int error);

// A file being written. Nothing is visible under its name until Commit; a
// writer destroyed without Commit leaves the earlier file as it was.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual FileResult Write(const std::string& text) = 0;
  virtual FileResult Commit() = 0;
  virtual void Abandon() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The names of the directory's entries that are regular files.
  virtual FileResult List(std::vector<std::string>& names) = 0;
  virtual FileResult Read(const std::string& name, std::string& contents) = 0;
  // Opens the file for reading and closes it again: does it exist?
  virtual FileResult Probe(const std::string& name) = 0;
  virtual FileResult Remove(const std::string& name) = 0;
  virtual FileResult BeginWrite(const std::string& name, std::unique_ptr<FileWriter>& writer) = 0;
};

// Files in one directory ("." for the current one).
class DirectoryFileSystem : public FileSystem {
 public:
  explicit DirectoryFileSystem(std::string directory) : directory_(std::move(directory)) {}
  FileResult List(std::vector<std::string>& names) override;
  FileResult Read(const std::string& name, std::string& contents) override;
  FileResult Probe(const std::string& name) override;
  FileResult Remove(const std::string& name) override;
  FileResult BeginWrite(const std::string& name, std::unique_ptr<FileWriter>& writer) override;

  std::string PathOf(const std::string& name) const;

 private:
  std::string directory_;
};

}  // namespace rk570::pc
