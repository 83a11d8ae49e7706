#pragma once
// The short name of a port in a run: its number on the command line and the
// device's base name ("1 ttyUSB0"). It starts every line about the port, so
// that a full device name such as a /dev/serial/by-id path is written only
// once and the lines still fit a terminal.

#include <string>

namespace rk570::batch {

struct PortLabel {
  int Number = 0;          // 1 for the first --port
  std::string DeviceName;  // the base name of the device the path leads to

  // "1 ttyUSB0", its control characters escaped.
  std::string Text() const;
};

// The short name of the device at `path` as given, no link followed
// ("/dev/ttyUSB0" is "ttyUSB0", a pseudo-terminal /dev/pts/N "ptsN"), its
// control characters escaped.
std::string DeviceBaseName(const std::string& path);

// The label of the `number`th --port, `device`: a link (a /dev/serial/by-id
// name) is followed to the device (a path that leads nowhere keeps its own
// name); a pseudo-terminal /dev/pts/N is "ptsN".
PortLabel LabelOfPort(int number, const std::string& device);

}  // namespace rk570::batch
