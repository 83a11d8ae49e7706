#include "shell/main_menu.h"

#include <string>

#include "editing/commands.h"
#include "files/commands.h"
#include "shell/menu_numbers.h"
#include "shell/version.h"
#include "transfer/commands.h"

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
  const i16 other = port == port_entries::Com1 ? port_entries::Com2 : port_entries::Com1;
  ui.SetMenuEntryState(menus::Port, port, state::Checked);
  ui.SetMenuEntryState(menus::Port, other, portsPresent == 3 ? state::Enabled : state::Disabled);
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
  ShowBandCheckMarks(session);
}

}  // namespace

void ShowBandCheckMarks(Session& session) {
  const bool uhf = session.state.Data.Band == data::Uhf;
  session.ui.SetMenuEntryState(menus::FreqBand, uhf ? band_entries::Uhf : band_entries::Vhf,
                               state::Checked);
  session.ui.SetMenuEntryState(menus::FreqBand, uhf ? band_entries::Vhf : band_entries::Uhf,
                               state::Enabled);
}

MenuColourScheme MenuColoursOf(ui::i16 displayMode) {
  if (displayMode != data::Monochrome) return {0, 7, 4, 8, 15, 0, 12};
  return {0, 7, 15, 8, 7, 0, 15};
}

void BuildMenuBar(Session& session) {
  auto& ui = session.ui;
  using namespace file_entries;
  ui.DefineMenuEntry(menus::File, 0, state::Enabled, "File", 1);
  ui.DefineMenuEntry(menus::File, Load, state::Enabled, "Load      F4", 1);
  ui.DefineMenuEntry(menus::File, Save, state::Enabled, "Save      F2", 1);
  ui.DefineMenuEntry(menus::File, Delete, state::Enabled, "Delete      ", 1);
  ui.DefineMenuEntry(menus::File, Print, state::Enabled, "Print     F5", 1);
  ui.DefineMenuEntry(menus::File, Separator, state::Enabled, "-", 1);
  ui.DefineMenuEntry(menus::File, Help, state::Enabled, "Help      F1", 1);
  ui.DefineMenuEntry(menus::File, Exit, state::Enabled, "Exit      Ctrl-X", 2);
  ui.DefineMenuEntry(menus::FreqBand, 0, state::Enabled, "Freq.Band", 2);
  ui.DefineMenuEntry(menus::FreqBand, band_entries::Uhf, state::Checked, " UHF   ", 2);
  ui.DefineMenuEntry(menus::FreqBand, band_entries::Vhf, state::Enabled, " VHF   ", 2);
  ShowBandCheckMarks(session);
  ui.DefineMenuEntry(menus::Data, 0, state::Enabled, "Data", 1);
  ui.DefineMenuEntry(menus::Data, data_entries::Copy, state::Enabled, "Copy           F10", 2);
  ui.DefineMenuEntry(menus::Data, data_entries::Clear, state::Enabled, "Clear          F3", 1);
  ui.DefineMenuEntry(menus::Data, data_entries::ChannelData, state::Enabled, "Channel Data   F8",
                     2);
  ui.DefineMenuEntry(menus::Data, data_entries::CommonData, state::Enabled, "Common Data    F9", 3);
  ui.DefineMenuEntry(menus::Transfer, 0, state::Enabled, "Transfer", 1);
  ui.DefineMenuEntry(menus::Transfer, transfer_entries::Program, state::Enabled, "Program      F6",
                     1);
  ui.DefineMenuEntry(menus::Transfer, transfer_entries::Read, state::Enabled, "Read         F7", 1);
  ui.DefineMenuEntry(menus::Port, 0, state::Enabled, "Port", 1);

  const i16 present = session.state.PortsPresent;
  ui.DefineMenuEntry(menus::Port, port_entries::Com1, PortDefinedState(present, 1), " COM1   ", 5);
  ui.DefineMenuEntry(menus::Port, port_entries::Com2, PortDefinedState(present, 2), " COM2   ", 5);
  CheckPort(ui, present, session.state.SelectedPort == 1 ? port_entries::Com1 : port_entries::Com2);

  ui.DefineMenuEntry(menus::MenuHint, 0, state::Enabled, "    Alt= Menu ", 1);
  ui.DefineMenuEntry(menus::Version, 0, state::Enabled, "   RK570, V" + std::string(Version), 1);

  ui.BindShortcutKey(menus::File, Load, ui::keys::F4);
  ui.BindShortcutKey(menus::File, Save, ui::keys::F2);
  ui.BindShortcutKey(menus::File, Print, ui::keys::F5);
  ui.BindShortcutKey(menus::File, Help, ui::keys::F1);
  ui.BindShortcutKey(menus::File, Exit, ui::keys::CtrlX);
  ui.BindShortcutKey(menus::Data, data_entries::Copy, ui::keys::F10);
  ui.BindShortcutKey(menus::Data, data_entries::Clear, ui::keys::F3);
  ui.BindShortcutKey(menus::Data, data_entries::ChannelData, ui::keys::F8);
  ui.BindShortcutKey(menus::Data, data_entries::CommonData, ui::keys::F9);
  ui.BindShortcutKey(menus::Transfer, transfer_entries::Program, ui::keys::F6);
  ui.BindShortcutKey(menus::Transfer, transfer_entries::Read, ui::keys::F7);
  ui.EnableShortcutKeys();

  const MenuColourScheme c = MenuColoursOf(session.state.DisplayMode);
  ui.SetMenuColours(c.normalFore, c.normalBack, c.accessKey, c.disabled, c.selectedFore,
                    c.selectedBack, c.selectedAccessKey);
  ui.LayOutMenuBar();
}

