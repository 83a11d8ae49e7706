#pragma once
// `rk570 ports`: the serial devices of this machine that a technician could
// give as --port, what each is, and whether it opens.

#include <string>
#include <vector>

namespace rk570::pc {

struct SerialDeviceInfo {
  std::string Path;
  std::string ById;  // its /dev/serial/by-id name, "" when it has none
  // "USB serial", "built-in UART", "pseudo-terminal", "serial device"; ""
  // for what is no terminal, or a name that tells nothing and does not open.
  std::string Kind;
  // "ok", "busy", "not a serial device", or why not as SerialOpenErrorText
  // tells it.
  std::string Status;
};

// What `device` is and whether it opens; `byIdFolder` is searched for a
// link to it.
SerialDeviceInfo DescribeSerialDevice(const std::string& device,
                                      const std::string& byIdFolder = "/dev/serial/by-id");

// The USB serial adapters and the built-in UARTs with a controller behind
// them under `devFolder`, in name order.
std::vector<std::string> FindSerialDevices(const std::string& devFolder = "/dev");

}  // namespace rk570::pc
