#include "pc/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "pc/printer_backends.h"

extern char** environ;

namespace rk570::pc {

namespace {

using SteadyTime = std::chrono::steady_clock;

void Pause(std::chrono::milliseconds duration) {
  ::poll(nullptr, 0, static_cast<int>(duration.count()));
}

// Writes all of text; returns 0 or the errno of the write that failed. A
// write that would block asks `wouldBlock` (told how much is written so
// far), which returns 0 to try again or the errno to fail with.
int WriteAll(int fd, std::string_view text, const std::function<int(std::size_t)>& wouldBlock) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    const int error = n < 0 ? errno : EIO;
    if (error == EINTR) continue;
    if ((error == EAGAIN || error == EWOULDBLOCK) && wouldBlock) {
      if (const int verdict = wouldBlock(done); verdict != 0) return verdict;
      continue;
    }
    return error;
  }
  return 0;
}

class FaultyPrinter : public Printer {
 public:
  bool Write(std::string_view) override { return false; }
  std::uint8_t Status() override { return printer_status::IoError; }
};

class DevicePrinter : public Printer {
 public:
  DevicePrinter(const std::string& path, std::chrono::milliseconds stallLimit)
      : stallLimit_(stallLimit) {
    // Without O_NONBLOCK a printer that is off line can hold a write forever.
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) faults_ |= FaultBitsOfErrno(errno);
  }
  ~DevicePrinter() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Write(std::string_view text) override {
    if (fd_ < 0) return false;
    auto lastProgress = SteadyTime::now();
    std::size_t lastDone = 0;
    const int error = WriteAll(fd_, text, [&](std::size_t done) -> int {
      // The lp driver refuses data without blocking while the printer is busy
      // or in trouble: a fault shown by the port ends the write at once, a
      // printer that stays busy times out.
      int raw = 0;
      if (::ioctl(fd_, LPGETSTATUS, &raw) == 0 && FaultBitsOfPortStatus(raw) != 0) return EIO;
      if (done != lastDone) {
        lastDone = done;
        lastProgress = SteadyTime::now();
      }
      if (SteadyTime::now() - lastProgress >= stallLimit_) return ETIMEDOUT;
      Pause(std::chrono::milliseconds(20));
      return 0;
    });
    if (error == 0) return true;
    faults_ |= FaultBitsOfErrno(error);
    return false;
  }

  std::uint8_t Status() override {
    std::uint8_t status = faults_;
    int raw = 0;
    if (fd_ >= 0 && ::ioctl(fd_, LPGETSTATUS, &raw) == 0) {
      status = static_cast<std::uint8_t>(status | FaultBitsOfPortStatus(raw));
    }
    return status;
  }

  std::string_view LineEnd() const override { return "\r\n"; }

 private:
  int fd_ = -1;
  std::uint8_t faults_ = 0;
  std::chrono::milliseconds stallLimit_;
};

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(const std::string& path) {
    // O_NONBLOCK only for the open: a FIFO without a reader must not hang it.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                 0666);
    if (fd_ < 0) {
      faults_ = printer_status::IoError;
      return;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  }
  ~FilePrinter() override { Finish(); }

  bool Write(std::string_view text) override {
    if (fd_ < 0) return false;
    if (WriteAll(fd_, text, nullptr) == 0) return true;
    faults_ = printer_status::IoError;
    return false;
  }
  bool PartsPagesByFormFeed() const override { return true; }
  std::uint8_t Status() override { return faults_; }
  bool Finish() override {
    if (fd_ < 0) return faults_ == 0;
    // A file system may report a failed write only when the file is closed.
    if (::close(fd_) != 0) faults_ = printer_status::IoError;
    fd_ = -1;
    return faults_ == 0;
  }

 private:
  int fd_ = -1;
  std::uint8_t faults_ = 0;
};

// SIGPIPE is held back while writing to a command, so that a command that
// has ended makes the write fail with EPIPE instead of ending the program.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old_);
  }
  // A SIGPIPE raised by our own write is taken before the mask is restored.
  void Discard() {
    if (wasPending_) return;
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  ~SigpipeHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_{};
  bool wasPending_ = false;
};

