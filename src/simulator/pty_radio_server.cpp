#include "simulator/pty_radio_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "pc/serial_port.h"

namespace rk570::simulator {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;
constexpr auto QuietTime = std::chrono::seconds(1);

}  // namespace

std::unique_ptr<PtyRadioServer> PtyRadioServer::Open(Options options, std::string& error) {
  int master = -1;
  int slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  // Raw from the start, so nothing is echoed back before the program sets
  // the line up.
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  // Packet mode: the master also hears when the program discards its input.
  int on = 1;
  ioctl(master, TIOCPKT, &on);
  return std::unique_ptr<PtyRadioServer>(
      new PtyRadioServer(master, slave, name, std::move(options)));
}

PtyRadioServer::PtyRadioServer(int master, int slave, std::string path, Options options)
    : master_(master),
      slave_(slave),
      path_(std::move(path)),
      options_(std::move(options)),
      simulator_(options_.Initial, [this](const std::string& text) { Say(text); }) {
  if (options_.Record != nullptr) {
    std::fprintf(options_.Record,
                 "# seconds, speed, stop bits, byte (\"<\" marks bytes the radio sent).\n"
                 "# The time is when the simulator read the byte (a pty hands bytes over in\n"
                 "# bunches); the settings are those in force then. A pseudo-terminal shows\n"
                 "# neither data bits nor parity (it forces 8 bits without parity) and has\n"
                 "# no DTR or RTS lines.\n");
  }
}

PtyRadioServer::~PtyRadioServer() {
  Stop();
  close(master_);
  close(slave_);
}

void PtyRadioServer::Say(const std::string& text) {
  if (options_.Report) options_.Report(text);
}

void PtyRadioServer::Serve(const ReadRequest& request) {
  if (replySent_ < reply_.size()) {
    Say("a read is still being sent");
    return;
  }
  reply_ = options_.Holds ? RadioSimulator(*options_.Holds, nullptr).ReadReply(request)
                          : simulator_.ReadReply(request);
  replySent_ = 0;
  replyStart_ = std::chrono::steady_clock::now();
  std::string what = "sending a read of " + std::to_string(reply_.size()) + " bytes";
  if (request.StrayByteFirst) what += ", a stray 0x00 first";
  if (request.CutAfter >= 0) what += ", cut after " + std::to_string(request.CutAfter);
  Say(what);
}

void PtyRadioServer::Command(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  std::string how;
  words >> verb >> how;
  if (verb.empty()) return;
  if (verb == "quit") {
    quit_ = true;
  } else if (verb == "read" && how.empty()) {
    Serve({});
  } else if (verb == "read" && how == "stray") {
    Serve({true, -1});
  } else if (verb == "read" && how == "short") {
    int count = -1;
    if (words >> count && count >= 0) {
      Serve({false, count});
    } else {
      Say("read short needs a byte count");
    }
  } else if (verb == "status") {
    Say(simulator_.Summary());
  } else {
    Say("commands: read, read stray, read short N, status, quit");
  }
}

