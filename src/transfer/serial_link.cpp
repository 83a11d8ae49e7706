#include "transfer/serial_link.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace rk570::transfer {

pc::TimePoint TickDeadline(pc::TimePoint now, int ticks) {
  const auto tick = now.time_since_epoch() / pc::TickLength;
  return pc::TimePoint{(tick + ticks + 1) * pc::TickLength};
}

RadioLink::RadioLink(std::unique_ptr<pc::SerialPort> port, std::string device, pc::Clock& clock)
    : port_(std::move(port)), device_(std::move(device)), clock_(clock) {}

bool RadioLink::Failed(const Result<void>& done) {
  if (done) return false;
  error_ = done.error().Reason;
  return true;
}

LinkStatus RadioLink::SetUp(const pc::SerialSettings& settings) {
  if (Failed(port_->Configure(settings)) || Failed(port_->SetControlLines(true, false))) {
    return LinkStatus::PortFailed;
  }
  return LinkStatus::Ok;
}

LinkStatus RadioLink::ConfigureInterfaceBox() {
  if (SetUp(InterfaceBoxSettings) != LinkStatus::Ok) return LinkStatus::PortFailed;
  // The box answers nothing; what came before is of no use.
  if (Failed(port_->DiscardInput())) return LinkStatus::PortFailed;
  // Each pause is a deadline counted from the first character, so the
  // pauses do not stretch when a wake-up comes late.
  const pc::TimePoint start = clock_.Now();
  long delays = 0;
  for (std::size_t line = 0; line < std::size(InterfaceBoxLines); ++line) {
    if (line == 2 && Failed(port_->DiscardInput())) return LinkStatus::PortFailed;
    for (char c : InterfaceBoxLines[line]) {
      if (Failed(port_->WriteByte(static_cast<std::uint8_t>(c)))) return LinkStatus::PortFailed;
      ++delays;
      clock_.SleepUntil(start + delays * CommandDelay);
    }
    delays += ExtraDelaysAfterLine[line];
    clock_.SleepUntil(start + delays * CommandDelay);
  }
  return LinkStatus::Ok;
}

LinkStatus RadioLink::OpenRadioLink() {
  if (SetUp(RadioSettings) != LinkStatus::Ok) return LinkStatus::PortFailed;
  if (Failed(port_->DiscardInput())) return LinkStatus::PortFailed;
  clock_.SleepUntil(clock_.Now() + SettleDelay);
  return LinkStatus::Ok;
}

LinkStatus RadioLink::PrepareForRadio() {
  const LinkStatus box = ConfigureInterfaceBox();
  return box == LinkStatus::Ok ? OpenRadioLink() : box;
}

void RadioLink::StartPacing() {
  pacingOrigin_ = clock_.Now();
  pacedBytes_ = 0;
}

LinkStatus RadioLink::SendRadioByte(std::uint8_t byte) { return SendRadioBytes({&byte, 1}); }

LinkStatus RadioLink::SendRadioBytes(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const std::size_t count = std::min(bytes.size(), PacedBytesPerWrite);
    const long last = pacedBytes_ + static_cast<long>(count) - 1;
    clock_.SleepUntil(pacingOrigin_ + last * BytePacing);
    if (Failed(port_->WriteBytes(bytes.data(), count))) return LinkStatus::PortFailed;
    pacedBytes_ += static_cast<long>(count);
    bytes = bytes.subspan(count);
  }
  return LinkStatus::Ok;
}

LinkStatus RadioLink::Drain() {
  return Failed(port_->Drain()) ? LinkStatus::PortFailed : LinkStatus::Ok;
}

void RadioLink::SetStopCheck(std::function<bool()> stopRequested) {
  stopRequested_ = std::move(stopRequested);
}

LinkStatus RadioLink::ReadByteBy(std::uint8_t& byte, pc::TimePoint deadline) {
  for (;;) {
    if (stopRequested_ && stopRequested_()) return LinkStatus::Stopped;
    const pc::TimePoint until =
        stopRequested_ ? std::min(deadline, clock_.Now() + StopCheckInterval) : deadline;
    const Result<std::uint8_t> read = port_->ReadByte(clock_, until);
    if (read) {
      byte = *read;
      return LinkStatus::Ok;
    }
    if (read.error().Kind != FailureKind::TimedOut) {
      error_ = read.error().Reason;
      return LinkStatus::PortFailed;
    }
    if (until >= deadline) return LinkStatus::TimedOut;
  }
}

LinkStatus RadioLink::ReceiveRadioByte(std::uint8_t& byte) {
  const LinkStatus status = ReadByteBy(byte, TickDeadline(clock_.Now(), ByteTickLimit));
  if (status == LinkStatus::TimedOut) byte = 0;
  return status;
}

LinkStatus RadioLink::AwaitRadioHeader() {
  static constexpr std::uint8_t Header[] = {0x11, 0x20, 0x30};
  // One limit for the whole wait, not per byte.
  const pc::TimePoint deadline = TickDeadline(clock_.Now(), HeaderTickLimit);
  std::size_t matched = 0;
  while (matched < std::size(Header)) {
    std::uint8_t byte = 0;
    if (const LinkStatus status = ReadByteBy(byte, deadline); status != LinkStatus::Ok) {
      return status;
    }
    // A byte that breaks the sequence is dropped, even a 0x11 that could
    // start it again.
    matched = byte == Header[matched] ? matched + 1 : 0;
  }
  return LinkStatus::Ok;
}

}  // namespace rk570::transfer