class CommandPrinter : public Printer {
 public:
  CommandPrinter(const std::vector<std::string>& words, int outputFd,
                 std::chrono::milliseconds exitLimit)
      : exitLimit_(exitLimit) {
    if (words.empty()) {
      faults_ = printer_status::IoError;
      return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      faults_ = printer_status::IoError;
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    if (outputFd >= 0) {
      posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // The command gets only its three standard files: not the terminal's or
    // the serial port's descriptors.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // The command starts with no signal blocked and SIGPIPE at its default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (spawned != 0) {
      pid_ = -1;
      ::close(fds[1]);
      faults_ = printer_status::IoError;
      return;
    }
    input_ = fds[1];
  }
  ~CommandPrinter() override { Finish(); }

  bool Write(std::string_view text) override {
    if (input_ < 0) return false;
    SigpipeHeld held;
    const int error = WriteAll(input_, text, nullptr);
    if (error == 0) return true;
    if (error == EPIPE) held.Discard();
    faults_ = printer_status::IoError;
    return false;
  }

  bool PartsPagesByFormFeed() const override { return true; }
  std::uint8_t Status() override { return faults_; }

  bool Finish() override {
    if (input_ >= 0) {
      ::close(input_);
      input_ = -1;
    }
    if (pid_ > 0) {
      if (!WaitForCommand()) faults_ = printer_status::IoError;
      pid_ = -1;
    }
    return faults_ == 0;
  }

 private:
  // Reaps the command; true when it ended by itself with status 0.
  bool WaitForCommand() {
    const auto deadline = SteadyTime::now() + exitLimit_;
    int status = 0;
    for (;;) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (done < 0 && errno != EINTR) return false;
      if (SteadyTime::now() >= deadline) break;
      Pause(std::chrono::milliseconds(10));
    }
    // A command that does not end after its input is stopped, never waited
    // for without end.
    ::kill(pid_, SIGTERM);
    const auto killDeadline = SteadyTime::now() + std::chrono::seconds(1);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (SteadyTime::now() >= killDeadline) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      Pause(std::chrono::milliseconds(10));
    }
    return false;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  std::uint8_t faults_ = 0;
  std::chrono::milliseconds exitLimit_;
};

class PathPrinterConnector : public PrinterConnector {
 public:
  explicit PathPrinterConnector(std::string path) : path_(std::move(path)) {}

  // The kind of printer is decided for each job: a device may come and go.
  std::unique_ptr<Printer> Open() override {
    if (!path_.empty() && path_.front() == '|') {
      return StartCommandPrinter(SplitCommandLine(std::string_view(path_).substr(1)), -1,
                                 CommandExitLimit);
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
      if (S_ISCHR(info.st_mode)) return OpenDevicePrinter(path_, DeviceStallLimit);
    } else if (path_.starts_with("/dev/")) {
      // A missing device is a printer that is not there, never a new file.
      return MakeFaultyPrinter();
    }
    return OpenFilePrinter(path_);
  }

 private:
  std::string path_;
};

}  // namespace

std::uint8_t FaultBitsOfPortStatus(int raw) {
  std::uint8_t bits = 0;
  if ((raw & LP_POUTPA) != 0) bits |= printer_status::OutOfPaper;
  if ((raw & LP_PERRORP) == 0 || (raw & LP_PSELECD) == 0) bits |= printer_status::IoError;
  return bits;
}

std::uint8_t FaultBitsOfErrno(int error) {
  switch (error) {
    case ENOSPC:  // the lp driver's answer for a printer out of paper
      return printer_status::OutOfPaper;
    case ETIMEDOUT:
      return printer_status::TimeOut;
    default:
      return printer_status::IoError;
  }
}

std::unique_ptr<Printer> MakeFaultyPrinter() { return std::make_unique<FaultyPrinter>(); }

std::unique_ptr<Printer> OpenDevicePrinter(const std::string& path,
                                           std::chrono::milliseconds stallLimit) {
  return std::make_unique<DevicePrinter>(path, stallLimit);
}

std::unique_ptr<Printer> OpenFilePrinter(const std::string& path) {
  return std::make_unique<FilePrinter>(path);
}

std::vector<std::string> SplitCommandLine(std::string_view command) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < command.size()) {
    const std::size_t begin = command.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) break;
    std::size_t end = command.find_first_of(" \t", begin);
    if (end == std::string_view::npos) end = command.size();
    words.emplace_back(command.substr(begin, end - begin));
    at = end;
  }
  return words;
}

std::unique_ptr<Printer> StartCommandPrinter(const std::vector<std::string>& words, int outputFd,
                                             std::chrono::milliseconds exitLimit) {
  return std::make_unique<CommandPrinter>(words, outputFd, exitLimit);
}

std::unique_ptr<PrinterConnector> MakePrinterConnector(const std::string& path) {
  return std::make_unique<PathPrinterConnector>(path);
}

}  // namespace rk570::pc
