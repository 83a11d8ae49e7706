#pragma once
// Finding the serial ports at start-up: COM1 and COM2 are device paths, and a
// port is present when its device opens as a terminal (a kernel UART must
// also have a real controller behind it).

#include <string>

#include "data/detected_ports.h"

namespace rk570::pc {

struct PortProbe {
  bool present = false;
  std::string problem;  // why it is not present ("" when it is)
};

// Opens the device without waiting for a carrier and closes it again.
PortProbe ProbeSerialDevice(const std::string& device);

// Why `fd`, the open device `device`, is no serial port: "not a serial
// device" for anything but a terminal, "no serial controller behind this
// port" for a kernel UART without one, or why the serial driver could not be
// asked; "" for a port.
std::string ProblemOfOpenDevice(int fd, const std::string& device);

// Probes both devices: each one's device, whether it is a port and why not.
data::DetectedPorts DetectSerialPorts(const std::string& firstDevice,
                                      const std::string& secondDevice);

}  // namespace rk570::pc