void PtyRadioServer::Run(int control) {
  start_ = std::chrono::steady_clock::now();
  lastInput_ = start_;
  std::string pendingCommand;
  int servedForSetup = -1;
  int servedForPasses = 0;
  // A programming run has ended since the last read it was checked with.
  const auto programmed = [&] {
    return options_.ReadAfterProgramming && !simulator_.PassInProgress() &&
           simulator_.CompletedPasses() > servedForPasses;
  };
  // Nobody takes the radio's bytes off the line and the pty is full: wait
  // until it has room rather than trying again and again.
  bool lineFull = false;
  const auto seconds = [this](SteadyTime t) {
    return std::chrono::duration<double>(t - start_).count();
  };
  while (!quit_) {
    const SteadyTime now = std::chrono::steady_clock::now();
    // Sleep until the next reply byte is due or the line has been quiet
    // long enough for a read to begin by itself.
    std::optional<SteadyTime> wake;
    if (replySent_ < reply_.size()) {
      if (!lineFull) wake = replyStart_ + static_cast<long>(replySent_) * transfer::BytePacing;
    } else if ((options_.AutoRead && simulator_.AwaitingRead() &&
                servedForSetup != simulator_.Setups()) ||
               simulator_.PassInProgress() || programmed()) {
      wake = lastInput_ + QuietTime;
    }
    int timeout = -1;
    if (wake) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
      timeout = static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
    }
    const short lineEvents = static_cast<short>(POLLIN | POLLPRI | (lineFull ? POLLOUT : 0));
    pollfd fds[2] = {{master_, lineEvents, 0}, {control, POLLIN, 0}};
    const int r = poll(fds, 2, timeout);
    if (r < 0 && errno != EINTR) {
      Say(std::string("poll failed: ") + std::strerror(errno));
      return;
    }
    if (r > 0 && (fds[0].revents & POLLOUT) != 0) {
      // Go on at the line's rate from now, not in one burst of what fell due.
      lineFull = false;
      replyStart_ =
          std::chrono::steady_clock::now() - static_cast<long>(replySent_) * transfer::BytePacing;
    }
    if (r > 0 && (fds[0].revents & (POLLIN | POLLPRI)) != 0) {
      std::uint8_t buffer[4097];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      const SteadyTime at = std::chrono::steady_clock::now();
      if (n > 0 && buffer[0] == TIOCPKT_DATA) {
        // The settings now are the settings these bytes came with, as near
        // as a pty lets anyone see.
        termios t{};
        tcgetattr(master_, &t);
        const VisibleLine line{pc::BaudOfSpeed(cfgetospeed(&t)), (t.c_cflag & CSTOPB) != 0 ? 2 : 1};
        for (ssize_t i = 1; i < n; ++i) {
          if (options_.Record != nullptr) {
            std::fprintf(options_.Record, "%.6f %5d %d 0x%02X\n", seconds(at), line.Speed,
                         line.StopBits, buffer[i]);
          }
          simulator_.Receive(buffer[i], seconds(at), line);
        }
        bytesTaken_ += static_cast<std::size_t>(n - 1);
        lastInput_ = at;
      } else if (n > 0 && (buffer[0] & TIOCPKT_FLUSHREAD) != 0) {
        if (options_.Record != nullptr) {
          std::fprintf(options_.Record, "%.6f input discarded\n", seconds(at));
        }
        simulator_.InputDiscarded(seconds(at));
      }
    }
    if (r > 0 && (fds[1].revents & (POLLERR | POLLNVAL)) != 0) quit_ = true;
    if (r > 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      char text[256];
      const ssize_t n = read(control, text, sizeof text);
      if (n <= 0) {
        quit_ = true;
      } else {
        pendingCommand.append(text, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pendingCommand.find('\n')) != std::string::npos;) {
          Command(pendingCommand.substr(0, end));
          pendingCommand.erase(0, end + 1);
        }
      }
    }
    const SteadyTime after = std::chrono::steady_clock::now();
    if (replySent_ < reply_.size()) {
      const auto due = static_cast<std::size_t>((after - replyStart_) / transfer::BytePacing) + 1;
      const std::size_t upTo = std::min(reply_.size(), due);
      if (upTo > replySent_) {
        const ssize_t n = write(master_, reply_.data() + replySent_, upTo - replySent_);
        lineFull = n < 0 ? (errno == EAGAIN || errno == EWOULDBLOCK)
                         : static_cast<std::size_t>(n) < upTo - replySent_;
        if (n > 0) {
          if (options_.Record != nullptr) {
            for (std::size_t i = replySent_; i < replySent_ + static_cast<std::size_t>(n); ++i) {
              std::fprintf(options_.Record, "%.6f < 0x%02X\n", seconds(after), reply_[i]);
            }
          }
          replySent_ += static_cast<std::size_t>(n);
          if (replySent_ == reply_.size()) Say("read sent");
        }
      }
    } else if (after - lastInput_ >= QuietTime) {
      simulator_.LineQuiet();
      if (options_.AutoRead && simulator_.AwaitingRead() && servedForSetup != simulator_.Setups()) {
        servedForSetup = simulator_.Setups();
        Serve(options_.AutoReadRequest);
      } else if (programmed()) {
        servedForPasses = simulator_.CompletedPasses();
        Serve(options_.AutoReadRequest);
      }
    }
    if (options_.Record != nullptr && r > 0) std::fflush(options_.Record);
  }
}

void PtyRadioServer::StartThread() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  stopWrite_ = fds[1];
  thread_ = std::thread([this, readEnd = fds[0]] {
    Run(readEnd);
    close(readEnd);
  });
}

void PtyRadioServer::Tell(const std::string& command) {
  if (stopWrite_ < 0) return;
  const std::string line = command + "\n";
  if (write(stopWrite_, line.data(), line.size()) < 0) Say("cannot pass on: " + command);
}

void PtyRadioServer::Stop() {
  if (stopWrite_ >= 0) {
    close(stopWrite_);
    stopWrite_ = -1;
  }
  if (thread_.joinable()) thread_.join();
}

}  // namespace rk570::simulator
