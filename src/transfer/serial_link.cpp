/*
 * Drives one serial port through the stages of a transfer: first the interface box, then the radio
 * line, then paced sending or timed receiving. PrepareForRadio sets the port up and has to succeed
 * before blocks move. A sender then calls StartPacing, whose origin and byte count SendRadioBytes
 * uses to work out when bytes are due. Receiving goes through ReadByteBy, which turns one long
 * wait into short ones so that a stop request is noticed. The first failure is returned at once
 * and skips the steps after it.
 */
#include "transfer/serial_link.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace rk570::transfer {

// Rounds now down to its tick, then goes ticks + 1 boundaries on. From anywhere inside tick 7, a
// limit of 100 gives the start of tick 108, so the wait lasts more than 100 and at most 101 tick
// lengths.
pc::TimePoint TickDeadline(pc::TimePoint now, int ticks) {
  const auto tick = now.time_since_epoch() / pc::TickLength;
  return pc::TimePoint{(tick + ticks + 1) * pc::TickLength};
}

bool IsPortFailure(const Failure& failure) {
  return failure.Kind != FailureKind::TimedOut && failure.Kind != FailureKind::Stopped;
}

std::string PortFailureReason(const Failure& failure) {
  return failure.Reason.empty() ? "the device stopped working" : failure.Reason;
}

RadioLink::RadioLink(std::unique_ptr<pc::SerialPort> port, std::string device, pc::Clock& clock)
    : port_(std::move(port)), device_(std::move(device)), clock_(clock) {}

Result<void> RadioLink::SetUp(const pc::SerialSettings& settings) {
  if (Result<void> configured = port_->Configure(settings); !configured) return configured;
  return port_->SetControlLines(true, false);
}

Result<void> RadioLink::ConfigureInterfaceBox() {
  if (Result<void> set = SetUp(InterfaceBoxSettings); !set) return set;
  // The box answers nothing; what came before is of no use.
  if (Result<void> discarded = port_->DiscardInput(); !discarded) return discarded;
  // Each pause is a deadline counted from the first character, so the
  // pauses do not stretch when a wake-up comes late.
  const pc::TimePoint start = clock_.Now();
  // Counts CommandDelay units since start. The first line ends at 2 + 3 = 5 units, the second at 5
  // + 23 + 9 = 37 and the third at 37 + 13 = 50, which is 1.5 s in all.
  long delays = 0;
  for (std::size_t line = 0; line < std::size(InterfaceBoxLines); ++line) {
    if (line == 2) {
      if (Result<void> discarded = port_->DiscardInput(); !discarded) return discarded;
    }
    for (char c : InterfaceBoxLines[line]) {
      if (Result<void> written = port_->WriteByte(static_cast<std::uint8_t>(c)); !written) {
        return written;
      }
      ++delays;
      clock_.SleepUntil(start + delays * CommandDelay);
    }
    delays += ExtraDelaysAfterLine[line];
    clock_.SleepUntil(start + delays * CommandDelay);
  }
  return {};
}

Result<void> RadioLink::OpenRadioLink() {
  if (Result<void> set = SetUp(RadioSettings); !set) return set;
  if (Result<void> discarded = port_->DiscardInput(); !discarded) return discarded;
  clock_.SleepUntil(clock_.Now() + SettleDelay);
  return {};
}

Result<void> RadioLink::PrepareForRadio() {
  if (Result<void> box = ConfigureInterfaceBox(); !box) return box;
  return OpenRadioLink();
}

void RadioLink::StartPacing() {
  pacingOrigin_ = clock_.Now();
  pacedBytes_ = 0;
}

Result<void> RadioLink::SendRadioByte(std::uint8_t byte) { return SendRadioBytes({&byte, 1}); }

Result<void> RadioLink::SendRadioBytes(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const std::size_t count = std::min(bytes.size(), PacedBytesPerWrite);
    // The number, within the run, of the group's last byte. A 35-byte block right after
    // StartPacing goes out as 18 bytes at 17 * 1.25 = 21.25 ms and 17 bytes at 34 * 1.25 = 42.5
    // ms.
    const long last = pacedBytes_ + static_cast<long>(count) - 1;
    clock_.SleepUntil(pacingOrigin_ + last * BytePacing);
    if (Result<void> written = port_->WriteBytes(bytes.data(), count); !written) return written;
    pacedBytes_ += static_cast<long>(count);
    bytes = bytes.subspan(count);
  }
  return {};
}

Result<void> RadioLink::Drain() { return port_->Drain(); }

void RadioLink::SetStopCheck(std::function<bool()> stopRequested) {
  stopRequested_ = std::move(stopRequested);
}

Result<std::uint8_t> RadioLink::ReadByteBy(pc::TimePoint deadline, std::string_view timedOut) {
  for (;;) {
    if (stopRequested_ && stopRequested_()) return Fail(FailureKind::Stopped, "stopped");
    // Without a stop check one read covers the whole wait; with one, a read lasts at most
    // StopCheckInterval before the loop asks again.
    const pc::TimePoint until =
        stopRequested_ ? std::min(deadline, clock_.Now() + StopCheckInterval) : deadline;
    Result<std::uint8_t> read = port_->ReadByte(clock_, until);
    // The port's own time-out is only a slice of the wait.
    if (read || read.error().Kind != FailureKind::TimedOut) return read;
    if (until >= deadline) return Fail(FailureKind::TimedOut, std::string(timedOut));
  }
}

Result<std::uint8_t> RadioLink::ReceiveRadioByte() {
  return ReadByteBy(TickDeadline(clock_.Now(), ByteTickLimit), "the radio stopped sending");
}

Result<void> RadioLink::AwaitRadioHeader() {
  static constexpr std::uint8_t Header[] = {0x11, 0x20, 0x30};
  // One limit for the whole wait, not per byte.
  const pc::TimePoint deadline = TickDeadline(clock_.Now(), HeaderTickLimit);
  // Counts the header bytes matched so far. The input 0x11 0x11 0x20 0x30 ends at 0, because the
  // second 0x11 resets the count.
  std::size_t matched = 0;
  while (matched < std::size(Header)) {
    const Result<std::uint8_t> byte = ReadByteBy(deadline, "the radio did not answer");
    if (!byte) return tl::unexpected<Failure>(byte.error());
    // A byte that breaks the sequence is dropped, even a 0x11 that could
    // start it again.
    matched = *byte == Header[matched] ? matched + 1 : 0;
  }
  return {};
}

}  // namespace rk570::transfer
