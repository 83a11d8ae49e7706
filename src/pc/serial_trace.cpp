#include "pc/serial_trace.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "pc/fatal_signals.h"
#include "pc/unique_fd.h"

namespace rk570::pc {

struct SerialTrace::Shared {
  Shared(UniqueFd file, std::size_t room) : fd(std::move(file)), capacity(room) {}

  UniqueFd fd;  // written and closed by the writer thread only
  const std::size_t capacity;
  std::mutex mutex;
  std::condition_variable wake;      // to the writer: lines held, or the end
  std::condition_variable progress;  // from the writer: bytes written, or its end
  std::string held;                  // lines not yet taken by the writer
  std::size_t heldLines = 0;
  std::size_t writingLines = 0;      // lines of the piece the writer is at
  std::uint64_t written = 0;         // bytes written so far
  std::uint64_t leftOut = 0;         // lines dropped or not written
  int error = 0;                     // errno of the write that failed
  bool closing = false;              // Finish: no more lines come
  bool finished = false;             // Finish is done: what is unwritten is left out
  bool ended = false;                // the writer has ended
  std::atomic<bool> givenUp{false};  // Finish: the writer stops waiting on the file
  bool nameDevices = false;
  std::optional<TimePoint> first;
  std::thread writer;
};

namespace {

using Shared = SerialTrace::Shared;
using SteadyTime = std::chrono::steady_clock;

std::size_t LinesFrom(const std::string& text, std::size_t at) {
  return static_cast<std::size_t>(
      std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n'));
}

// Writes `piece` to the file, waiting while it takes nothing; returns how
// much was written and sets `error` when a write failed.
std::size_t WritePiece(Shared& shared, const std::string& piece, int& error) {
  std::size_t done = 0;
  while (done < piece.size() && !shared.givenUp.load()) {
    const ssize_t n = ::write(shared.fd.get(), piece.data() + done, piece.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      const std::lock_guard<std::mutex> lock(shared.mutex);
      shared.written += static_cast<std::uint64_t>(n);
      shared.progress.notify_all();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{shared.fd.get(), POLLOUT, 0};
      ::poll(&ready, 1, 50);  // and look at givenUp again
      continue;
    }
    error = n < 0 ? errno : EIO;
    break;
  }
  return done;
}

// The writer thread: takes what is held and writes it, until Finish.
void WriteHeldLines(const std::shared_ptr<Shared>& shared) {
  Shared& s = *shared;
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return !s.held.empty() || s.closing; });
    if (s.held.empty() || s.error != 0 || s.givenUp.load()) break;
    std::string piece;
    piece.swap(s.held);
    s.writingLines = s.heldLines;
    s.heldLines = 0;
    lock.unlock();
    int error = 0;
    const std::size_t done = WritePiece(s, piece, error);
    lock.lock();
    // A line written in part is left out as well.
    if (done < piece.size()) s.leftOut += LinesFrom(piece, done);
    if (error != 0) s.error = error;
    s.writingLines = 0;
    s.progress.notify_all();
    if (s.error != 0) break;
  }
  s.leftOut += s.heldLines;
  s.held.clear();
  s.heldLines = 0;
  // A file system may tell of a failed write only when the file is closed.
  if (s.fd.Close() != 0 && s.error == 0) s.error = errno;
  s.ended = true;
  s.progress.notify_all();
}

}  // namespace

Result<std::unique_ptr<SerialTrace>> SerialTrace::Open(const std::string& path, Clock& clock,
                                                       std::size_t capacity) {
  // Never through a symbolic link: the trace cannot be made to append to
  // a file that its name only points at. Without blocking: a FIFO without
  // a reader is refused at once instead of holding the start, and a full
  // one never holds a write.
  UniqueFd fd(::open(path.c_str(),
                     O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                     0644));
  if (!fd.valid()) {
    const int error = errno;
    if (error == ELOOP) return Fail(FailureKind::System, "a symbolic link; name the file itself");
    if (error == ENXIO) return Fail(FailureKind::System, "nothing reads from the FIFO");
    return FailWithErrno(error);
  }
  return std::unique_ptr<SerialTrace>(
      new SerialTrace(path, std::make_shared<Shared>(std::move(fd), capacity), clock));
}

SerialTrace::SerialTrace(std::string path, std::shared_ptr<Shared> shared, Clock& clock)
    : path_(std::move(path)), shared_(std::move(shared)), clock_(clock) {
  // The writer takes no signal: a handler runs where the program's state is
  // changed only with the signals blocked.
  const EndingSignalsBlocked blocked;
  shared_->writer = std::thread([shared = shared_] { WriteHeldLines(shared); });
}

SerialTrace::~SerialTrace() { Finish(); }

void SerialTrace::NameDevices(bool on) {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->nameDevices = on;
}

