/*
 * Moves a dialog's focus between its fields and buttons by updating the field and button numbers
 * along with the toolkit's highlight; Wait then hands those numbers to the toolkit, so a move
 * counts from the next wait.
 */
#include "ui/focus_ring.h"

#include "ui/dialog_helpers.h"

namespace rk570::ui {

void FocusRing::Next(Toolkit& ui) {
  // Searches the buttons because the highlight can be on button 1 while `button` is 0.
  TakeHighlightedButton(ui, buttons);
  if (button < buttons) {
    ++button;
    if (button == 1) field = 0;
    ui.ChangeButtonState(button, button::Highlighted);
  } else {
    ui.ChangeButtonState(1, button::Highlighted);
    field = 1;
    button = 0;
  }
}

void FocusRing::Previous(Toolkit& ui) {
  if (button == 0) return;
  if (button == 1) {
    field = 1;
    button = 0;
  } else if (button <= buttons) {
    ui.ChangeButtonState(button, button::Normal);
    --button;
    ui.ChangeButtonState(button, button::Highlighted);
  }
}

bool FocusRing::Step(Toolkit& ui, i16 eventKind) {
  if (eventKind == event::Tab) {
    Next(ui);
  } else if (eventKind == event::ShiftTab) {
    Previous(ui);
  } else {
    return false;
  }
  return true;
}

void FocusRing::ClickButton(Toolkit& ui, i16 clicked) {
  TakeHighlightedButton(ui, buttons);
  button = clicked;
}

DialogEvent FocusRing::Wait(Toolkit& ui, i16 fieldKind, i16 pointPos) const {
  // On a button, the caller's field kind and position are replaced by None and 0.
  return ui.WaitDialogEvent(button, field, OnButton() ? field::None : fieldKind,
                            OnButton() ? i16{0} : pointPos);
}

}  // namespace rk570::ui
