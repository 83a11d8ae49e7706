#include "pc/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "pc/fatal_signals.h"
#include "pc/permission_hint.h"
#include "pc/port_detection.h"
#include "pc/unique_fd.h"

namespace rk570::pc {

std::string DescribeSettings(const SerialSettings& settings) {
  const char parity = settings.ParityMode == Parity::Even  ? 'E'
                      : settings.ParityMode == Parity::Odd ? 'O'
                                                           : 'N';
  return std::to_string(settings.Speed) + " " + std::to_string(settings.DataBits) + parity +
         std::to_string(settings.StopBits);
}

namespace {

// The speeds a port can be set to: baud and the termios constant.
constexpr struct {
  int baud;
  speed_t speed;
} Speeds[] = {{1200, B1200}, {2400, B2400},   {4800, B4800},
              {9600, B9600}, {19200, B19200}, {38400, B38400}};

bool SpeedConstant(int baud, speed_t& out) {
  for (const auto& s : Speeds) {
    if (s.baud == baud) {
      out = s.speed;
      return true;
    }
  }
  return false;
}

bool SizeFlag(int dataBits, tcflag_t& out) {
  switch (dataBits) {
    case 5:
      out = CS5;
      return true;
    case 6:
      out = CS6;
      return true;
    case 7:
      out = CS7;
      return true;
    case 8:
      out = CS8;
      return true;
    default:
      return false;
  }
}

}  // namespace

int BaudOfSpeed(speed_t speed) {
  for (const auto& s : Speeds) {
    if (s.speed == speed) return s.baud;
  }
  return 0;
}

bool BuildTermios(const SerialSettings& settings, termios& t) {
  speed_t speed{};
  tcflag_t size{};
  if (!SpeedConstant(settings.Speed, speed) || !SizeFlag(settings.DataBits, size)) return false;
  if (settings.StopBits != 1 && settings.StopBits != 2) return false;
  termios r = t;
  // Bytes pass as they come: no break or parity marking, no CR/NL games, no
  // XON/XOFF (the data contains those values), and a byte with a parity
  // error is delivered like any other.
  r.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF | IXANY | INPCK | IGNPAR);
  r.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  r.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
  // CLOCAL: the box gives no carrier. No HUPCL: DTR stays as set after the
  // port is closed, so the link stays set up between transfers.
  r.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
  r.c_cflag |= size | CLOCAL | CREAD;
  if (settings.ParityMode != Parity::None) r.c_cflag |= PARENB;
  if (settings.ParityMode == Parity::Odd) r.c_cflag |= PARODD;
  if (settings.StopBits == 2) r.c_cflag |= CSTOPB;
  r.c_cc[VMIN] = 1;
  r.c_cc[VTIME] = 0;
  if (cfsetispeed(&r, speed) != 0 || cfsetospeed(&r, speed) != 0) return false;
  t = r;
  return true;
}

namespace {

class TermiosSerialPort final : public SerialPort {
 public:
  explicit TermiosSerialPort(UniqueFd fd) : owned_(std::move(fd)), fd_(owned_.get()) {
    SetPortHeld(fd_);
  }
  ~TermiosSerialPort() override {
    // Give up exclusive use: another holder of the device (the simulated
    // radio keeps its side open) would otherwise lock us out next time. The
    // advisory lock goes with the descriptor, closed after this.
    ioctl(fd_, TIOCNXCL);
    ClearPortHeld(fd_);
  }
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  Result<void> Configure(const SerialSettings& settings) override {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return FailWithErrno(errno);
    if (!BuildTermios(settings, t)) {
      return Fail(FailureKind::System, "the device cannot be set to " + DescribeSettings(settings));
    }
    // TCSADRAIN: the last characters at the old speed go out at that speed.
    while (tcsetattr(fd_, TCSADRAIN, &t) != 0) {
      if (errno != EINTR) return FailWithErrno(errno);
    }
    // tcsetattr succeeds when any part took; the speed is what must have.
    termios now{};
    if (tcgetattr(fd_, &now) != 0) return FailWithErrno(errno);
    if (cfgetospeed(&now) != cfgetospeed(&t)) {
      return Fail(FailureKind::System,
                  "the device does not take " + std::to_string(settings.Speed) + " baud");
    }
    return {};
  }

  Result<void> SetControlLines(bool dtr, bool rts) override {
    if (Result<void> set = SetLine(TIOCM_DTR, dtr); !set) return set;
    return SetLine(TIOCM_RTS, rts);
  }

  Result<void> WriteByte(std::uint8_t byte) override { return WriteBytes(&byte, 1); }

