/*
 * Asks for a file name in a small window and leaves the outcome to its caller. The dialog draws
 * the window, the name field and the buttons, then turns focus ring events into focus moves or
 * calls to `choose`, until that answers true or Escape is pressed. The typed text stays in the
 * edit field, so `choose` has to fetch it while the dialog is still running.
 */
#include "files/file_name_dialog.h"

#include "ui/dialog_helpers.h"
#include "ui/window.h"

namespace rk570::files {

namespace {

constexpr ui::i16 NameRow = 2;
constexpr ui::i16 NameColumn = 27;
constexpr ui::i16 NameLength = 12;
constexpr ui::i16 ButtonRow = 5;

void AddNameField(ui::Toolkit& ui) {
  ui.AddEditField(NameField, " ", NameRow, NameColumn, 0, 0, NameLength, NameLength);
}

}  // namespace

void RunFileNameDialog(Session& session, std::string_view heading,
                       const std::vector<FileNameButton>& buttons,
                       const ChooseFileNameButton& choose) {
  ui::Toolkit& ui = session.ui;
  const ui::Window window(ui, {8, 10, 12, 50});
  ui.DrawWindowRule(4);
  ui.MoveWindowCursor(0, 7);
  ui.PrintInWindow(ui::print::LeftWrap, heading);
  ui.MoveWindowCursor(2, 3);
  ui.PrintInWindow(ui::print::LeftWrap, "Enter the file name  :");
  session.state.FileName.assign(1, ' ');
  AddNameField(ui);
  const auto count = static_cast<ui::i16>(buttons.size());
  // Ids start at 1 and follow the order of `buttons`: the button at index 0 is id 1, the number
  // `choose` receives.
  for (ui::i16 id = 1; id <= count; ++id) {
    const FileNameButton& b = buttons[static_cast<std::size_t>(id - 1)];
    ui.AddButton(id, id == 1 ? ui::button::Highlighted : ui::button::Normal, b.caption, ButtonRow,
                 b.column, 0, 0, 1);
  }

  ui::FocusRing focus{NameField, 0, count};
  for (bool done = false; !done;) {
    const ui::DialogEvent event = focus.Wait(ui, ui::field::Text);
    switch (event.kind) {
      case ui::event::FieldClicked:
        focus.ClickField(NameField);
        break;
      case ui::event::Escape:
        done = true;
        break;
      case ui::event::Enter:
        done = choose(ui::TakeHighlightedButton(ui, count), focus);
        break;
      case ui::event::ButtonClicked:
        focus.ClickButton(ui, event.button);
        // The click moves the focus first, so a move made by `choose`, such as ResetNameField, has
        // the last word.
        done = choose(event.button, focus);
        break;
      default:
        focus.Step(ui, event.kind);
        break;
    }
  }
}

void ResetNameField(Session& session, ui::FocusRing& focus) {
  // The field is removed and added anew, which replaces the refused text with the initial blank.
  session.ui.RemoveEditField(NameField);
  session.state.FileName.assign(1, ' ');
  AddNameField(session.ui);
  session.ui.ChangeButtonState(1, ui::button::Highlighted);
  focus.ClickField(NameField);
}

}  // namespace rk570::files
