#pragma once
// Finding the serial ports at start-up: COM1 and COM2 are device paths, and a
// port is present when its device opens as a terminal (a kernel UART must
// also have a real controller behind it).

#include <string>

#include "data/detected_ports.h"
#include "data/result.h"

namespace rk570::pc {

// Opens the device without waiting for a carrier and closes it again: done
// when it is a port, otherwise why not ("DEVICE: no such device").
Result<void> ProbeSerialDevice(const std::string& device);

// Done when `fd`, the open device `device`, is a serial port; otherwise why
// not: "not a serial device" for anything but a terminal, "no serial
// controller behind this port" for a kernel UART without one, or why the
// serial driver could not be asked.
Result<void> CheckOpenSerialDevice(int fd, const std::string& device);

// Probes both devices: each one's device, whether it is a port and why not.
data::DetectedPorts DetectSerialPorts(const std::string& firstDevice,
                                      const std::string& secondDevice);

}  // namespace rk570::pc
