#pragma once
// The menu bar, the main command loop and leaving the program.

#include <string>
#include <vector>

#include "session.h"

namespace rk570::shell {

// The menu colours of a display mode, in the order SetMenuColours takes them.
struct MenuColourScheme {
  ui::i16 normalFore, normalBack, accessKey, disabled, selectedFore, selectedBack,
      selectedAccessKey;
};
MenuColourScheme MenuColoursOf(ui::i16 displayMode);

// The hooks through which the file and transfer commands reach the editing
// layer's help texts and channel editor.
CommandHooks MenuCommandHooks();

// One entry of the menu bar: where it is, its text (with the name of its
// shortcut key), the position of its access letter, the key that chooses it
// from anywhere, and the command it runs (none for titles and the separator).
struct MenuRow {
  ui::i16 menu = 0;
  ui::i16 entry = 0;  // 0: the menu's title
  std::string text;
  ui::i16 accessLetter = 1;
  ui::Key shortcut = ui::keys::None;
  void (*run)(Session&) = nullptr;
};

// The menu bar as one table, menus left to right and each title first: the
// bar, the shortcut keys and the dispatch are all made from it.
std::vector<MenuRow> MainMenuRows();

// Defines the whole menu bar, its shortcut keys and colours, and lays it out.
void BuildMenuBar(Session& session);
// Waits for menu choices and runs them until the user confirms leaving.
void RunMainLoop(Session& session);
void DispatchMenuChoice(Session& session, ui::i16 menu, ui::i16 entry);
// The check marks of the Freq.Band menu, from the band in the data.
void ShowBandCheckMarks(Session& session);
// The exit box; true when the user confirms.
bool ConfirmExit(Session& session);

}  // namespace rk570::shell
