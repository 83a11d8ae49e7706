// The common data editor: the time-out time, stepped with "+" and "-".
#include "data/time_out.h"
#include "editing/commands.h"
#include "editing/editor_rows.h"
#include "ui/dialog_helpers.h"
#include "ui/focus_ring.h"
#include "ui/window.h"

namespace rk570::editing {

namespace {

using ui::i16;

constexpr i16 OkButton = 1;
constexpr i16 CancelButton = 2;
constexpr i16 HelpButton = 3;
constexpr i16 ButtonCount = 3;

// Edits the time-out time in a working copy, so leaving by Cancel or Escape needs no undo: only
// Store writes the value back to the session. Three buttons and one row share the focus ring.
class CommonDataDialog final {
 public:
  explicit CommonDataDialog(Session& session)
      : session_(session), ui_(session.ui), workingCopy_(session.state.Data.Common.TimeOutTime) {}

  void Run() {
    const ui::Window window(ui_, {6, 3, 10, 42});
    ui_.DrawWindowRule(4);
    ui_.MoveWindowCursor(0, 18);
    ui_.PrintInWindow(ui::print::LeftCut, "COMMON DATA");
    ui_.MoveWindowCursor(2, 6);
    ui_.PrintInWindow(ui::print::LeftCut, "Time Out Time   [+/-]  :");
    // The field only carries the focus; the value is drawn over it.
    ui_.AddEditField(1, " ", 2, 32, 0, 0, 5, 5);
    ui_.AddButton(OkButton, ui::button::Highlighted, "OK", 5, 4, 0, 0, 1);
    ui_.AddButton(CancelButton, ui::button::Normal, "Cancel", 5, 14, 0, 0, 1);
    ui_.AddButton(HelpButton, ui::button::Normal, "Help", 5, 28, 0, 0, 1);
    Draw(ReversedColours);

    // An event handler ends the dialog by setting done_; the loop sees it before waiting for
    // another event.
    while (!done_) {
      HandleEvent(focus_.Wait(ui_, ui::field::Selector));
    }
  }

 private:
  // The label is chosen by focus_.field, so a call that is to unmark the row has to come before
  // the field number changes.
  void Draw(i16 style) {
    DrawFieldLabel(ui_, style, CommonDataLabels, focus_.field);
    DrawValueField(ui_, style, TimeOutValue, 2, 32, 3, 0, workingCopy_);
  }

  void Store() {
    session_.state.Data.Common.TimeOutTime = workingCopy_;
    done_ = true;
  }

  void Help() {
    // Enter has taken the highlight off the button by now, so it is put back before the help text
    // is shown.
    ui_.ChangeButtonState(HelpButton, ui::button::Highlighted);
    session_.state.HelpTopic = data::CommonDataTopic;
    ShowHelp(session_);
  }

  void HandleEvent(const ui::DialogEvent& event) {
    switch (event.kind) {
      case ui::event::Plus:
      case ui::event::Minus:
        // The value steps only while the row has the focus; with a button focused, both keys do
        // nothing.
        if (focus_.button == 0) {
          workingCopy_ = data::StepTimeOut(workingCopy_, event.kind == ui::event::Plus
                                                             ? data::TimeOutStepKey::Up
                                                             : data::TimeOutStepKey::Down);
          Draw(ReversedColours);
        }
        break;
      case ui::event::FieldClicked:
        focus_.ClickField(event.field);
        Draw(ReversedColours);
        break;
      case ui::event::Enter: {
        // OK stores and leaves, Cancel just leaves, and the dialog stays open after Help.
        const i16 chosen = ui::TakeHighlightedButton(ui_, ButtonCount);
        if (chosen == OkButton) {
          Store();
        } else if (chosen == CancelButton) {
          done_ = true;
        } else {
          Help();
        }
        break;
      }
      case ui::event::ButtonClicked:
        focus_.ClickButton(ui_, event.button);
        if (focus_.button == OkButton) {
          Store();
        } else if (focus_.button == CancelButton) {
          done_ = true;
        } else if (focus_.button == HelpButton) {
          // The row is unmarked while focus_.field still names it; only then is the field cleared,
          // leaving the focus on the button.
          Draw(NormalColours);
          focus_.field = 0;
          Help();
        }
        break;
      case ui::event::Tab:
        // Unmarks the row before Next moves the focus. The row is marked again only if the ring
        // has come back to it.
        Draw(NormalColours);
        focus_.Next(ui_);
        if (focus_.button == 0) Draw(ReversedColours);
        break;
      case ui::event::ShiftTab:
        focus_.Previous(ui_);
        if (focus_.button == 0) Draw(ReversedColours);
        break;
      case ui::event::Escape:
        done_ = true;
        break;
      default:
        break;
    }
  }

  Session& session_;
  ui::Toolkit& ui_;
  // Taken from the session when the dialog is built, and changed by the step keys alone.
  double workingCopy_;
  ui::FocusRing focus_{1, 0, ButtonCount};
  bool done_ = false;
};

}  // namespace

// The dialog object lasts for this one call, so each opening starts from the stored value.
void EditCommonData(Session& session) { CommonDataDialog(session).Run(); }

}  // namespace rk570::editing
