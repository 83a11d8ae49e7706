#include "simulator/pty_radio_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string_view>
#include <system_error>

#include "pc/serial_port.h"

namespace rk570::simulator {

namespace {

constexpr auto QuietTime = std::chrono::seconds(1);

// The failure of the system call just made, told as `what` failed.
Failure LastCallFailure(std::string_view what) { return FailWithErrno(errno, what).value(); }

// A failed call that is worth trying again later rather than a fault.
bool TryAgainLater() { return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK; }

// The pty as the simulator needs it, or the setting that cannot be made.
Result<void> SetUpPseudoTerminal(int master, int slave) {
  // Raw from the start, so nothing is echoed back before the program sets
  // the line up.
  termios t{};
  if (tcgetattr(slave, &t) != 0) {
    return FailWithErrno(errno, "cannot read the pseudo-terminal's settings");
  }
  cfmakeraw(&t);
  if (tcsetattr(slave, TCSANOW, &t) != 0) {
    return FailWithErrno(errno, "cannot make the pseudo-terminal raw");
  }
  // Neither end goes to a program this one starts (a printer command).
  if (fcntl(master, F_SETFD, FD_CLOEXEC) != 0 || fcntl(slave, F_SETFD, FD_CLOEXEC) != 0) {
    return FailWithErrno(errno, "cannot keep the pseudo-terminal from other programs");
  }
  // The server waits in poll only, never in a read or a write.
  const int flags = fcntl(master, F_GETFL);
  if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
    return FailWithErrno(errno, "cannot make the pseudo-terminal non-blocking");
  }
  // Packet mode: the master also hears when the program discards its input.
  int on = 1;
  if (ioctl(master, TIOCPKT, &on) != 0) {
    return FailWithErrno(errno, "cannot put the pseudo-terminal in packet mode");
  }
  return {};
}

}  // namespace

Result<std::unique_ptr<PtyRadioServer>> PtyRadioServer::Open(Options options) {
  int master = -1;
  int slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    return FailWithErrno(errno, "cannot open a pseudo-terminal");
  }
  pc::UniqueFd ownMaster(master);
  pc::UniqueFd ownSlave(slave);
  if (auto setUp = SetUpPseudoTerminal(master, slave); !setUp) {
    return tl::unexpected(std::move(setUp.error()));
  }
  return std::unique_ptr<PtyRadioServer>(
      new PtyRadioServer(std::move(ownMaster), std::move(ownSlave), name, std::move(options)));
}

PtyRadioServer::PtyRadioServer(pc::UniqueFd master, pc::UniqueFd slave, std::string path,
                               Options options)
    : master_(std::move(master)),
      slave_(std::move(slave)),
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

// A run's failure is told by Stop to whoever stops it before.
PtyRadioServer::~PtyRadioServer() { static_cast<void>(Stop()); }

void PtyRadioServer::Say(const std::string& text) {
  if (options_.Report) options_.Report(text);
}

void PtyRadioServer::EndRun(Failure failure) {
  failure_ = std::move(failure);
  quit_ = true;
}

double PtyRadioServer::Seconds(SteadyTime t) const {
  return std::chrono::duration<double>(t - start_).count();
}

