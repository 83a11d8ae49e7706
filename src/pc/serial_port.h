#pragma once
// A serial device: a real one under termios, or a test double.

#include <memory>
#include <string>

namespace rk570::pc {

class SerialPort;

class SerialOpener {
 public:
  virtual ~SerialOpener() = default;
  // Null with `error` set when the device cannot be opened.
  virtual std::unique_ptr<SerialPort> Open(const std::string& device, std::string& error) = 0;
};

std::unique_ptr<SerialOpener> MakeSerialOpener();

}  // namespace rk570::pc
