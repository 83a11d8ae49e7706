#pragma once
// The menu bar, the main command loop and leaving the program.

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
