#include "pc/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

FileResult FileResult::FromErrno(int error) { return {ClassifyErrno(error), error}; }

namespace {

FileResult WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileResult::FromErrno(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// Writes into a temporary file beside the target and renames it over the
// target only when everything was written and flushed.
class AtomicFileWriter : public FileWriter {
 public:
  AtomicFileWriter(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
  ~AtomicFileWriter() override { Abandon(); }

  FileResult Write(const std::string& text) override {
    if (fd_ < 0) return FileResult::FromErrno(EBADF);
    return WriteAll(fd_, text);
  }

  FileResult Commit() override {
    if (fd_ < 0) return FileResult::FromErrno(EBADF);
    if (::fsync(fd_) != 0) return FileResult::FromErrno(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
      const int error = errno;
      ::unlink(temporary_.c_str());
      return FileResult::FromErrno(error);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary_.c_str());
      return FileResult::FromErrno(error);
    }
    return {};
  }

  void Abandon() override {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
  }

 private:
  int fd_;
  std::string temporary_;
  std::string target_;
};

}  // namespace

std::string DirectoryFileSystem::PathOf(const std::string& name) const {
  if (directory_.empty() || directory_ == ".") return name;
  return directory_ + "/" + name;
}

FileResult DirectoryFileSystem::List(std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(directory_.empty() ? "." : directory_.c_str());
  if (dir == nullptr) return FileResult::FromErrno(errno);
  errno = 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (::stat(PathOf(name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) return FileResult::FromErrno(error);
  return {};
}

FileResult DirectoryFileSystem::Read(const std::string& name, std::string& contents) {
  contents.clear();
  const int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileResult::FromErrno(errno);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return FileResult::FromErrno(error);
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {};
}

FileResult DirectoryFileSystem::Probe(const std::string& name) {
  const int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileResult::FromErrno(errno);
  ::close(fd);
  return {};
}

FileResult DirectoryFileSystem::Remove(const std::string& name) {
  if (::unlink(PathOf(name).c_str()) != 0) return FileResult::FromErrno(errno);
  return {};
}

FileResult DirectoryFileSystem::BeginWrite(const std::string& name,
                                           std::unique_ptr<FileWriter>& writer) {
  writer.reset();
  std::string temporary = PathOf("." + name + ".XXXXXX");
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return FileResult::FromErrno(errno);
  // mkstemp creates 0600; a data file gets the usual mode for new files.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
  writer = std::make_unique<AtomicFileWriter>(fd, temporary, PathOf(name));
  return {};
}

}  // namespace rk570::pc
