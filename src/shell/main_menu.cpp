/*
 * Builds the menu bar from one table of rows and runs the commands chosen from it. BuildMenuBar
 * defines each row with the toolkit, binds its key and then sets the band and port marks from the
 * session state. RunMainLoop waits for input, takes pending choices from the toolkit and hands
 * them to DispatchMenuChoice, which looks up the row and calls its function. A command gets only
 * the session, so it asks to leave by setting ExitRequested, which the loop settles with an alert
 * box.
 */
#include "shell/main_menu.h"

#include <string>
#include <vector>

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
i16 PortDefinedState(const data::DetectedPorts& ports, i16 port) {
  if (ports.None() || ports.Both()) return state::Enabled;
  return ports.Has(port) ? state::Enabled : state::Disabled;
}

// Checks `port` and sets the other one enabled when both exist, else disabled.
void CheckPort(ui::Toolkit& ui, const data::DetectedPorts& ports, i16 port) {
  const i16 other = port == port_entries::Com1 ? port_entries::Com2 : port_entries::Com1;
  ui.SetMenuEntryState(menus::Port, port, state::Checked);
  // This also takes the check mark off the other entry, so the two are never marked together.
  ui.SetMenuEntryState(menus::Port, other, ports.Both() ? state::Enabled : state::Disabled);
}

void ChoosePort(Session& session, i16 port) {
  const data::DetectedPorts& ports = session.state.Ports;
  // With no port found BuildMenuBar still checks one entry, so a choice can name a port that is
  // not there. It beeps, and SelectedPort and the marks stay as they were.
  if (!ports.Has(port)) {
    session.ui.Beep();
    return;
  }
  session.state.SelectedPort = port;
  CheckPort(session.ui, ports, port);
}

void ChooseBand(Session& session, i16 band) {
  session.state.Data.Band = band;
  ShowBandCheckMarks(session);
}

}  // namespace

void ShowBandCheckMarks(Session& session) {
  // Any band other than UHF is shown as VHF, so one of the two entries has the mark whatever the
  // data holds.
  const bool uhf = session.state.Data.Band == data::Uhf;
  session.ui.SetMenuEntryState(menus::FreqBand, uhf ? band_entries::Uhf : band_entries::Vhf,
                               state::Checked);
  session.ui.SetMenuEntryState(menus::FreqBand, uhf ? band_entries::Vhf : band_entries::Uhf,
                               state::Enabled);
}

MenuColourScheme MenuColoursOf(ui::i16 displayMode) {
  // The values fill the struct by position: in colour accessKey is 4 and selectedAccessKey 12,
  // while monochrome uses 15 for both.
  if (displayMode != data::Monochrome) return {0, 7, 4, 8, 15, 0, 12};
  return {0, 7, 15, 8, 7, 0, 15};
}

