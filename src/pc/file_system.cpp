#include "pc/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "data/text_rules.h"
#include "pc/fatal_signals.h"
#include "pc/unique_fd.h"

namespace rk570::pc {

FileErrorKind ClassifyErrno(int error) {
  switch (error) {
    case 0:
      return FileErrorKind::None;
    case ENOENT:
      return FileErrorKind::NotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileErrorKind::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return FileErrorKind::WriteProtected;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return FileErrorKind::NotReady;
    default:
      return FileErrorKind::Other;
  }
}

namespace {

tl::unexpected<Failure> LastError() { return FailWithErrno(errno); }

// Names are single entries of the directory; anything else is refused.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

Result<void> WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// The directory part of a path ("." when there is none).
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a rename in the directory of `path` durable; the file is in place
// either way.
void SyncDirectoryOf(const std::string& path) {
  const UniqueFd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

// Writes into a temporary file beside the target and renames it over the
// target only when everything was written and flushed. While it is open, a
// signal that ends the program removes the temporary file.
class AtomicFileWriter final : public FileWriter {
 public:
  AtomicFileWriter(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {
    SetSaveInProgress(temporary_);
  }
  ~AtomicFileWriter() override { Abandon(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  Result<void> Write(const std::string& text) override {
    if (!fd_.valid()) return FailWithErrno(EBADF);
    return WriteAll(fd_.get(), text);
  }

  Result<void> Commit() override {
    const Result<void> closed = FlushAndClose();
    if (!closed) return closed;
    const bool renamed = ::rename(temporary_.c_str(), target_.c_str()) == 0;
    const Result<void> failure = renamed ? Result<void>{} : LastError();
    if (!renamed) ::unlink(temporary_.c_str());
    ClearSaveInProgress();
    if (renamed) SyncDirectoryOf(target_);
    return failure;
  }

  // Puts the file under the first of `names` (in the target's directory)
  // that no entry holds, in any spelling. The name is claimed by the kernel
  // (a rename that never replaces, or a hard link), so writers at once never
  // take the same one; a name claimed in between is passed over. Answers the
  // name taken.
  Result<std::string> CommitUnderFreeName(const std::vector<std::string>& names,
                                          DirectoryFileSystem& directory) {
    const Result<void> closed = FlushAndClose();
    if (!closed) return tl::unexpected(closed.error());
    for (const std::string& name : names) {
      const Result<void> probed = directory.Probe(name);
      if (probed || DiskKindOf(probed.error()) != FileErrorKind::NotFound) continue;
      const int error = ClaimName(directory.PathOf(name));
      if (error == EEXIST) continue;
      if (error != 0) ::unlink(temporary_.c_str());
      ClearSaveInProgress();
      if (error != 0) return FailWithErrno(error);
      SyncDirectoryOf(target_);
      return name;
    }
    ::unlink(temporary_.c_str());
    ClearSaveInProgress();
    return FailWithErrno(EEXIST);
  }

  void Abandon() override {
    if (!fd_.valid()) return;
    fd_.Reset();
    ::unlink(temporary_.c_str());
    ClearSaveInProgress();
  }

 private:
  // A full disk often shows only when the data is flushed. On failure the
  // temporary file is gone.
  Result<void> FlushAndClose() {
    if (!fd_.valid()) return FailWithErrno(EBADF);
    if (::fsync(fd_.get()) != 0) {
      const auto failure = LastError();
      Abandon();
      return failure;
    }
    if (fd_.Close() != 0) {
      const auto failure = LastError();
      ::unlink(temporary_.c_str());
      ClearSaveInProgress();
      return failure;
    }
    return {};
  }

  // 0 when the temporary file has become `path`, EEXIST when that name is
  // taken (the temporary file stays), else the errno. A file system without
  // a rename that refuses to replace still has hard links.
  int ClaimName(const std::string& path) const {
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (::link(temporary_.c_str(), path.c_str()) != 0) return errno;
    ::unlink(temporary_.c_str());
    return 0;
  }

  UniqueFd fd_;
  std::string temporary_;
  std::string target_;
};

// The new file takes the old one's owner and group where the program may
// give them (root); otherwise at least the group, when the user is in it.
// Either failing leaves the new file the user's own, which is no error.
void KeepOwnership(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

constexpr const char* AccessAcl = "system.posix_acl_access";

// The new file gets the old one's permissions: its access ACL where it has
// one (named users and groups, and the mask that the group bits show), else
// its mode. Set-user-ID, set-group-ID and sticky never come along. An ACL
// that cannot be copied leaves the group no access rather than the mask's.
void KeepPermissions(int fd, const std::string& oldPath, mode_t oldMode) {
  std::vector<char> acl(64 * 1024);
  const ssize_t size = ::getxattr(oldPath.c_str(), AccessAcl, acl.data(), acl.size());
  if (size > 0) {
    if (::fsetxattr(fd, AccessAcl, acl.data(), static_cast<std::size_t>(size), 0) != 0) {
      ::fchmod(fd, oldMode & 0707);
    }
    return;
  }
  if (size < 0 && errno != ENODATA && errno != ENOTSUP) {
    ::fchmod(fd, oldMode & 0707);
    return;
  }
  // The temporary file took the directory's default ACL; the old file had none.
  ::fremovexattr(fd, AccessAcl);
  ::fchmod(fd, oldMode & 0777);
}

// Where a save of `path` goes: the file at the end of its symbolic links,
// which need not exist yet (the save creates it there).
Result<void> FollowLinks(std::string& path) {
  constexpr int MostLinks = 40;  // as the kernel's own limit
  for (int hops = 0; hops < MostLinks; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return {};
      return LastError();
    }
    if (!S_ISLNK(info.st_mode)) return {};
    char text[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    if (n < 0) return LastError();
    if (static_cast<std::size_t>(n) >= sizeof text) return FailWithErrno(ENAMETOOLONG);
    const std::string link(text, static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return FailWithErrno(ELOOP);
}

// A new file beside `target` under a name of its own (".NAME.XXXXXXXX"),
// opened for writing and created with `mode` (the umask and a default ACL
// apply as to any new file); -1 with errno set when none could be made.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporary) {
  constexpr std::string_view Letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[8];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) continue;
    std::string suffix;
    for (const unsigned char byte : random) suffix += Letters[byte % Letters.size()];
    temporary = DirectoryOf(target) + "/." + BaseOf(target) + "." + suffix;
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string MatchNameIgnoringCase(const std::vector<std::string>& names, std::string_view name) {
  std::string found;
  for (const std::string& candidate : names) {
    if (candidate == name) return candidate;
    if (data::SameIgnoringCase(candidate, name) && (found.empty() || candidate < found)) {
      found = candidate;
    }
  }
  return found;
}

std::string DirectoryFileSystem::PathOf(const std::string& name) const {
  if (directory_.empty() || directory_ == ".") return name;
  return directory_ + "/" + name;
}

std::string DirectoryFileSystem::NameOnDisk(const std::string& name) const {
  if (match_ == NameMatch::Exact) return name;
  struct stat info {};
  if (::lstat(PathOf(name).c_str(), &info) == 0 || errno != ENOENT) return name;
  DIR* dir = ::opendir(directory_.empty() ? "." : directory_.c_str());
  if (dir == nullptr) return name;
  std::vector<std::string> entries;
  while (dirent* entry = ::readdir(dir)) entries.emplace_back(entry->d_name);
  ::closedir(dir);
  const std::string found = MatchNameIgnoringCase(entries, name);
  return found.empty() ? name : found;
}

Result<void> WriteWholeFile(FileSystem& files, const std::string& name, const std::string& text) {
  Result<std::unique_ptr<FileWriter>> writer = files.BeginWrite(name);
  if (!writer) return tl::unexpected(writer.error());
  Result<void> written = (*writer)->Write(text);
  if (written) written = (*writer)->Commit();
  if (!written) (*writer)->Abandon();
  return written;
}

Result<std::vector<std::string>> DirectoryFileSystem::List() {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory_.empty() ? "." : directory_.c_str());
  if (dir == nullptr) return LastError();
  errno = 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (::stat(PathOf(name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) return FailWithErrno(error);
  return names;
}

Result<FileText> DirectoryFileSystem::Read(const std::string& name) {
  if (!IsPlainName(name)) return FailWithErrno(EINVAL);
  // O_NONBLOCK: a FIFO under a data file's name must not hang the program.
  const UniqueFd owned(::open(PathOf(NameOnDisk(name)).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!owned.valid()) return LastError();
  const int fd = owned.get();
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return FailWithErrno(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  FileText read;
  std::string& contents = read.bytes;
  // One byte beyond the limit tells a file that goes on from one that ends there.
  char buffer[4096];
  while (contents.size() <= MaxReadBytes) {
    const std::size_t wanted = std::min(sizeof buffer, MaxReadBytes + 1 - contents.size());
    const ssize_t n = ::read(fd, buffer, wanted);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  if (contents.size() > MaxReadBytes) {
    contents.resize(MaxReadBytes);
    read.cut = true;
  }
  return read;
}

Result<void> DirectoryFileSystem::Probe(const std::string& name) {
  if (!IsPlainName(name)) return FailWithErrno(EINVAL);
  const UniqueFd fd(::open(PathOf(NameOnDisk(name)).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return LastError();
  return {};
}

Result<void> DirectoryFileSystem::Remove(const std::string& name) {
  if (!IsPlainName(name)) return FailWithErrno(EINVAL);
  if (::unlink(PathOf(NameOnDisk(name)).c_str()) != 0) return LastError();
  return {};
}

Result<std::unique_ptr<FileWriter>> DirectoryFileSystem::BeginWrite(const std::string& name) {
  if (!IsPlainName(name)) return FailWithErrno(EINVAL);
  std::string target = PathOf(NameOnDisk(name));
  // Through a link the file it points to is written, also one not there yet.
  if (const Result<void> followed = FollowLinks(target); !followed) {
    return tl::unexpected(followed.error());
  }

  struct stat existing {};
  const bool replacing = ::stat(target.c_str(), &existing) == 0;
  if (replacing) {
    if (S_ISDIR(existing.st_mode)) return FailWithErrno(EISDIR);
    if (!S_ISREG(existing.st_mode)) return FailWithErrno(EINVAL);
    // A file that could not be opened for writing is not replaced either.
    if (::access(target.c_str(), W_OK) != 0) return LastError();
  }

  // A new file is created as any other: the umask or the directory's default
  // ACL decide its permissions. A replacement starts private and then takes
  // the old file's.
  std::string temporary;
  const int fd = CreateTemporaryBeside(target, replacing ? 0600 : 0666, temporary);
  if (fd < 0) return LastError();
  auto writer = std::make_unique<AtomicFileWriter>(fd, temporary, target);
  if (replacing) {
    KeepOwnership(fd, existing);
    KeepPermissions(fd, target, existing.st_mode);
  }
  return writer;
}

Result<std::string> DirectoryFileSystem::WriteUnderFreeName(const std::vector<std::string>& names,
                                                            const std::string& text) {
  if (names.empty()) return FailWithErrno(EINVAL);
  for (const std::string& name : names) {
    if (!IsPlainName(name)) return FailWithErrno(EINVAL);
  }
  const std::string first = PathOf(names.front());
  std::string temporary;
  const int fd = CreateTemporaryBeside(first, 0666, temporary);
  if (fd < 0) return LastError();
  AtomicFileWriter writer(fd, temporary, first);
  if (const Result<void> written = writer.Write(text); !written) {
    return tl::unexpected(written.error());
  }
  return writer.CommitUnderFreeName(names, *this);
}

}  // namespace rk570::pc
