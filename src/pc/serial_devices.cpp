#include "pc/serial_devices.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "pc/port_detection.h"
#include "pc/serial_port.h"
#include "pc/unique_fd.h"

namespace rk570::pc {

namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.rfind(prefix, 0) == 0;
}

std::string Resolved(const std::string& path) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  return ec ? path : real.string();
}

// The kind its name tells; "" for a name that tells none.
std::string KindOf(const std::string& real) {
  const std::string name = fs::path(real).filename().string();
  if (StartsWith(real, "/dev/pts/") || real == "/dev/ptmx") return "pseudo-terminal";
  if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM")) return "USB serial";
  if (StartsWith(name, "ttyS") || StartsWith(name, "ttyAMA")) return "built-in UART";
  return "";
}

// The status of an open descriptor: not held for exclusive use by another
// program, and a serial port as start-up detection tells one.
std::string StatusOfOpen(int fd, const std::string& device) {
  int exclusive = 0;
  // Root opens a device another program holds exclusively; the flag tells.
  if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) return "busy";
  const Result<void> checked = CheckOpenSerialDevice(fd, device);
  return checked ? "ok" : checked.error().Reason;
}

std::string OpenStatus(const std::string& device) {
  const UniqueFd fd(open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    // The list's own short word for a device in use; the rest as a
    // transfer would tell them.
    return errno == EBUSY ? "busy" : SerialOpenErrorText(errno, device);
  }
  return StatusOfOpen(fd.get(), device);
}

}  // namespace

SerialDeviceInfo DescribeSerialDevice(const std::string& device, const std::string& byIdFolder) {
  SerialDeviceInfo info;
  info.Path = device;
  const std::string real = Resolved(device);
  info.Kind = KindOf(real);
  std::error_code ec;
  for (fs::directory_iterator it(byIdFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (Resolved(it->path().string()) == real) {
      info.ById = it->path().string();
      break;
    }
  }
  info.Status = OpenStatus(device);
  // What is there but is no terminal has no serial kind, whatever its name;
  // a terminal that its name does not place is a serial device.
  if (info.Status == "not a serial device") {
    info.Kind.clear();
  } else if (info.Kind.empty() && (info.Status == "ok" || info.Status == "busy")) {
    info.Kind = "serial device";
  }
  return info;
}

std::vector<std::string> FindSerialDevices(const std::string& devFolder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(devFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string path = it->path().string();
    const std::string kind = KindOf(path);
    if (kind != "USB serial" && kind != "built-in UART") continue;
    // Every possible ttyS exists; list those with a controller (or that
    // cannot be asked, so that a permission problem is shown).
    if (StartsWith(it->path().filename().string(), "ttyS")) {
      const std::string status = OpenStatus(path);
      if (status == "no serial controller behind this port" ||
          status == "no device behind this name") {
        continue;
      }
    }
    found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace rk570::pc
