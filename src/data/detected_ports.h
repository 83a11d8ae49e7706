#pragma once
// The serial ports as start-up found them: COM1 and COM2, each the device
// behind it and why it is no port when it is not.

#include <cstdint>
#include <string>

namespace rk570::data {

struct DetectedPort {
  std::string Device;   // the device behind the name, whether found or not
  std::string Problem;  // why it is no port ("" when it is)
  bool Present = false;
};

struct DetectedPorts {
  DetectedPort First;   // COM1
  DetectedPort Second;  // COM2

  // Port 1 is COM1; any other number, COM2.
  const DetectedPort& Port(std::int16_t number) const { return number == 1 ? First : Second; }
  bool Has(std::int16_t number) const {
    return (number == 1 || number == 2) && Port(number).Present;
  }
  bool Both() const { return First.Present && Second.Present; }
  bool None() const { return !First.Present && !Second.Present; }
  // The port chosen at start: COM1 when it is there, else COM2, else 0.
  std::int16_t FirstPresent() const { return First.Present ? 1 : Second.Present ? 2 : 0; }
};

}  // namespace rk570::data
