/*
 * Switches the full-screen program between its colour and monochrome looks. The mode is kept in
 * the session state, and both the menu colours and the screen background are derived from it, so
 * it is stored before either is drawn. The start-up box goes through the same switch and then
 * saves the choice.
 */
#include "shell/display_mode.h"

#include "shell/display_config.h"
#include "shell/main_menu.h"
#include "shell/version.h"

namespace rk570::shell {

const char* const DisplayBoxText =
    "RK570U/V|"
    "Version  " RK570_VERSION_TEXT
    "|"
    "Programming software for RK570 radios"
    "||"
    "Running this software on|";

ui::i16 MainScreenBackground(ui::i16 displayMode) {
  return displayMode != data::Monochrome ? ui::i16{ui::Blue} : ui::i16{ui::Black};
}

void PrepareScreen(Session& session) {
  auto& ui = session.ui;
  ui.HideMouseCursor();
  ui.ClearScreen(ui::White, MainScreenBackground(session.state.DisplayMode));
  ui.ShowMouseCursor();
}

void ApplyDisplayMode(Session& session, ui::i16 mode) {
  session.state.DisplayMode =
      mode != data::Monochrome ? ui::i16{data::Colour} : ui::i16{data::Monochrome};
  session.ui.HideMouseCursor();
  BuildMenuBar(session);
  PrepareScreen(session);
  session.ui.DrawMenuBar();
  session.ui.ShowMouseCursor();
}

void AskDisplayMode(Session& session) {
  const bool colour = session.state.DisplayMode != data::Monochrome;
  // The first button names the mode in force, so only the second changes anything; after any other
  // answer the screen and DISPLAY.CFG stay untouched.
  const ui::i16 answer =
      session.ui.ShowAlertBox(ui::print::Centred, DisplayBoxText, {8, 10, 15, 70},
                              colour ? "Color" : "Monochrome", colour ? "Monochrome" : "Color", "");
  if (answer != 2) return;
  ApplyDisplayMode(session, colour ? ui::i16{data::Monochrome} : ui::i16{data::Colour});
  WriteDisplayConfig(session);
}

}  // namespace rk570::shell
