#pragma once
// --trace FILE: every byte on a serial line with its direction and its time
// in milliseconds from the first event, and every change of line settings,
// as text appended to a file:
//     0.000 SET 4800 8N1
//     0.004 TX 58
//   1234.567 RX 11
// With several ports on one trace each line ends with the port's device.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "pc/clock.h"
#include "pc/serial_port.h"

namespace rk570::pc {

class SerialTrace {
 public:
  // Appends to `path` (created with mode 0644 when missing); null with
  // `error` set when it cannot be opened, or when it is a symbolic link.
  static std::unique_ptr<SerialTrace> Open(const std::string& path, Clock& clock,
                                           std::string& error);
  SerialTrace(std::FILE* file, Clock& clock);
  ~SerialTrace();
  SerialTrace(const SerialTrace&) = delete;
  SerialTrace& operator=(const SerialTrace&) = delete;

  // Lines name their device (set before the ports open).
  void NameDevices(bool on) { nameDevices_ = on; }

  void Sent(const std::string& device, std::uint8_t byte);
  void Received(const std::string& device, std::uint8_t byte);
  void Settings(const std::string& device, const SerialSettings& settings);
  // False once a line could not be written (the transfer goes on).
  bool Good() const;

 private:
  void Line(const std::string& device, const std::string& event);

  mutable std::mutex mutex_;
  std::FILE* file_;
  Clock& clock_;
  std::optional<TimePoint> first_;
  bool nameDevices_ = false;
  bool good_ = true;
};

// Opens ports through `inner` and traces what passes on each.
class TracingSerialOpener : public SerialOpener {
 public:
  TracingSerialOpener(SerialOpener& inner, SerialTrace& trace) : inner_(inner), trace_(trace) {}
  std::unique_ptr<SerialPort> Open(const std::string& device, std::string& error) override;

 private:
  SerialOpener& inner_;
  SerialTrace& trace_;
};

}  // namespace rk570::pc
