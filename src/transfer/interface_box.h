#pragma once
// The steps both transfer commands share: the "Deactivate" box with the
// set-up of the link on the selected port, the boxes that tell why a port
// cannot be used or has failed, and the backup copy of what is transferred.

#include <memory>
#include <string>
#include <vector>

#include "session.h"
#include "transfer/serial_link.h"

namespace rk570::transfer {

// The instructions of the transfer boxes, lines separated by "|"; the
// command line prints them as plain lines.
inline constexpr std::string_view DeactivateBoxText =
    "  ***** Deactivate the Q7700 programmer *****||"
    "   1. Turn Off the RK570 radio.|"
    "   2. Turn On  the Q7700 programmer.|";
inline constexpr std::string_view ContinueProgrammingText =
    "|  Press Enter to continue programming the radio|";
inline constexpr std::string_view ReadSwitchOnText =
    "   1. Press and hold Key Lock and Lamp switch|"
    "      while turning the RK570 radio on.|"
    "   2. Press Enter to continue.|";
inline constexpr std::string_view ProgramSwitchOnText =
    "|"
    "   1. Press and hold Key Lock and Monitor switch|"
    "      while turning the RK570 radio on.|"
    "   2. Press Enter|";
inline constexpr std::string_view ProgrammingResultText =
    "If the LED is blinking, programming was successful.|"
    "If the LED is not blinking, programming has failed.|";

// Asks the user to switch the box on, opens the selected port and sends the
// box its command lines, then sets the radio line up. Null when the user
// cancelled or the port could not be used (its box has been shown).
std::unique_ptr<RadioLink> PrepareInterfaceBox(Session& session);

// "COM port is unavailable", with a line for each reason given
// ("/dev/ttyS0: permission denied ...").
void ShowPortUnavailable(Session& session, const std::vector<std::string>& reasons);
// The reasons known for the ports that start-up did not find.
std::vector<std::string> KnownPortProblems(const data::ProgramState& state);
// The port failed during a transfer: it names the device and the failure's
// reason.
void ShowPortFailed(Session& session, const std::string& device, const Failure& failure);
// After a transfer, what went wrong beside the port (a trace that could not
// be written in full), told once in a box.
void ShowSerialTrouble(Session& session);
// Keeps a copy of `data` when the session has a backup store and returns
// its path ("" when none was kept); a copy that cannot be written is told in
// a box, and the transfer goes on.
std::string KeepBackupCopy(Session& session, data::BackupKind kind,
                           const data::ProgrammingData& data);
// Adds the entry to the session's job record when it keeps one; a line that
// cannot be written is told in a box, and nothing else changes.
void RecordJob(Session& session, const data::JobEntry& entry);

}  // namespace rk570::transfer
