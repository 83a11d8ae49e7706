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

#include "pc/fatal_signals.h"
#include "pc/printer_backends.h"
#include "pc/unique_fd.h"

extern char** environ;

namespace rk570::pc {

namespace {

using SteadyTime = std::chrono::steady_clock;

void Pause(std::chrono::milliseconds duration) {
  ::poll(nullptr, 0, static_cast<int>(duration.count()));
}

// Writes all of text to a descriptor opened without blocking; returns 0 or
// the errno of the failure. While the descriptor takes no data, `faultNow`
// is asked every 20 ms (an errno from it ends the write), and a write that
// makes no progress for `stallLimit` ends with ETIMEDOUT.
int WriteWithStallLimit(int fd, std::string_view text, std::chrono::milliseconds stallLimit,
                        const std::function<int()>& faultNow) {
  std::size_t done = 0;
  auto lastProgress = SteadyTime::now();
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastProgress = SteadyTime::now();
      continue;
    }
    const int error = n < 0 ? errno : EIO;
    if (error == EINTR) continue;
    if (error != EAGAIN && error != EWOULDBLOCK) return error;
    if (const int fault = faultNow(); fault != 0) return fault;
    if (SteadyTime::now() - lastProgress >= stallLimit) return ETIMEDOUT;
    Pause(std::chrono::milliseconds(20));
  }
  return 0;
}

class FaultyPrinter final : public Printer {
 public:
  bool Write(std::string_view) override { return false; }
  std::uint8_t Status() override { return printer_status::IoError; }
};

class DevicePrinter final : public Printer {
 public:
  DevicePrinter(const std::string& path, std::chrono::milliseconds stallLimit)
      : stallLimit_(stallLimit) {
    // Without O_NONBLOCK a printer that is off line can hold a write forever.
    owned_.Reset(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!owned_.valid()) faults_ |= FaultBitsOfErrno(errno);
    fd_ = owned_.get();
  }