std::vector<MenuRow> MainMenuRows() {
  using ui::keys::None;
  namespace keys = ui::keys;
  using namespace file_entries;
  // The key named in a row's text is only shown; the shortcut field is what binds it, so the two
  // must be changed together. The run field is a plain function pointer, so the lambdas can
  // capture nothing and work through the session they are given.
  return {
      {menus::File, 0, "File", 1, None, nullptr},
      {menus::File, Load, "Load      F4", 1, keys::F4,
       [](Session& s) {
         // Loading may change the band in the data, so the marks are set again afterwards.
         files::LoadDataFile(s);
         ShowBandCheckMarks(s);
       }},
      {menus::File, Save, "Save      F2", 1, keys::F2, files::SaveDataFile},
      {menus::File, Delete, "Delete      ", 1, None, files::DeleteDataFile},
      {menus::File, Print, "Print     F5", 1, keys::F5, files::PrintProgrammingData},
      {menus::File, Separator, "-", 1, None, nullptr},
      {menus::File, Help, "Help      F1", 1, keys::F1,
       [](Session& s) {
         s.state.HelpTopic = data::MainMenuTopic;
         editing::ShowHelp(s);
       }},
      {menus::File, Exit, "Exit      Ctrl-X", 2, keys::CtrlX,
       [](Session& s) { s.state.ExitRequested = true; }},

      {menus::FreqBand, 0, "Freq.Band", 2, None, nullptr},
      {menus::FreqBand, band_entries::Uhf, " UHF   ", 2, None,
       [](Session& s) { ChooseBand(s, data::Uhf); }},
      {menus::FreqBand, band_entries::Vhf, " VHF   ", 2, None,
       [](Session& s) { ChooseBand(s, data::Vhf); }},

      {menus::Data, 0, "Data", 1, None, nullptr},
      {menus::Data, data_entries::Copy, "Copy           F10", 2, keys::F10,
       editing::CopyCurrentChannel},
      {menus::Data, data_entries::Clear, "Clear          F3", 1, keys::F3,
       [](Session& s) { editing::ConfirmAndClearAll(s); }},
      {menus::Data, data_entries::ChannelData, "Channel Data   F8", 2, keys::F8,
       [](Session& s) {
         // Starts the editor from channel 1, whichever channel was current before.
         s.state.CurrentChannel = 1;
         editing::RunChannelEditor(s);
       }},
      {menus::Data, data_entries::CommonData, "Common Data    F9", 3, keys::F9,
       editing::EditCommonData},

      {menus::Transfer, 0, "Transfer", 1, None, nullptr},
      {menus::Transfer, transfer_entries::Program, "Program      F6", 1, keys::F6,
       transfer::ProgramCommand},
      {menus::Transfer, transfer_entries::Read, "Read         F7", 1, keys::F7,
       [](Session& s) {
         transfer::ReadCommand(s);
         ShowBandCheckMarks(s);  // the band marks follow the band read, or the one in force
       }},

      {menus::Port, 0, "Port", 1, None, nullptr},
      {menus::Port, port_entries::Com1, " COM1   ", 5, None,
       [](Session& s) { ChoosePort(s, port_entries::Com1); }},
      {menus::Port, port_entries::Com2, " COM2   ", 5, None,
       [](Session& s) { ChoosePort(s, port_entries::Com2); }},

      {menus::MenuHint, 0, "    Alt= Menu ", 1, None, nullptr},
      {menus::Version, 0, "   RK570, V" + std::string(Version), 1, None, nullptr},
  };
}

void BuildMenuBar(Session& session) {
  auto& ui = session.ui;
  for (const MenuRow& row : MainMenuRows()) {
    ui.DefineMenuEntry(row.menu, row.entry, state::Enabled, row.text, row.accessLetter);
    if (row.shortcut != ui::keys::None) ui.BindShortcutKey(row.menu, row.entry, row.shortcut);
  }
  // The marks come after the table has been defined, because the loop above gives each row the
  // state Enabled.
  ShowBandCheckMarks(session);
  const data::DetectedPorts& ports = session.state.Ports;
  for (const i16 port : {port_entries::Com1, port_entries::Com2}) {
    ui.SetMenuEntryState(menus::Port, port, PortDefinedState(ports, port));
  }
  // Runs after the loop because it sets the final state of both entries: with COM1 selected and
  // only COM1 found, COM1 is checked and COM2 disabled. Any SelectedPort other than 1 counts as
  // COM2.
  CheckPort(ui, ports, session.state.SelectedPort == 1 ? port_entries::Com1 : port_entries::Com2);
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
  // The separator, the label titles and anything else run nothing.
  for (const MenuRow& row : MainMenuRows()) {
    // The search goes on after a match, but no menu and entry pair occurs twice in the table, so
    // one choice runs at most one command.
    if (row.menu == menu && row.entry == entry && row.run != nullptr) row.run(session);
  }
}

bool ConfirmExit(Session& session) {
  // Only the first button, OK, leaves; any other answer counts as staying.
  return session.ui.ShowAlertBox(ui::print::LeftCut, "   Do you really want to go back to DOS ?|",
                                 {8, 18, 11, 62}, "OK", "Cancel", "") == 1;
}

void RunMainLoop(Session& session) {
  auto& ui = session.ui;
  for (;;) {
    // Cleared on each round, or a declined exit box would come straight back without a chance to
    // choose anything else.
    session.state.ExitRequested = false;
    while (!session.state.ExitRequested) {
      ui.WaitForInput();  // block here: the idle program uses no CPU
      // Ctrl-C asks to leave as Ctrl-X does, as full-screen programs answer it.
      if (ui.PollMenuKey() == ui::keys::CtrlC) session.state.ExitRequested = true;
      // The menu and entry are read only once the state says a choice is pending. Choices are run
      // until none is left, so an Exit choice brings up its box only after this inner loop has
      // ended.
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