void SerialTrace::Line(const std::string& device, const std::string& event) {
  Shared& s = *shared_;
  const std::lock_guard<std::mutex> lock(s.mutex);
  const TimePoint now = clock_.Now();
  if (!s.first) s.first = now;
  if (s.closing || s.error != 0) {
    ++s.leftOut;
    return;
  }
  const double ms = std::chrono::duration<double, std::milli>(now - *s.first).count();
  char time[32];
  std::snprintf(time, sizeof time, "%.3f ", ms);
  std::string line = time + event;
  if (s.nameDevices) line += " " + device;
  line += '\n';
  // A trace that does not keep up loses lines, never time on the line.
  if (s.held.size() + line.size() > s.capacity) {
    ++s.leftOut;
    return;
  }
  const bool wasEmpty = s.held.empty();
  s.held += line;
  ++s.heldLines;
  if (wasEmpty) s.wake.notify_one();
}

void SerialTrace::Sent(const std::string& device, std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "TX %02X", byte);
  Line(device, text);
}

void SerialTrace::Received(const std::string& device, std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "RX %02X", byte);
  Line(device, text);
}

void SerialTrace::Settings(const std::string& device, const SerialSettings& settings) {
  Line(device, "SET " + DescribeSettings(settings));
}

void SerialTrace::Settle(std::chrono::milliseconds patience) {
  Shared& s = *shared_;
  std::unique_lock<std::mutex> lock(s.mutex);
  const auto allWritten = [&] { return s.ended || (s.held.empty() && s.writingLines == 0); };
  while (!allWritten()) {
    const std::uint64_t before = s.written;
    const bool moved =
        s.progress.wait_for(lock, patience, [&] { return allWritten() || s.written != before; });
    if (!moved) return;  // the file takes nothing
  }
}

void SerialTrace::Finish(std::chrono::milliseconds patience) {
  Shared& s = *shared_;
  {
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.finished) return;
    s.closing = true;
    s.wake.notify_one();
  }
  Settle(patience);
  s.givenUp.store(true);
  std::unique_lock<std::mutex> lock(s.mutex);
  s.wake.notify_one();
  // The writer looks at givenUp at least every 50 ms while the file takes
  // nothing; one held in a write by the kernel (a hung network file) is left
  // to end with the program.
  const bool ended =
      s.progress.wait_for(lock, std::chrono::milliseconds(500), [&] { return s.ended; });
  s.finished = true;
  lock.unlock();
  if (ended) {
    s.writer.join();
  } else {
    s.writer.detach();
  }
}

std::string SerialTrace::Trouble() const {
  Shared& s = *shared_;
  const std::lock_guard<std::mutex> lock(s.mutex);
  std::uint64_t lost = s.leftOut;
  if (s.finished) lost += s.heldLines + s.writingLines;
  if (lost == 0) return s.error == 0 ? "" : ErrnoText(s.error);
  std::string text = std::to_string(lost) + (lost == 1 ? " line" : " lines") + " left out";
  if (s.error != 0) text += " (" + ErrnoText(s.error) + ")";
  return text;
}

namespace {

class TracingSerialPort final : public SerialPort {
 public:
  TracingSerialPort(std::unique_ptr<SerialPort> inner, std::string device, SerialTrace& trace)
      : inner_(std::move(inner)), device_(std::move(device)), trace_(trace) {}

  Result<void> Configure(const SerialSettings& settings) override {
    Result<void> set = inner_->Configure(settings);
    if (set) trace_.Settings(device_, settings);
    return set;
  }
  Result<void> SetControlLines(bool dtr, bool rts) override {
    return inner_->SetControlLines(dtr, rts);
  }
  Result<void> WriteByte(std::uint8_t byte) override {
    Result<void> written = inner_->WriteByte(byte);
    if (written) trace_.Sent(device_, byte);
    return written;
  }
  Result<void> WriteBytes(const std::uint8_t* bytes, std::size_t count) override {
    Result<void> written = inner_->WriteBytes(bytes, count);
    for (std::size_t i = 0; written && i < count; ++i) trace_.Sent(device_, bytes[i]);
    return written;
  }
  Result<std::uint8_t> ReadByte(Clock& clock, TimePoint deadline) override {
    Result<std::uint8_t> byte = inner_->ReadByte(clock, deadline);
    if (byte) trace_.Received(device_, *byte);
    return byte;
  }
  Result<void> DiscardInput() override { return inner_->DiscardInput(); }
  Result<void> Drain() override { return inner_->Drain(); }

 private:
  std::unique_ptr<SerialPort> inner_;
  std::string device_;
  SerialTrace& trace_;
};

}  // namespace

Result<std::unique_ptr<SerialPort>> TracingSerialOpener::Open(const std::string& device) {
  return inner_.Open(device).map(
      [&](std::unique_ptr<SerialPort> port) -> std::unique_ptr<SerialPort> {
        return std::make_unique<TracingSerialPort>(std::move(port), device, trace_);
      });
}

std::string TracingSerialOpener::TakeTrouble() {
  trace_.Settle();
  if (told_) return "";
  const std::string trouble = trace_.Trouble();
  if (trouble.empty()) return "";
  told_ = true;
  return trace_.Path() + ": " + trouble;
}

}  // namespace rk570::pc
