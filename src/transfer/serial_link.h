#pragma once
// The serial link to the Q7700 interface box and the radio behind it: the
// box's command lines at 4800 8N1, then the radio line at 9600 8E2, paced
// sending, receiving with time-outs counted in ticks of 1/18.2 s, and the
// wait for the first block header. The blocks it carries: transfer_block.h.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pc/clock.h"
#include "pc/serial_port.h"

namespace rk570::transfer {

// --- Line settings and timing --------------------------------------------

inline constexpr pc::SerialSettings InterfaceBoxSettings{4800, 8, pc::Parity::None, 1};
inline constexpr pc::SerialSettings RadioSettings{9600, 8, pc::Parity::Even, 2};

// The three command lines of the interface box, in order.
inline constexpr std::string_view InterfaceBoxLines[] = {"X\r", "L:05000000658A80040385\r",
                                                         "R:0000000000\r"};

// Pause after each character to the box, and the extra pauses after the
// first two carriage returns (counted in the same unit).
constexpr pc::Duration CommandDelay = std::chrono::milliseconds(30);
constexpr int ExtraDelaysAfterLine[] = {3, 9, 0};
// The pause once the radio line is set up: one eighteenth of a CommandDelay.
constexpr pc::Duration SettleDelay = CommandDelay / 18;
// One 12-bit character at 9600 baud: the radio line's full rate.
constexpr pc::Duration BytePacing = std::chrono::microseconds(1250);
// Paced bytes leave in groups of at most this many, each group once its last
// byte is due: one wake-up per group instead of one per byte, no byte before
// its deadline, and a UART sends a group at its own rate of one character
// per BytePacing. A 35-byte block leaves in two writes.
constexpr std::size_t PacedBytesPerWrite = 18;
// Time-outs, in tick changes that must be exceeded.
constexpr int ByteTickLimit = 100;
constexpr int HeaderTickLimit = 500;

// The first tick boundary after `ticks` more tick changes than now: waiting
// until then has seen ticks + 1 changes, i.e. more than `ticks`.
pc::TimePoint TickDeadline(pc::TimePoint now, int ticks);

// Every call answers a Result. A failure's kind tells why: TimedOut, the
// radio sent nothing in time; Stopped, the user asked the wait to end (see
// SetStopCheck); any other, the port failed, in the port's own words.
class RadioLink final {
 public:
  RadioLink(std::unique_ptr<pc::SerialPort> port, std::string device, pc::Clock& clock);

  // 4800 8N1, DTR on, RTS off, and the three command lines with their pauses.
  Result<void> ConfigureInterfaceBox();
  // 9600 8E2, DTR on, RTS off, stale input discarded, one SettleDelay.
  Result<void> OpenRadioLink();
  // Both, in that order: what every transfer does before its first block.
  Result<void> PrepareForRadio();

  // Byte k after StartPacing leaves no earlier than k * BytePacing after it;
  // late wake-ups do not add up because every byte has its own deadline.
  void StartPacing();
  // When the current run of paced bytes began.
  pc::TimePoint PacingOrigin() const { return pacingOrigin_; }
  Result<void> SendRadioByte(std::uint8_t byte);
  // The bytes in order, in groups of PacedBytesPerWrite, with the deadlines
  // SendRadioByte would give them one by one.
  Result<void> SendRadioBytes(std::span<const std::uint8_t> bytes);
  Result<void> Drain();

  // The next byte; TimedOut after more than ByteTickLimit tick changes
  // without one.
  Result<std::uint8_t> ReceiveRadioByte();
  // Succeeds once 0x11 0x20 0x30 came in a row (consumed); TimedOut after
  // more than HeaderTickLimit tick changes in all.
  Result<void> AwaitRadioHeader();

  // Asked at least every StopCheckInterval while waiting for the radio;
  // true ends the wait with a Stopped failure. None: the waits run their
  // length.
  void SetStopCheck(std::function<bool()> stopRequested);
  static constexpr pc::Duration StopCheckInterval = std::chrono::milliseconds(100);

  const std::string& Device() const { return device_; }

 private:
  Result<void> SetUp(const pc::SerialSettings& settings);
  // One byte by `deadline`, looking at the stop check on the way.
  Result<std::uint8_t> ReadByteBy(pc::TimePoint deadline, std::string_view timedOut);

  std::unique_ptr<pc::SerialPort> port_;
  std::string device_;
  pc::Clock& clock_;
  pc::TimePoint pacingOrigin_{};
  long pacedBytes_ = 0;
  std::function<bool()> stopRequested_;
};

// True when `failure` (of a link call) is the port's, not the radio's
// silence or the user's stop.
bool IsPortFailure(const Failure& failure);
// A port failure's reason as the user is told it; a port that gave none
// "stopped working".
std::string PortFailureReason(const Failure& failure);

}  // namespace rk570::transfer
