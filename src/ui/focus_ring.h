#pragma once
// Where the focus is in a dialog of edit fields and push buttons 1..n, and
// how Tab, Shift-Tab and clicks move it. The ring only moves the focus and the
// buttons' highlight; what a dialog refuses (an entry that may not be left)
// it checks in its own handlers before it moves the ring.

#include "ui/toolkit.h"

namespace rk570::ui {

struct FocusRing final {
  i16 field = 1;    // the field with the focus, or the one left for a button
  i16 button = 0;   // the button with the focus; 0 while a field has it
  i16 buttons = 0;  // the dialog's buttons, 1..buttons

  bool OnButton() const { return button != 0; }

  // Tab: a field -> button 1 -> ... -> the last button -> field 1 with
  // button 1, the default, highlighted. The highlight is taken from
  // whichever button had it first, so the ring never shows two.
  void Next(Toolkit& ui);
  // Shift-Tab: button k -> button k - 1, button 1 -> field 1 (button 1 stays
  // highlighted); nothing while a field has the focus.
  void Previous(Toolkit& ui);
  // Tab or Shift-Tab for those events; false for any other event.
  bool Step(Toolkit& ui, i16 eventKind);
  // A click on a field: the field takes the focus.
  void ClickField(i16 clicked) {
    field = clicked;
    button = 0;
  }
  // A click on a button: the highlight is taken from whichever had it and
  // the button has the focus.
  void ClickButton(Toolkit& ui, i16 clicked);
  // Waits for the dialog's next event with the focus where it is; `fieldKind`
  // and `pointPos` apply while a field has the focus.
  DialogEvent Wait(Toolkit& ui, i16 fieldKind, i16 pointPos = 0) const;
};

}  // namespace rk570::ui
