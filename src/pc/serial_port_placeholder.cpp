// Placeholder until the serial link lands.
#include "pc/serial_port.h"

namespace rk570::pc {

class SerialPort {};

namespace {
class NoSerialOpener : public SerialOpener {
 public:
  std::unique_ptr<SerialPort> Open(const std::string&, std::string& error) override {
    error = "serial ports are not available in this build";
    return nullptr;
  }
};
}  // namespace

std::unique_ptr<SerialOpener> MakeSerialOpener() { return std::make_unique<NoSerialOpener>(); }

}  // namespace rk570::pc
