#pragma once
// The program's start-up sequence, which ends in the main loop.

#include <string>

#include "session.h"

namespace rk570::shell {

struct PortDevices {
  std::string first;   // COM1
  std::string second;  // COM2
};

// Runs the start-up sequence and the main loop; returns when the user has
// confirmed leaving, with the screen cleared to bright white on black.
void StartUp(Session& session, const PortDevices& ports);

}  // namespace rk570::shell
