/*
 * Plays a serial line out of memory: ports handed out by the opener hold no state of their own and
 * work on one shared line record, which must outlive them. Writes and settings are appended to
 * that record, while reads take bytes from the front of its input queue and move the caller's
 * clock instead of waiting.
 */
#include "support/serial_port_fake.h"

namespace rk570::pc {

void FakeSerialLine::Deliver(const std::vector<std::uint8_t>& bytes, TimePoint at) {
  // Bytes queue in call order, not by time: one due at 5 behind one due at 10 is not read before
  // 10.
  for (std::uint8_t b : bytes) input.push_back({b, at});
}

std::vector<std::uint8_t> FakeSerialLine::SentBytes() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(sent.size());
  for (const Sent& s : sent) bytes.push_back(s.byte);
  return bytes;
}

namespace {

class FakeSerialPort final : public SerialPort {
 public:
  explicit FakeSerialPort(FakeSerialLine& line) : line_(line) { ++line_.openPorts; }
  ~FakeSerialPort() override { --line_.openPorts; }
  FakeSerialPort(const FakeSerialPort&) = delete;
  FakeSerialPort& operator=(const FakeSerialPort&) = delete;

  Result<void> Configure(const SerialSettings& settings) override {
    termios t{};
    // Refused settings leave no record, so `settings` and `termiosBuilt` keep matching indexes.
    if (!BuildTermios(settings, t)) {
      return Fail(FailureKind::System, "the device cannot be set to " + DescribeSettings(settings));
    }
    line_.settings.push_back(settings);
    line_.termiosBuilt.push_back(t);
    return {};
  }

  Result<void> SetControlLines(bool dtr, bool rts) override {
    line_.dtr = dtr;
    line_.rts = rts;
    return {};
  }

  Result<void> WriteByte(std::uint8_t byte) override {
    // With a limit of 3, three bytes are recorded and the fourth is refused; the count runs on
    // across reopened ports.
    if (line_.failAfterWrites >= 0 &&
        static_cast<long>(line_.sent.size()) >= line_.failAfterWrites) {
      return Fail(FailureKind::System, line_.failure);
    }
    line_.sent.push_back({byte, line_.clock.Now(), static_cast<int>(line_.settings.size()) - 1});
    if (line_.onWrite) line_.onWrite(line_.sent.size());
    return {};
  }

  Result<std::uint8_t> ReadByte(Clock& clock, TimePoint deadline) override {
    if (line_.beforeRead) line_.beforeRead();
    if (line_.input.empty() && line_.failReadsWhenEmpty) {
      return Fail(FailureKind::System, line_.failure);
    }
    // A byte due exactly at the deadline is still delivered; a later one stays queued for another
    // read.
    if (line_.input.empty() || line_.input.front().availableAt > deadline) {
      clock.SleepUntil(deadline);
      return NoByteInTime();
    }
    clock.SleepUntil(line_.input.front().availableAt);
    const std::uint8_t byte = line_.input.front().byte;
    line_.input.pop_front();
    return byte;
  }

  Result<void> DiscardInput() override {
    line_.discards.push_back(line_.clock.Now());
    // Only input already due is dropped; bytes scripted for later survive.
    while (!line_.input.empty() && line_.input.front().availableAt <= line_.clock.Now()) {
      line_.input.pop_front();
    }
    return {};
  }

  Result<void> Drain() override {
    line_.drains.push_back(line_.clock.Now());
    return {};
  }

 private:
  FakeSerialLine& line_;
};

}  // namespace

Result<std::unique_ptr<SerialPort>> FakeSerialOpener::Open(const std::string& device) {
  opened.push_back(device);
  const auto it = missing.find(device);
  if (it != missing.end() || !line_.openError.empty()) {
    // A reason given for the device itself wins over the line's general one.
    return Fail(FailureKind::System, it != missing.end() ? it->second : line_.openError);
  }
  ++line_.opens;
  return std::make_unique<FakeSerialPort>(line_);
}

}  // namespace rk570::pc
