#pragma once
// The display mode: its two colour schemes, DISPLAY.CFG, and the start-up box
// that asks which display the program runs on.

#include "session.h"

namespace rk570::shell {

// The menu colours of a display mode, in the order SetMenuColours takes them.
struct MenuColourScheme {
  ui::i16 normalFore, normalBack, accessKey, disabled, selectedFore, selectedBack,
      selectedAccessKey;
};
MenuColourScheme MenuColoursOf(ui::i16 displayMode);
// The main screen's background: blue in colour, black in monochrome.
ui::i16 MainScreenBackground(ui::i16 displayMode);

// The name DISPLAY.CFG has in the current directory, whatever its letter
// case; "" when there is none.
std::string FindDisplayConfig(Session& session);
// The mode a DISPLAY.CFG holds; anything that is not a 16-bit number is
// monochrome.
ui::i16 ParseDisplayConfig(const std::string& contents);

void ReadDisplayConfig(Session& session);
void WriteDisplayConfig(Session& session);
void ApplyDisplayMode(Session& session, ui::i16 mode);
void PrepareScreen(Session& session);
void AskDisplayMode(Session& session);

// The box's text: name, version, maker's notice, an empty line, the question.
extern const char* const DisplayBoxText;

}  // namespace rk570::shell