  Result<void> WriteBytes(const std::uint8_t* bytes, std::size_t count) override {
    while (count > 0) {
      const ssize_t n = write(fd_, bytes, count);
      if (n > 0) {
        bytes += n;
        count -= static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return FailWithErrno(errno);
      // The output buffer is full; a line without flow control empties it
      // within milliseconds, so a device that takes nothing for seconds is dead.
      pollfd p{fd_, POLLOUT, 0};
      const int r = poll(&p, 1, WriteStallMilliseconds);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return FailWithErrno(errno);
      if (r == 0) return Fail(FailureKind::System, "the device takes no more data");
      if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (p.revents & POLLOUT) == 0) {
        return Fail(FailureKind::System, "the device has gone");
      }
    }
    return {};
  }

  Result<std::uint8_t> ReadByte(Clock& clock, TimePoint deadline) override {
    for (;;) {
      const Duration remaining = std::max(Duration::zero(), deadline - clock.Now());
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining);
      const timespec timeout{static_cast<time_t>(seconds.count()),
                             static_cast<long>((remaining - seconds).count())};
      pollfd p{fd_, POLLIN, 0};
      const int r = ppoll(&p, 1, &timeout, nullptr);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return FailWithErrno(errno);
      if (r == 0) {
        if (remaining == Duration::zero()) return NoByteInTime();
        // The wait ran its length; a clock that does not follow the wall
        // (tests) is brought up to the deadline so the time-out ends.
        clock.SleepUntil(deadline);
        continue;
      }
      if ((p.revents & POLLIN) != 0) {
        std::uint8_t byte = 0;
        const ssize_t n = read(fd_, &byte, 1);
        if (n == 1) return byte;
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n < 0) return FailWithErrno(errno);
        return Fail(FailureKind::System, "the device has gone");
      }
      return Fail(FailureKind::System,
                  (p.revents & POLLNVAL) != 0 ? "the device is not open" : "the device has gone");
    }
  }

  Result<void> DiscardInput() override {
    if (tcflush(fd_, TCIFLUSH) != 0) return FailWithErrno(errno);
    return {};
  }

  Result<void> Drain() override {
    while (tcdrain(fd_) != 0) {
      if (errno != EINTR) return FailWithErrno(errno);
    }
    return {};
  }

 private:
  static constexpr int WriteStallMilliseconds = 3000;

  Result<void> SetLine(int line, bool on) {
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return {};
    // A pseudo-terminal or a bare adapter has no modem lines: nothing to set.
    if (errno == ENOTTY || errno == EINVAL) return {};
    return FailWithErrno(errno);
  }

  UniqueFd owned_;
  int fd_;  // owned_'s descriptor
};

class TermiosSerialOpener final : public SerialOpener {
 public:
  Result<std::unique_ptr<SerialPort>> Open(const std::string& device) override {
    UniqueFd owned(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!owned.valid()) return Refusal(errno, device);
    const int fd = owned.get();
    // A refused device is closed as `owned` goes.
    if (Result<void> checked = CheckOpenSerialDevice(fd, device); !checked) {
      return tl::unexpected(std::move(checked.error()));
    }
    // TIOCGEXCL then TIOCEXCL leaves a moment in which two runs both see the
    // port free; the advisory lock is taken in one step, so of two runs
    // started together one always finds the port in use.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return Refusal(EBUSY, device);
      if (errno != EINTR) return Fail(FailureKind::System, "cannot be locked: " + ErrnoText(errno));
    }
    // Root may open a device that another program holds for exclusive use;
    // the flag still tells that it is taken.
    int exclusive = 0;
    if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
      return Refusal(EBUSY, device);
    }
    if (ioctl(fd, TIOCEXCL) != 0) {
      return Fail(FailureKind::System, "cannot be taken for exclusive use: " + ErrnoText(errno));
    }
    return std::make_unique<TermiosSerialPort>(std::move(owned));
  }

 private:
  // The failure for errno `error`, told in the user's words.
  static tl::unexpected<Failure> Refusal(int error, const std::string& device) {
    return tl::unexpected<Failure>(
        Failure{FailureKind::System, SerialOpenErrorText(error, device), error});
  }
};

}  // namespace

std::string SerialOpenErrorText(int error, const std::string& device) {
  switch (error) {
    case EACCES:
    case EPERM:
      return PermissionDeniedTextOf(device);
    case EBUSY:
      return "in use by another program";
    case ENOENT:
      return "no such device";
    case ENXIO:
    case ENODEV:
      return "no device behind this name";
    case EISDIR:  // what opens as a terminal is never a folder
      return "not a serial device";
    default:
      return ErrnoText(error);
  }
}

tl::unexpected<Failure> NoByteInTime() {
  return Fail(FailureKind::TimedOut, "no byte came in time");
}

std::unique_ptr<SerialOpener> MakeSerialOpener() { return std::make_unique<TermiosSerialOpener>(); }

}  // namespace rk570::pc
