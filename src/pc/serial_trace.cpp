#include "pc/serial_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rk570::pc {

std::unique_ptr<SerialTrace> SerialTrace::Open(const std::string& path, Clock& clock,
                                               std::string& error) {
  // Never through a symbolic link: the trace cannot be made to append to
  // a file that its name only points at.
  const int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? "a symbolic link; name the file itself" : std::strerror(errno);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "a");
  if (file == nullptr) {
    error = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::make_unique<SerialTrace>(file, clock);
}

SerialTrace::SerialTrace(std::FILE* file, Clock& clock) : file_(file), clock_(clock) {
  // Line by line: the trace is whole at any moment (tail -f, a hung line).
  std::setvbuf(file_, nullptr, _IOLBF, 0);
}

SerialTrace::~SerialTrace() { std::fclose(file_); }

void SerialTrace::Line(const std::string& device, const std::string& event) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const TimePoint now = clock_.Now();
  if (!first_) first_ = now;
  const double ms = std::chrono::duration<double, std::milli>(now - *first_).count();
  const int n = nameDevices_
                    ? std::fprintf(file_, "%.3f %s %s\n", ms, event.c_str(), device.c_str())
                    : std::fprintf(file_, "%.3f %s\n", ms, event.c_str());
  if (n < 0) good_ = false;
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

bool SerialTrace::Good() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return good_ && std::fflush(file_) == 0;
}

namespace {

class TracingSerialPort : public SerialPort {
 public:
  TracingSerialPort(std::unique_ptr<SerialPort> inner, std::string device, SerialTrace& trace)
      : inner_(std::move(inner)), device_(std::move(device)), trace_(trace) {}

  bool Configure(const SerialSettings& settings) override {
    const bool ok = inner_->Configure(settings);
    if (ok) trace_.Settings(device_, settings);
    return ok;
  }
  bool SetControlLines(bool dtr, bool rts) override { return inner_->SetControlLines(dtr, rts); }
  bool WriteByte(std::uint8_t byte) override {
    const bool ok = inner_->WriteByte(byte);
    if (ok) trace_.Sent(device_, byte);
    return ok;
  }
  SerialResult ReadByte(std::uint8_t& byte, Clock& clock, TimePoint deadline) override {
    const SerialResult result = inner_->ReadByte(byte, clock, deadline);
    if (result == SerialResult::Ok) trace_.Received(device_, byte);
    return result;
  }
  bool DiscardInput() override { return inner_->DiscardInput(); }
  bool Drain() override { return inner_->Drain(); }
  const std::string& LastError() const override { return inner_->LastError(); }

 private:
  std::unique_ptr<SerialPort> inner_;
  std::string device_;
  SerialTrace& trace_;
};

}  // namespace

std::unique_ptr<SerialPort> TracingSerialOpener::Open(const std::string& device,
                                                      std::string& error) {
  std::unique_ptr<SerialPort> port = inner_.Open(device, error);
  if (!port) return nullptr;
  return std::make_unique<TracingSerialPort>(std::move(port), device, trace_);
}

}  // namespace rk570::pc
