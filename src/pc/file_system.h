#pragma once
// The thin file layer under the file commands: the current directory of the
// program, with failures told apart by the kinds the program reports. Tests
// use a real temporary directory, or wrap it to inject failures that a real
// disk cannot be made to give.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace rk570::pc {

// The kinds of disk failure the program tells apart. A failed file call
// answers a System Failure with its errno; its kind is derived from that.
enum class FileErrorKind { None, NotFound, DiskFull, WriteProtected, NotReady, Other };

// ENOENT not found; ENOSPC, EDQUOT, EFBIG disk full; EROFS, EACCES, EPERM
// write-protected; EIO, ENXIO, ENODEV, ENOMEDIUM not ready; the rest other
// (0, no system error, none).
FileErrorKind ClassifyErrno(int error);
inline FileErrorKind DiskKindOf(const Failure& failure) { return ClassifyErrno(failure.Errno); }
// None for a call that succeeded.
template <class T>
FileErrorKind DiskKindOf(const Result<T>& result) {
  return result ? FileErrorKind::None : DiskKindOf(result.error());
}

// A file's bytes as read: at most MaxReadBytes of them, `cut` when the file
// goes on beyond.
struct FileText {
  std::string bytes;
  bool cut = false;
};

// DOS names are matched without regard to letter case (data::SameIgnoringCase).
// The entry of `names` that stands for `name`: the name itself when it is
// there, else the first in byte order that differs from it only in letter
// case (so the choice never depends on the listing's order); "" when none.
std::string MatchNameIgnoringCase(const std::vector<std::string>& names, std::string_view name);

// A file being written. Nothing is visible under its name until Commit; a
// writer destroyed or abandoned without Commit leaves the earlier file as it
// was (and no file when there was none), with no temporary file left behind.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual Result<void> Write(const std::string& text) = 0;
  // Flushes to disk and puts the file in place of the earlier one. On failure
  // the earlier file stays as it was and the temporary file is gone.
  virtual Result<void> Commit() = 0;
  virtual void Abandon() = 0;
};

// The program's files are small; a larger file is read only this far so that
// a stray huge file cannot exhaust memory.
constexpr std::size_t MaxReadBytes = 1 << 20;

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The names of the directory's entries that are regular files.
  virtual Result<std::vector<std::string>> List() = 0;
  // The file's bytes (see FileText).
  virtual Result<FileText> Read(const std::string& name) = 0;
  // Opens the file for reading and closes it again: does it exist?
  virtual Result<void> Probe(const std::string& name) = 0;
  virtual Result<void> Remove(const std::string& name) = 0;
  virtual Result<std::unique_ptr<FileWriter>> BeginWrite(const std::string& name) = 0;
};

// Writes `text` as the file `name` of `files`: begun, written and committed,
// abandoned at the first failure (the earlier file then stays as it was).
Result<void> WriteWholeFile(FileSystem& files, const std::string& name, const std::string& text);

// Files in one directory ("." for the current one). A name that does not
// exist as given stands for an entry whose name differs only in letter case
// (the program's names are DOS names: TEST.DAT is test.dat), so reading,
// probing, deleting and replacing reach the file the user sees in the list.
// Writing goes to a temporary file beside the target, flushed and renamed
// over it on Commit. A target that is a symbolic link is written where the
// link points (created there when it is not yet); a hard link is broken, the
// other names keeping the old data. The new file keeps the old one's owner
// and group where it may, and its permissions, ACL included. A target that
// cannot be written is refused as a real open for writing would refuse it.
//
// With NameMatch::Exact a name stands only for itself: for names a user
// typed on a command line, which a Unix user expects taken as typed.
enum class NameMatch { DosNames, Exact };
class DirectoryFileSystem final : public FileSystem {
 public:
  explicit DirectoryFileSystem(std::string directory, NameMatch match = NameMatch::DosNames)
      : directory_(std::move(directory)), match_(match) {}
  Result<std::vector<std::string>> List() override;
  Result<FileText> Read(const std::string& name) override;
  Result<void> Probe(const std::string& name) override;
  Result<void> Remove(const std::string& name) override;
  Result<std::unique_ptr<FileWriter>> BeginWrite(const std::string& name) override;
  // Writes `text` as a new file under the first of `names` that is free (no
  // entry has it, in any spelling), and answers which. The name is claimed
  // atomically: writers at once in one directory never share one, and none
  // replaces a file. EEXIST when every name is taken.
  Result<std::string> WriteUnderFreeName(const std::vector<std::string>& names,
                                         const std::string& text);

  std::string PathOf(const std::string& name) const;
  // The path of the entry that `name` stands for (see above).
  std::string PathOnDisk(const std::string& name) const { return PathOf(NameOnDisk(name)); }

 private:
  // The name as it is on disk (see above); the name itself when nothing matches.
  std::string NameOnDisk(const std::string& name) const;

  std::string directory_;
  NameMatch match_;
};

}  // namespace rk570::pc
