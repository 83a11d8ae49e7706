#include <algorithm>
#include <ostream>

#include "batch/output_file.h"
#include "batch/radio_commands.h"
#include "data/escape_controls.h"
#include "pc/serial_devices.h"

namespace rk570::batch {

int RunPortsCommand(const std::vector<std::string>& named, bool namesOnly, Streams& streams) {
  std::vector<std::string> devices = pc::FindSerialDevices();
  for (const std::string& device : named) {
    if (std::find(devices.begin(), devices.end(), device) == devices.end()) {
      devices.push_back(device);
    }
  }
  if (devices.empty()) {
    streams.err << "rk570: no serial devices found (a device can be named: rk570 ports DEVICE)\n";
    return 0;
  }
  // A device named here that cannot be used fails the command, for a script
  // that checks its ports first.
  bool namedUnusable = false;
  for (const std::string& device : devices) {
    if (namesOnly) {
      streams.out << data::EscapeControls(device) << "\n";
      continue;
    }
    const pc::SerialDeviceInfo info = pc::DescribeSerialDevice(device);
    // Device names come from the command line and from /dev: shown escaped.
    streams.out << data::EscapeControls(info.Path);
    if (!info.ById.empty()) streams.out << " (" << data::EscapeControls(info.ById) << ")";
    streams.out << ": " << (info.Kind.empty() ? "" : info.Kind + ", ")
                << data::EscapeControls(info.Status) << "\n";
    if (info.Status != "ok" && std::find(named.begin(), named.end(), device) != named.end()) {
      namedUnusable = true;
    }
  }
  return StandardOutputWritten(streams.out, streams.err) && !namedUnusable ? 0 : 1;
}

}  // namespace rk570::batch