void PtyRadioServer::Serve(const ReadRequest& request) {
  if (Sending()) {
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

Result<void> PtyRadioServer::Run(int control) {
  start_ = std::chrono::steady_clock::now();
  lastInput_ = start_;
  quit_ = false;
  failure_.reset();
  pendingCommand_.clear();
  servedForSetup_ = -1;
  servedForPasses_ = 0;
  lineFull_ = false;
  while (!quit_) {
    const Ready ready = WaitForInput(control);
    if (ready.LineWritable) ResumeAfterFullLine();
    if (ready.LineInput) TakeLineInput();
    if (ready.ControlInput && !quit_) TakeCommands(control);
    if (quit_) break;
    const SteadyTime now = std::chrono::steady_clock::now();
    if (Sending()) {
      SendDueReply(now);
    } else if (now - lastInput_ >= QuietTime) {
      ActOnQuietLine();
    }
    if (ready.Any()) FlushRecord();
  }
  FlushRecord();
  if (failure_) return tl::unexpected(*failure_);
  return {};
}

bool PtyRadioServer::AutoReadDue() const {
  return options_.AutoRead && simulator_.AwaitingRead() && servedForSetup_ != simulator_.Setups();
}

// A programming run has ended since the last read it was checked with.
bool PtyRadioServer::ProgrammedSinceLastRead() const {
  return options_.ReadAfterProgramming && !simulator_.PassInProgress() &&
         simulator_.CompletedPasses() > servedForPasses_;
}

// When the next reply byte is due or the line will have been quiet long
// enough for a read to begin by itself; none: only input wakes the server.
std::optional<PtyRadioServer::SteadyTime> PtyRadioServer::NextWake() const {
  if (Sending()) {
    if (lineFull_) return std::nullopt;
    return replyStart_ + static_cast<long>(replySent_) * transfer::BytePacing;
  }
  if (AutoReadDue() || simulator_.PassInProgress() || ProgrammedSinceLastRead()) {
    return lastInput_ + QuietTime;
  }
  return std::nullopt;
}

PtyRadioServer::Ready PtyRadioServer::WaitForInput(int control) {
  int timeout = -1;
  if (const auto wake = NextWake()) {
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*wake - std::chrono::steady_clock::now())
            .count();
    timeout = static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
  }
  const short lineEvents = static_cast<short>(POLLIN | POLLPRI | (lineFull_ ? POLLOUT : 0));
  pollfd fds[2] = {{master_.get(), lineEvents, 0}, {control, POLLIN, 0}};
  if (poll(fds, 2, timeout) < 0) {
    if (errno != EINTR) EndRun(LastCallFailure("cannot wait for input"));
    return {};
  }
  // A fault or hang-up on either counts as input: the read that follows
  // tells what it is.
  return {.LineInput = (fds[0].revents & ~POLLOUT) != 0,
          .LineWritable = (fds[0].revents & POLLOUT) != 0,
          .ControlInput = fds[1].revents != 0};
}

void PtyRadioServer::ResumeAfterFullLine() {
  // Go on at the line's rate from now, not in one burst of what fell due.
  lineFull_ = false;
  replyStart_ =
      std::chrono::steady_clock::now() - static_cast<long>(replySent_) * transfer::BytePacing;
}

void PtyRadioServer::TakeLineInput() {
  std::uint8_t buffer[4097];
  const ssize_t n = read(master_.get(), buffer, sizeof buffer);
  const SteadyTime at = std::chrono::steady_clock::now();
  if (n < 0) {
    if (!TryAgainLater()) EndRun(LastCallFailure("cannot read the line"));
    return;
  }
  if (n == 0) {
    EndRun({FailureKind::System, "the line was closed"});
    return;
  }
  if (buffer[0] == TIOCPKT_DATA) {
    FeedSimulator(buffer + 1, static_cast<std::size_t>(n - 1), at);
  } else if ((buffer[0] & TIOCPKT_FLUSHREAD) != 0) {
    if (options_.Record != nullptr) {
      std::fprintf(options_.Record, "%.6f input discarded\n", Seconds(at));
    }
    simulator_.InputDiscarded(Seconds(at));
  }
}

void PtyRadioServer::FeedSimulator(const std::uint8_t* bytes, std::size_t count, SteadyTime at) {
  const VisibleLine line = LineSettings();
  for (std::size_t i = 0; i < count; ++i) {
    if (options_.Record != nullptr) {
      std::fprintf(options_.Record, "%.6f %5d %d 0x%02X\n", Seconds(at), line.Speed, line.StopBits,
                   bytes[i]);
    }
    simulator_.Receive(bytes[i], Seconds(at), line);
  }
  bytesTaken_ += count;
  lastInput_ = at;
}

// The settings now are the settings the bytes just read came with, as near
// as a pty lets anyone see; unknown when the pty does not tell them.
VisibleLine PtyRadioServer::LineSettings() {
  termios t{};
  if (tcgetattr(master_.get(), &t) != 0) {
    // Once while it lasts, not at every bunch of bytes.
    if (!settingsHidden_) Say("cannot read the line's settings: " + ErrnoText(errno));
    settingsHidden_ = true;
    return {};
  }
  settingsHidden_ = false;
  return {pc::BaudOfSpeed(cfgetospeed(&t)), (t.c_cflag & CSTOPB) != 0 ? 2 : 1};
}

void PtyRadioServer::TakeCommands(int control) {
  char text[256];
  const ssize_t n = read(control, text, sizeof text);
  if (n < 0) {
    if (!TryAgainLater()) EndRun(LastCallFailure("cannot read the commands"));
    return;
  }
  if (n == 0) {
    quit_ = true;
    return;
  }
  pendingCommand_.append(text, static_cast<std::size_t>(n));
  for (std::size_t end; !quit_ && (end = pendingCommand_.find('\n')) != std::string::npos;) {
    const std::string line = pendingCommand_.substr(0, end);
    pendingCommand_.erase(0, end + 1);
    Command(line);
  }
}

void PtyRadioServer::SendDueReply(SteadyTime now) {
  const auto due = static_cast<std::size_t>((now - replyStart_) / transfer::BytePacing) + 1;
  const std::size_t upTo = std::min(reply_.size(), due);
  if (upTo <= replySent_) return;
  const ssize_t n = write(master_.get(), reply_.data() + replySent_, upTo - replySent_);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      lineFull_ = true;
    } else if (errno != EINTR) {
      EndRun(LastCallFailure("cannot send the read"));
    }
    return;
  }
  const auto sent = static_cast<std::size_t>(n);
  lineFull_ = sent < upTo - replySent_;
  if (options_.Record != nullptr) {
    for (std::size_t i = replySent_; i < replySent_ + sent; ++i) {
      std::fprintf(options_.Record, "%.6f < 0x%02X\n", Seconds(now), reply_[i]);
    }
  }
  replySent_ += sent;
  if (sent > 0 && !Sending()) Say("read sent");
}

