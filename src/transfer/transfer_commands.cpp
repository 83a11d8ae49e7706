/*
 * Runs the program and read commands from the port check to the transfer. Each step can end the
 * command early, and ShowSerialTrouble runs afterwards whichever way it ended. The link belongs to
 * the inner function, so it is destroyed before ShowSerialTrouble is called.
 */
#include "transfer/commands.h"
#include "transfer/data_check.h"
#include "transfer/interface_box.h"
#include "transfer/model_choice.h"
#include "transfer/program_radio.h"
#include "transfer/read_radio.h"

namespace rk570::transfer {

namespace {

void ProgramOnTheSelectedPort(Session& session) {
  if (session.state.SelectedPort == 0) {
    ShowPortUnavailable(session, KnownPortProblems(session.state));
    return;
  }
  if (CheckProgrammingData(session) != CheckPassed) {
    // The check has set CurrentChannel to the channel at fault.
    if (session.hooks.EditChannel) session.hooks.EditChannel(session);
    return;
  }
  ChooseModelVariant(session);
  const std::unique_ptr<RadioLink> link = PrepareInterfaceBox(session);
  if (!link) return;
  // Only 1, the OK button, starts the transfer. Cancel answers 2, as does Escape, and 0 means the
  // box could not be opened.
  const ui::i16 answer = session.ui.ShowAlertBox(ui::print::LeftCut, ContinueProgrammingText,
                                                 {8, 17, 13, 66}, "OK", "Cancel", "");
  if (answer == 1) ProgramRadio(session, *link);
}

void ReadOnTheSelectedPort(Session& session) {
  if (session.state.SelectedPort == 0) {
    ShowPortUnavailable(session, KnownPortProblems(session.state));
    return;
  }
  // Unlike programming, reading does not check the programming data first, since a complete
  // reception replaces it.
  ChooseModelVariant(session);
  const std::unique_ptr<RadioLink> link = PrepareInterfaceBox(session);
  if (!link) return;
  const ui::i16 answer = session.ui.ShowAlertBox(ui::print::LeftCut, ReadSwitchOnText,
                                                 {8, 15, 14, 65}, "OK", "Cancel", "");
  if (answer != 1) return;
  ReadRadio(session, *link);
}

}  // namespace

void ProgramCommand(Session& session) {
  ProgramOnTheSelectedPort(session);
  ShowSerialTrouble(session);
}

void ReadCommand(Session& session) {
  ReadOnTheSelectedPort(session);
  ShowSerialTrouble(session);
}

}  // namespace rk570::transfer
