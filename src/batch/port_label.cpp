/*
 * Builds the short port names used in messages. LabelOfPort follows links and stores the name
 * unescaped, because Text escapes it when shown; DeviceBaseName escapes at once.
 */
#include "batch/port_label.h"

#include <filesystem>

#include "data/escape_controls.h"

namespace rk570::batch {

std::string PortLabel::Text() const {
  return std::to_string(Number) + " " + data::EscapeControls(DeviceName);
}

namespace {

std::string BaseNameOf(const std::filesystem::path& path, const std::string& given) {
  std::string name = path.filename().string();
  // A path ending in a slash has no file name, so the text as given stands in.
  if (name.empty()) name = given;
  // The pseudo-terminals are numbers in a folder of their own.
  if (path.parent_path() == "/dev/pts") name = "pts" + name;
  return name;
}

}  // namespace

std::string DeviceBaseName(const std::string& path) {
  return data::EscapeControls(BaseNameOf(std::filesystem::path(path), path));
}

PortLabel LabelOfPort(int number, const std::string& device) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With an error code passed, a path that cannot be resolved sets ec instead of throwing.
  const fs::path real = fs::canonical(device, ec);
  return {number, BaseNameOf(ec ? fs::path(device) : real, device)};
}

}  // namespace rk570::batch