void PtyRadioServer::ActOnQuietLine() {
  simulator_.LineQuiet();
  if (AutoReadDue()) {
    servedForSetup_ = simulator_.Setups();
    Serve(options_.AutoReadRequest);
  } else if (ProgrammedSinceLastRead()) {
    servedForPasses_ = simulator_.CompletedPasses();
    Serve(options_.AutoReadRequest);
  }
}

void PtyRadioServer::FlushRecord() {
  if (options_.Record == nullptr) return;
  errno = 0;
  if (std::fflush(options_.Record) == 0 && std::ferror(options_.Record) == 0) return;
  const std::string reason = errno != 0 ? ErrnoText(errno) : "a write to it failed";
  // Its bytes are lost from here on; the run itself goes on.
  options_.Record = nullptr;
  Say("the record cannot be written and stops here: " + reason);
}

Result<void> PtyRadioServer::StartThread() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return FailWithErrno(errno, "cannot give the simulator its control line");
  }
  pc::UniqueFd readEnd(fds[0]);
  pc::UniqueFd writeEnd(fds[1]);
  threadRun_ = {};
  try {
    thread_ =
        std::thread([this, control = std::move(readEnd)] { threadRun_ = Run(control.get()); });
  } catch (const std::system_error& failure) {
    return FailWithErrno(failure.code().value(), "cannot start the simulator");
  }
  stopWrite_ = std::move(writeEnd);
  return {};
}

void PtyRadioServer::Tell(const std::string& command) {
  if (!stopWrite_.valid()) {
    Say("cannot pass on: " + command + " (the simulator is not running)");
    return;
  }
  const std::string line = command + "\n";
  ssize_t n;
  while ((n = write(stopWrite_.get(), line.data(), line.size())) < 0 && errno == EINTR) {
  }
  // A line this short goes into a pipe whole or not at all.
  if (n < 0) Say("cannot pass on: " + command + ": " + ErrnoText(errno));
}

Result<void> PtyRadioServer::Stop() {
  stopWrite_.Reset();  // the thread's run reads the end of its commands
  if (thread_.joinable()) thread_.join();
  return threadRun_;
}

}  // namespace rk570::simulator
