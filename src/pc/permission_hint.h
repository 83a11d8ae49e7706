#pragma once
// What to tell a user who may not open a device: the group that may, read
// from the device's own mode and group, or that only root can.

#include <string>

namespace rk570::pc {

// From a device's `mode` and the name of its `group`: "permission denied
// (join the dialout group)" where the group may read and write it, else
// "permission denied (only root can open it)".
std::string PermissionDeniedText(unsigned mode, const std::string& group);

// The same for `device` as it is now: its mode and group looked up, the
// group by name (its number when the system has no name for it).
std::string PermissionDeniedTextOf(const std::string& device);

}  // namespace rk570::pc
