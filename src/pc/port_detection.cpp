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
  // Symbolic links are followed first, so an alias that leads to /dev/ttyS0 is still judged as
  // ttyS0; a path that cannot be resolved is judged as given.
  const std::string path = realpath(device.c_str(), resolved) != nullptr ? resolved : device;
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.rfind("ttyS", 0) == 0;
}

// The failure of an open that the system refused, told in the user's words.
tl::unexpected<Failure> OpenRefused(int error, const std::string& device) {
  return tl::unexpected<Failure>(
      Failure{FailureKind::System, SerialOpenErrorText(error, device), error});
}

}  // namespace

Result<void> ProbeSerialDevice(const std::string& device) {
  if (device.empty()) return Fail(FailureKind::BadInput, "no device given");
  // O_NONBLOCK: do not wait for a carrier; O_NOCTTY: never become our terminal.
  const UniqueFd fd(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  Result<void> checked = fd.valid() ? CheckOpenSerialDevice(fd.get(), device)
                                    : Result<void>(OpenRefused(errno, device));
  if (!checked) checked.error().Reason = device + ": " + checked.error().Reason;
  return checked;
}

Result<void> CheckOpenSerialDevice(int fd, const std::string& device) {
  if (isatty(fd) == 0) return Fail(FailureKind::System, "not a serial device");
  if (!IsKernelUart(device)) return {};
  serial_struct info{};
  if (ioctl(fd, TIOCGSERIAL, &info) != 0) return OpenRefused(errno, device);
  if (info.type == PORT_UNKNOWN) {
    return Fail(FailureKind::System, "no serial controller behind this port");
  }
  return {};
}

data::DetectedPorts DetectSerialPorts(const std::string& firstDevice,
                                      const std::string& secondDevice) {
  const auto detect = [](const std::string& device) {
    const Result<void> probe = ProbeSerialDevice(device);
    return data::DetectedPort{device, probe ? std::string() : probe.error().Reason,
                              probe.has_value()};
  };
  return {detect(firstDevice), detect(secondDevice)};
}

}  // namespace rk570::pc
