#include "shell/main_menu.h"

#include "editing/commands.h"
#include "files/commands.h"
#include "shell/display_config.h"
#include "transfer/commands.h"
#include "transfer/model_choice.h"

namespace rk570::shell {

namespace {

using ui::i16;
namespace state = ui::menu;

// Port entry states while no mark is set: a port that was not found is
// disabled unless no port was found at all.
i16 PortDefinedState(i16 portsPresent, int port) {
  if (portsPresent == 0 || portsPresent == 3) return state::Enabled;
  return portsPresent == port ? state::Enabled : state::Disabled;
}

// Checks `port` and sets the other one enabled when both exist, else disabled.
void CheckPort(ui::Toolkit& ui, i16 portsPresent, i16 port) {
  const i16 other = port == 1 ? 2 : 1;
  ui.SetMenuEntryState(5, port, state::Checked);
  ui.SetMenuEntryState(5, other, portsPresent == 3 ? state::Enabled : state::Disabled);
}

void ChoosePort(Session& session, i16 port) {
  const i16 present = session.state.PortsPresent;
  if (present != port && present != 3) {
    session.ui.Beep();
    return;
  }
  session.state.SelectedPort = port;
  CheckPort(session.ui, present, port);
}

void ChooseBand(Session& session, i16 band) {
  session.state.Data.Band = band;
  transfer::ShowBandCheckMarks(session);
}

}  // namespace

void BuildMenuBar(Session& session) {
  auto& ui = session.ui;
  ui.DefineMenuEntry(1, 0, state::Enabled, "File", 1);
  ui.DefineMenuEntry(1, 1, state::Enabled, "Load      F4", 1);
  ui.DefineMenuEntry(1, 2, state::Enabled, "Save      F2", 1);
  ui.DefineMenuEntry(1, 3, state::Enabled, "Delete      ", 1);
  ui.DefineMenuEntry(1, 4, state::Enabled, "Print     F5", 1);
  ui.DefineMenuEntry(1, 5, state::Enabled, "-", 1);
  ui.DefineMenuEntry(1, 6, state::Enabled, "Help      F1", 1);
  ui.DefineMenuEntry(1, 7, state::Enabled, "Exit      Ctrl-X", 2);
  ui.DefineMenuEntry(2, 0, state::Enabled, "Freq.Band", 2);
  ui.DefineMenuEntry(2, 1, state::Checked, " UHF   ", 2);
  ui.DefineMenuEntry(2, 2, state::Enabled, " VHF   ", 2);
  // The bar is built at start-up only, while the band is still UHF.
  ui.SetMenuEntryState(2, 1, state::Checked);
  ui.SetMenuEntryState(2, 2, state::Enabled);
  ui.DefineMenuEntry(3, 0, state::Enabled, "Data", 1);
  ui.DefineMenuEntry(3, 1, state::Enabled, "Copy           F10", 2);
  ui.DefineMenuEntry(3, 2, state::Enabled, "Clear          F3", 1);
  ui.DefineMenuEntry(3, 3, state::Enabled, "Channel Data   F8", 2);
  ui.DefineMenuEntry(3, 4, state::Enabled, "Common Data    F9", 3);
  ui.DefineMenuEntry(4, 0, state::Enabled, "Transfer", 1);
  ui.DefineMenuEntry(4, 1, state::Enabled, "Program      F6", 1);
  ui.DefineMenuEntry(4, 2, state::Enabled, "Read         F7", 1);
  ui.DefineMenuEntry(5, 0, state::Enabled, "Port", 1);

  const i16 present = session.state.PortsPresent;
  ui.DefineMenuEntry(5, 1, PortDefinedState(present, 1), " COM1   ", 5);
  ui.DefineMenuEntry(5, 2, PortDefinedState(present, 2), " COM2   ", 5);
  CheckPort(ui, present, session.state.SelectedPort == 1 ? i16{1} : i16{2});

  ui.DefineMenuEntry(6, 0, state::Enabled, "    Alt= Menu ", 1);
  ui.DefineMenuEntry(7, 0, state::Enabled, "   RK570, V1.9", 1);

  ui.BindShortcutKey(1, 1, ui::keys::F4);
  ui.BindShortcutKey(1, 2, ui::keys::F2);
  ui.BindShortcutKey(1, 4, ui::keys::F5);
  ui.BindShortcutKey(1, 6, ui::keys::F1);
  ui.BindShortcutKey(1, 7, ui::keys::CtrlX);
  ui.BindShortcutKey(3, 1, ui::keys::F10);
  ui.BindShortcutKey(3, 2, ui::keys::F3);
  ui.BindShortcutKey(3, 3, ui::keys::F8);
  ui.BindShortcutKey(3, 4, ui::keys::F9);
  ui.BindShortcutKey(4, 1, ui::keys::F6);
  ui.BindShortcutKey(4, 2, ui::keys::F7);
  ui.EnableShortcutKeys();

  const MenuColourScheme c = MenuColoursOf(session.state.DisplayMode);
  ui.SetMenuColours(c.normalFore, c.normalBack, c.accessKey, c.disabled, c.selectedFore,
                    c.selectedBack, c.selectedAccessKey);
  ui.LayOutMenuBar();
}

void DispatchMenuChoice(Session& session, i16 menu, i16 entry) {
  auto& st = session.state;
  switch (menu * 100 + entry) {
    case 101:
      files::LoadDataFile(session);
      transfer::ShowBandCheckMarks(session);
      break;
    case 102: files::SaveDataFile(session); break;
    case 103: files::DeleteDataFile(session); break;
    case 104: files::PrintProgrammingData(session); break;
    case 106:
      st.HelpTopic = 1;
      editing::ShowHelp(session);
      break;
    case 107: st.ExitRequested = true; break;
    case 201: ChooseBand(session, data::Uhf); break;
    case 202: ChooseBand(session, data::Vhf); break;
    case 301: editing::CopyCurrentChannel(session); break;
    case 302: editing::ConfirmAndClearAll(session); break;
    case 303:
      st.CurrentChannel = 1;
      editing::RunChannelEditor(session);
      break;
    case 304: editing::EditCommonData(session); break;
    case 401: transfer::ProgramCommand(session); break;
    case 402: transfer::ReadCommand(session); break;
    case 501: ChoosePort(session, 1); break;
    case 502: ChoosePort(session, 2); break;
    default: break;  // the separator, the label titles, anything else
  }
}

bool ConfirmExit(Session& session) {
  return session.ui.ShowAlertBox(1, "   Do you really want to go back to DOS ?|", 8, 18, 11, 62,
                                 "OK", "Cancel", "") == 1;
}

void RunMainLoop(Session& session) {
  auto& ui = session.ui;
  for (;;) {
    session.state.ExitRequested = false;
    while (!session.state.ExitRequested) {
      ui.WaitForInput();  // block here: the idle program uses no CPU
      // Ctrl-C asks to leave as Ctrl-X does, as full-screen programs answer it.
      if (ui.PollMenuKey() == ui::keys::CtrlC) session.state.ExitRequested = true;
      while (ui.TakeMenuSelection(2) == -1) {
        const i16 menu = ui.TakeMenuSelection(0);
        const i16 entry = ui.TakeMenuSelection(1);
        DispatchMenuChoice(session, menu, entry);
      }
    }
    if (ConfirmExit(session)) return;
  }
}

}  // namespace rk570::shell
