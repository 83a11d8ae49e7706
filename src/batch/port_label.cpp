#include "batch/port_label.h"

#include <filesystem>

#include "data/escape_controls.h"

namespace rk570::batch {

std::string PortLabel::Text() const {
  return std::to_string(Number) + " " + data::EscapeControls(DeviceName);
}

PortLabel LabelOfPort(int number, const std::string& device) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path real = fs::canonical(device, ec);
  const fs::path path = ec ? fs::path(device) : real;
  std::string name = path.filename().string();
  if (name.empty()) name = device;
  // The pseudo-terminals are numbers in a folder of their own.
  if (path.parent_path() == "/dev/pts") name = "pts" + name;
  return {number, name};
}

}  // namespace rk570::batch
