#pragma once
// The steps both transfer commands share: the "Deactivate" box with the
// set-up of the link on the selected port, and the boxes that tell why a
// port cannot be used or has failed.

#include <memory>
#include <string>
#include <vector>

#include "session.h"
#include "transfer/serial_link.h"

namespace rk570::transfer {

// Asks the user to switch the box on, opens the selected port and sends the
// box its command lines, then sets the radio line up. Null when the user
// cancelled or the port could not be used (its box has been shown).
std::unique_ptr<RadioLink> PrepareInterfaceBox(Session& session);

// "COM port is unavailable", with a line for each reason given
// ("/dev/ttyS0: permission denied ...").
void ShowPortUnavailable(Session& session, const std::vector<std::string>& reasons);
// The reasons known for the ports that start-up did not find.
std::vector<std::string> KnownPortProblems(const data::ProgramState& state);
// The port failed during a transfer: it names the device and the error.
void ShowPortFailed(Session& session, const RadioLink& link);

}  // namespace rk570::transfer