CommandHooks MenuCommandHooks() {
  CommandHooks hooks;
  hooks.ShowHelp = [](Session& session) { editing::ShowHelp(session); };
  hooks.EditChannel = editing::RunChannelEditor;
  return hooks;
}

void DispatchMenuChoice(Session& session, i16 menu, i16 entry) {
  auto& st = session.state;
  switch (MenuChoice(menu, entry)) {
    case MenuChoice(menus::File, file_entries::Load):
      files::LoadDataFile(session);
      ShowBandCheckMarks(session);
      break;
    case MenuChoice(menus::File, file_entries::Save):
      files::SaveDataFile(session);
      break;
    case MenuChoice(menus::File, file_entries::Delete):
      files::DeleteDataFile(session);
      break;
    case MenuChoice(menus::File, file_entries::Print):
      files::PrintProgrammingData(session);
      break;
    case MenuChoice(menus::File, file_entries::Help):
      st.HelpTopic = data::MainMenuTopic;
      editing::ShowHelp(session);
      break;
    case MenuChoice(menus::File, file_entries::Exit):
      st.ExitRequested = true;
      break;
    case MenuChoice(menus::FreqBand, band_entries::Uhf):
      ChooseBand(session, data::Uhf);
      break;
    case MenuChoice(menus::FreqBand, band_entries::Vhf):
      ChooseBand(session, data::Vhf);
      break;
    case MenuChoice(menus::Data, data_entries::Copy):
      editing::CopyCurrentChannel(session);
      break;
    case MenuChoice(menus::Data, data_entries::Clear):
      editing::ConfirmAndClearAll(session);
      break;
    case MenuChoice(menus::Data, data_entries::ChannelData):
      st.CurrentChannel = 1;
      editing::RunChannelEditor(session);
      break;
    case MenuChoice(menus::Data, data_entries::CommonData):
      editing::EditCommonData(session);
      break;
    case MenuChoice(menus::Transfer, transfer_entries::Program):
      transfer::ProgramCommand(session);
      break;
    case MenuChoice(menus::Transfer, transfer_entries::Read):
      transfer::ReadCommand(session);
      ShowBandCheckMarks(session);  // the band marks follow the band read, or the one in force
      break;
    case MenuChoice(menus::Port, port_entries::Com1):
      ChoosePort(session, 1);
      break;
    case MenuChoice(menus::Port, port_entries::Com2):
      ChoosePort(session, 2);
      break;
    default:
      break;  // the separator, the label titles, anything else
  }
}

bool ConfirmExit(Session& session) {
  return session.ui.ShowAlertBox(ui::print::LeftCut, "   Do you really want to go back to DOS ?|",
                                 {8, 18, 11, 62}, "OK", "Cancel", "") == 1;
}

void RunMainLoop(Session& session) {
  auto& ui = session.ui;
  for (;;) {
    session.state.ExitRequested = false;
    while (!session.state.ExitRequested) {
      ui.WaitForInput();  // block here: the idle program uses no CPU
      // Ctrl-C asks to leave as Ctrl-X does, as full-screen programs answer it.
      if (ui.PollMenuKey() == ui::keys::CtrlC) session.state.ExitRequested = true;
      while (ui.TakeMenuSelection(ui::selection::State) == ui::selection::Pending) {
        const i16 menu = ui.TakeMenuSelection(ui::selection::Menu);
        const i16 entry = ui.TakeMenuSelection(ui::selection::Entry);
        DispatchMenuChoice(session, menu, entry);
      }
    }
    if (ConfirmExit(session)) return;
  }
}

}  // namespace rk570::shell
