#include "pc/permission_hint.h"

#include <grp.h>
#include <sys/stat.h>

#include <vector>

namespace rk570::pc {

namespace {

// The name of group `gid`, or its number when the system has no name for it.
std::string GroupName(gid_t gid) {
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(16 * 1024);
  if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return found->gr_name;
  }
  return std::to_string(gid);
}

}  // namespace

std::string PermissionDeniedText(unsigned mode, const std::string& group) {
  if ((mode & S_IRGRP) != 0 && (mode & S_IWGRP) != 0) {
    return "permission denied (join the " + group + " group)";
  }
  return "permission denied (only root can open it)";
}

// Debian's serial ports are dialout's, other systems' uucp's or plugdev's:
// the device's own group is the one to name.
std::string PermissionDeniedTextOf(const std::string& device) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) return PermissionDeniedText(0, "");
  return PermissionDeniedText(info.st_mode, GroupName(info.st_gid));
}

}  // namespace rk570::pc
