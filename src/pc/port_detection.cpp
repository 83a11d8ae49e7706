#include "pc/port_detection.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pc/serial_port.h"
#include "pc/unique_fd.h"

namespace rk570::pc {

namespace {

// A kernel UART device (ttyS*) exists for every possible port; only the
// serial driver knows whether a controller answers behind it.
bool IsKernelUart(const std::string& device) {
  char resolved[PATH_MAX];
  const std::string path = realpath(device.c_str(), resolved) != nullptr ? resolved : device;
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.rfind("ttyS", 0) == 0;
}

std::string Reason(const std::string& device, int error) {
  return device + ": " + SerialOpenErrorText(error, device);
}

}  // namespace

PortProbe ProbeSerialDevice(const std::string& device) {
  PortProbe probe;
  if (device.empty()) {
    probe.problem = "no device given";
    return probe;
  }
  // O_NONBLOCK: do not wait for a carrier; O_NOCTTY: never become our terminal.
  const UniqueFd fd(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    probe.problem = Reason(device, errno);
    return probe;
  }
  const std::string problem = ProblemOfOpenDevice(fd.get(), device);
  probe.present = problem.empty();
  if (!probe.present) probe.problem = device + ": " + problem;
  return probe;
}

std::string ProblemOfOpenDevice(int fd, const std::string& device) {
  if (isatty(fd) == 0) return "not a serial device";
  if (!IsKernelUart(device)) return "";
  serial_struct info{};
  if (ioctl(fd, TIOCGSERIAL, &info) != 0) return SerialOpenErrorText(errno, device);
  if (info.type == PORT_UNKNOWN) return "no serial controller behind this port";
  return "";
}

data::DetectedPorts DetectSerialPorts(const std::string& firstDevice,
                                      const std::string& secondDevice) {
  const auto detect = [](const std::string& device) {
    PortProbe probe = ProbeSerialDevice(device);
    return data::DetectedPort{device, std::move(probe.problem), probe.present};
  };
  return {detect(firstDevice), detect(secondDevice)};
}

}  // namespace rk570::pc
