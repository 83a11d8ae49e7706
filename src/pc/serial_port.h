#pragma once
// A serial device: a real one under termios, or a test double
// (tests/support/serial_port_fake.h).

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/result.h"
#include "pc/clock.h"

namespace rk570::pc {

enum class Parity : std::uint8_t { None, Even, Odd };

struct SerialSettings {
  int Speed = 9600;  // baud
  int DataBits = 8;
  Parity ParityMode = Parity::None;
  int StopBits = 1;

  friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

// "4800 8N1", "9600 8E2": for logs and messages.
std::string DescribeSettings(const SerialSettings& settings);

// The baud of a termios speed constant; 0 for a speed the ports are never set to.
int BaudOfSpeed(speed_t speed);

// Why serial `device` could not be opened, in the user's words ("in use by
// another program"; a refused permission names the group that may open it,
// as PermissionDeniedTextOf tells); start-up detection, `ports` and each
// transfer tell it alike.
std::string SerialOpenErrorText(int error, const std::string& device);

// Turns `t` (the device's current settings) into the raw line for `settings`:
// no echo, no line editing, no character translation, no flow control, the
// modem status lines ignored, the receiver on, and the lines kept as they are
// when the device is closed. False when the speed or the size has no
// termios form; `t` is then unchanged.
bool BuildTermios(const SerialSettings& settings, termios& t);

// Every call answers its failure with the reason in the user's words.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Sets the line up once the output already written has gone.
  virtual Result<void> Configure(const SerialSettings& settings) = 0;
  // A device without modem lines (a pseudo-terminal) takes this as done.
  virtual Result<void> SetControlLines(bool dtr, bool rts) = 0;
  virtual Result<void> WriteByte(std::uint8_t byte) = 0;
  // Several bytes in one go; a port that has no better way writes them one
  // by one.
  virtual Result<void> WriteBytes(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (Result<void> written = WriteByte(bytes[i]); !written) return written;
    }
    return {};
  }
  // One byte, waiting on `clock` until `deadline` at most (a byte already
  // there is taken even when the deadline has passed); a TimedOut failure
  // when none came by then.
  virtual Result<std::uint8_t> ReadByte(Clock& clock, TimePoint deadline) = 0;
  virtual Result<void> DiscardInput() = 0;
  // Returns when everything written has left.
  virtual Result<void> Drain() = 0;
};

// What ReadByte answers when no byte came by its deadline.
tl::unexpected<Failure> NoByteInTime();

class SerialOpener {
 public:
  virtual ~SerialOpener() = default;
  // The open port, or why the device cannot be opened: a short reason such
  // as "permission denied (...)" or "in use by another program".
  virtual Result<std::unique_ptr<SerialPort>> Open(const std::string& device) = 0;
  // After a transfer: what went wrong beside the ports (a trace that could
  // not be written in full), told once; "" when nothing did.
  virtual std::string TakeTrouble() { return ""; }
};

// Opens devices with O_NOCTTY for exclusive use (TIOCEXCL).
std::unique_ptr<SerialOpener> MakeSerialOpener();

}  // namespace rk570::pc
