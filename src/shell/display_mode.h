#pragma once
// The display mode in force: the main screen in its colours with the menu bar
// rebuilt for them, and the start-up box that asks which display the program
// runs on.

#include "session.h"

namespace rk570::shell {

// The main screen's background: blue in colour, black in monochrome.
ui::i16 MainScreenBackground(ui::i16 displayMode);

// Sets the mode and draws the main screen and the menu bar in its colours.
void ApplyDisplayMode(Session& session, ui::i16 mode);
// The cleared main screen in the mode's background.
void PrepareScreen(Session& session);
// The display box; a changed choice is applied and written to DISPLAY.CFG.
void AskDisplayMode(Session& session);

// The box's text: name, version, maker's notice, an empty line, the question.
extern const char* const DisplayBoxText;

}  // namespace rk570::shell