  bool Write(std::string_view text) override {
    if (fd_ < 0) return false;
    const int error = WriteWithStallLimit(fd_, text, stallLimit_, [this] {
      // The lp driver refuses data without blocking while the printer is busy
      // or in trouble: a fault shown by the port ends the write at once, a
      // printer that stays busy times out.
      int raw = 0;
      if (::ioctl(fd_, LPGETSTATUS, &raw) == 0 && FaultBitsOfPortStatus(raw) != 0) return EIO;
      return Aborted() ? ECANCELED : 0;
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
  UniqueFd owned_;
  int fd_ = -1;
  std::uint8_t faults_ = 0;
  std::chrono::milliseconds stallLimit_;
};

class FilePrinter final : public Printer {
 public:
  FilePrinter(const std::string& path, std::chrono::milliseconds stallLimit)
      : stallLimit_(stallLimit) {
    // Without blocking: a FIFO without a reader must not hang the open, nor
    // one whose reader stops reading the writes. A regular file never blocks.
    fd_.Reset(::open(path.c_str(),
                     O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd_.valid()) faults_ = printer_status::IoError;
  }
  // A job dropped unfinished ends without asking the abort check, whose
  // state may be gone by now (an aborted job still ends at once).
  ~FilePrinter() override {
    SetAbortCheck(nullptr);
    Finish();
  }

  bool Write(std::string_view text) override {
    if (!fd_.valid()) return false;
    const int error = WriteWithStallLimit(fd_.get(), text, stallLimit_,
                                          [this] { return Aborted() ? ECANCELED : 0; });
    if (error == 0) return true;
    // A reader that went away (EPIPE) is an I/O error like any other.
    faults_ = error == ETIMEDOUT ? printer_status::TimeOut : printer_status::IoError;
    return false;
  }
  bool PartsPagesByFormFeed() const override { return true; }
  std::uint8_t Status() override { return faults_; }
  bool Finish() override {
    if (!fd_.valid()) return faults_ == 0;
    // A file system may report a failed write only when the file is closed.
    if (fd_.Close() != 0) faults_ = printer_status::IoError;
    return faults_ == 0;
  }

 private:
  UniqueFd fd_;
  std::uint8_t faults_ = 0;
  std::chrono::milliseconds stallLimit_;
};

class CommandPrinter final : public Printer {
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
    // The command's end goes with this constructor; ours is kept only when
    // the command has started.
    const UniqueFd commandEnd(fds[0]);
    UniqueFd ourEnd(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, commandEnd.get(), STDIN_FILENO);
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
    // The command starts with no signal blocked and SIGPIPE at its default
    // (the program ignores it).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipeSet);
    // A group of its own, so that what the command starts can be ended with it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int spawned = 0;
    {
      // A signal that would end the program meanwhile waits until the group
      // is known, so that it ends the group too.
      const EndingSignalsBlocked blocked;
      spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
      if (spawned == 0) SetPrinterGroup(pid_);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
      pid_ = -1;
      faults_ = printer_status::IoError;
      return;
    }
    input_ = std::move(ourEnd);
    // Only this end: the command's standard input stays blocking.
    const int flags = ::fcntl(input_.get(), F_GETFL);
    if (flags >= 0) ::fcntl(input_.get(), F_SETFL, flags | O_NONBLOCK);
  }
  ~CommandPrinter() override {
    SetAbortCheck(nullptr);
    Finish();
  }

  bool Write(std::string_view text) override {
    if (!input_.valid()) return false;
    // A command that has ended fails the write with EPIPE.
    const int error = WriteWithStallLimit(input_.get(), text, WriteStallLimit,
                                          [this] { return Aborted() ? ECANCELED : 0; });
    if (error == 0) return true;
    faults_ = error == ETIMEDOUT ? printer_status::TimeOut : printer_status::IoError;
    return false;
  }

  bool PartsPagesByFormFeed() const override { return true; }
  std::uint8_t Status() override { return faults_; }

  bool Finish() override {
    // The command sees the end of its input.
    input_.Reset();
    if (pid_ > 0) {
      if (!WaitForCommand()) faults_ = printer_status::IoError;
      pid_ = -1;
    }
    return faults_ == 0;
  }

 private:
  // Reaps the command; true when it ended by itself with status 0. Escape
  // ends the wait at once; a command that does not end is stopped.
  bool WaitForCommand() {
    const auto deadline = SteadyTime::now() + exitLimit_;
    for (;;) {
      siginfo_t info{};
      if (LeaderEnded(info)) {
        const bool succeeded = info.si_code == CLD_EXITED && info.si_status == 0;
        if (!succeeded) EndGroup();
        Reap();
        return succeeded;
      }
      if (Aborted()) break;
      if (SteadyTime::now() >= deadline) {
        // Asked first to end; a command that traps SIGTERM still ends below.
        ::kill(-pid_, SIGTERM);
        const auto termDeadline = SteadyTime::now() + std::chrono::seconds(1);
        while (!LeaderEnded(info) && SteadyTime::now() < termDeadline && !Aborted()) {
          Pause(std::chrono::milliseconds(10));
        }
        break;
      }
      Pause(std::chrono::milliseconds(10));
    }
    EndGroup();
    Reap();
    return false;
  }

  // Whether the command has ended, without reaping it: while it is not
  // reaped its process group ID cannot be taken by another process.
  bool LeaderEnded(siginfo_t& info) const {
    info.si_pid = 0;
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
      if (errno != EINTR) return true;  // nothing left to wait for
    }
    return info.si_pid == pid_;
  }

  // Ends whatever the command left running in its group.
  void EndGroup() const { ::kill(-pid_, SIGKILL); }

  void Reap() const {
    ClearPrinterGroup(pid_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }

  pid_t pid_ = -1;
  UniqueFd input_;
  std::uint8_t faults_ = 0;
  std::chrono::milliseconds exitLimit_;
};

class PathPrinterConnector final : public PrinterConnector {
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
      if (S_ISCHR(info.st_mode)) return OpenDevicePrinter(path_, WriteStallLimit);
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

std::unique_ptr<Printer> OpenFilePrinter(const std::string& path,
                                         std::chrono::milliseconds stallLimit) {
  return std::make_unique<FilePrinter>(path, stallLimit);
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
