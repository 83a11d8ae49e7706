/*
 * Runs a full-window editor for one channel at a time, with four rows and eight buttons driven by
 * an event loop. Typed frequencies live in the toolkit's edit fields and tone choices in the state
 * struct, so editing a row alone changes no stored channel. RedisplayChannel loads CurrentChannel
 * onto the screen, and CommitChannel writes the screen into EditChannel, which is noted before an
 * action can change CurrentChannel. ValidateAllFields has to run before a commit, since it also
 * decides whether the channel is committed empty. A move to another channel commits the old one
 * first and only then redisplays.
 */
#include "editing/channel_editor.h"

#include <string>

#include "data/frequency_text.h"
#include "data/number_text.h"
#include "data/tone_tables.h"
#include "editing/channel_dialogs.h"
#include "editing/editor_rows.h"
#include "ui/dialog_helpers.h"
#include "ui/window.h"

namespace rk570::editing {

namespace {

using ui::i16;

// The same constant sizes the focus ring in ChannelEditorState, so the button table and the ring
// stay in step.
constexpr i16 ButtonCount = EditorButtonCount;

// Buttons.
constexpr i16 OkButton = 1;
constexpr i16 CancelButton = 2;
constexpr i16 HelpButton = 3;
constexpr i16 ClearButton = 4;
constexpr i16 GotoButton = 5;
constexpr i16 PreviousButton = 6;
constexpr i16 NextButton = 7;
constexpr i16 CopyButton = 8;

// The fields are the channel's rows as RefuseChannelRow numbers them; field
// f sits on interior row f + 2.
constexpr i16 RxFrequencyField = RxFrequencyRow;
constexpr i16 RxToneField = RxToneRow;
constexpr i16 TxFrequencyField = TxFrequencyRow;
constexpr i16 TxToneField = TxToneRow;

// Tones are drawn from column 33, one to the left of the edit field that lies under them at column
// 34.
constexpr i16 ValueColumn = 33;
constexpr i16 FieldColumn = 34;
constexpr i16 ToneWidth = 5;
constexpr i16 FrequencyLength = 8;
constexpr i16 ToneFieldLength = 3;

// Field 1 gives row 3 and field 4 gives row 6. Labels, edit fields and redraws all go through
// this.
constexpr i16 RowOf(i16 field) { return static_cast<i16>(field + 2); }
constexpr bool IsFrequencyRow(i16 field) {
  return field == RxFrequencyField || field == TxFrequencyField;
}
constexpr bool IsToneRow(i16 field) { return field == RxToneField || field == TxToneField; }

struct ButtonPlace {
  const char* caption;
  i16 row;
  i16 column;
};
// Indexed by button number minus one, so the order has to follow the button constants: CopyButton
// is 8 and its place is entry 7.
constexpr ButtonPlace Buttons[ButtonCount] = {
    {"OK", 9, 5},
    {"Cancel", 9, 15},
    {"Help", 9, 29},
    {"Clear", 9, 41},
    {"Home: Goto Ch.", 9, 54},
    {"Page Up: Previous Ch.", 10, 5},
    {"Page Down: Next Ch.", 10, 33},
    {"End: Copy", 10, 59},
};

// One run of the editor. It works directly on the session's stored channels and keeps no backup of
// them, so what an action has committed, copied or cleared stays in place however the editor is
// left.
class ChannelEditor final {
 public:
  explicit ChannelEditor(Session& session)
      : session_(session), ui_(session.ui), state_(session.state) {}

  // OpenWindow comes first because it also brings CurrentChannel into range before
  // RedisplayChannel reads that channel. The loop ends only through LeaveEditor, which OK sets
  // after a commit, and Cancel and Escape set without one.
  void Run() {
    OpenWindow();
    s_.PendingShortcutButton = 0;
    s_.LeaveEditor = false;
    RedisplayChannel();
    ShowFocus();
    while (!s_.LeaveEditor) {
      HandleEvent(WaitForEvent());
    }
    window_.Close();
  }

 private:
  data::ChannelEntry& Channel(i16 number) { return state_.Data.Channel(number); }

  void OpenWindow() {
    // A channel number from elsewhere that is out of range opens channel 1.
    if (state_.CurrentChannel < 1 || state_.CurrentChannel > data::ChannelCount) {
      state_.CurrentChannel = 1;
    }
    window_ = ui::Window(ui_, {5, 3, 14, 76});
    ui_.MoveWindowCursor(0, 31);
    ui_.PrintInWindow(ui::print::LeftCut, "CHANNEL DATA");
    ui_.MoveWindowCursor(1, 3);
    ui_.PrintInWindow(ui::print::LeftCut, "CHANNEL");
    const char* labels[] = {"RX Frequency                :", "RX Tone            [+/-]    :",
                            "TX Frequency                :", "TX Tone            [+/-]    :"};
    for (i16 field = RxFrequencyField; field <= TxToneField; ++field) {
      ui_.MoveWindowCursor(RowOf(field), 3);
      ui_.PrintInWindow(ui::print::LeftCut, labels[field - 1]);
    }
    ui_.DrawWindowRule(8);
    for (i16 id = 1; id <= ButtonCount; ++id) {
      const ButtonPlace& place = Buttons[id - 1];
      ui_.AddButton(id, id == OkButton ? ui::button::Highlighted : ui::button::Normal,
                    place.caption, place.row, place.column, 0, 0, 1);
    }
  }

  // --- The channel on screen ---

  void RedisplayChannel() {
    // Wipes 20 cells from column 33 on each row and drops the old edit fields, whose numbers are
    // used again below.
    for (i16 field = RxFrequencyField; field <= TxToneField; ++field) {
      ui_.MoveWindowCursor(RowOf(field), ValueColumn);
      ui_.PrintInWindow(ui::print::LeftCut, std::string(20, ' '));
      ui_.RemoveEditField(field);
    }
    const data::ChannelEntry& channel = Channel(state_.CurrentChannel);
    const std::string rxText = data::FormatFrequency(channel.RxFrequency);
    // Only the tone indexes are loaded. The tone kinds are worked out again from them when the
    // values are committed or copied.
    s_.RxTonePosition = channel.RxToneIndex;
    // AutoFillTransmit later tests this value, not the text in the transmit field.
    s_.LoadedTxFrequency = channel.TxFrequency;
    const std::string txText = data::FormatFrequency(channel.TxFrequency);
    s_.TxTonePosition = channel.TxToneIndex;

    AddFrequencyField(RxFrequencyField, rxText);
    ui_.AddEditField(RxToneField, " ", RowOf(RxToneField), FieldColumn, 0, 0, ToneFieldLength,
                     ToneFieldLength);
    AddFrequencyField(TxFrequencyField, txText);
    ui_.AddEditField(TxToneField, " ", RowOf(TxToneField), FieldColumn, 0, 0, ToneFieldLength,
                     ToneFieldLength);

    // Three blanks after the number so that "CHANNEL 9" erases the 6 of "CHANNEL 16".
    ui_.MoveWindowCursor(1, 10);
    ui_.PrintInWindow(ui::print::LeftCut, data::NumberText(state_.CurrentChannel) + "   ");
    DrawTone(RxToneField, NormalColours);
    DrawTone(TxToneField, NormalColours);
    // The focus returns to the first row, but no row is drawn as marked here; the callers follow
    // up with ShowFocus.
    s_.Focus.button = 0;
    s_.Focus.field = RxFrequencyField;
  }

  void AddFrequencyField(i16 field, const std::string& text) {
    ui_.AddEditField(field, text, RowOf(field), FieldColumn, 0, 0, FrequencyLength,
                     FrequencyLength);
  }

  // Gives a reference, so StepTone changes the selector in place. Any field other than the receive
  // tone yields the transmit position, so a caller must know that it has a tone row.
  i16& TonePosition(i16 field) {
    return field == RxToneField ? s_.RxTonePosition : s_.TxTonePosition;
  }

  void DrawTone(i16 field, i16 colours) {
    DrawValueField(ui_, colours, ToneValue, RowOf(field), ValueColumn, ToneWidth,
                   TonePosition(field), 0.0);
  }

  std::string FieldText(i16 field) const { return ui_.EditFieldText(field); }

  // --- Focus ---

  void DrawFocus(i16 colours) {
    const i16 field = s_.Focus.field;
    DrawFieldLabel(ui_, colours, ChannelEditorLabels, field);
    if (IsFrequencyRow(field)) {
      ui_.MoveWindowCursor(RowOf(field), FieldColumn);
      UseHighlightColours(ui_, colours);
      ui_.PrintInWindow(ui::print::LeftCutStay, FieldText(field));
      // Puts the normal colours back, so that later printing does not come out highlighted.
      UseHighlightColours(ui_, NormalColours);
    } else if (IsToneRow(field)) {
      DrawTone(field, colours);
    }
  }
  void ShowFocus() { DrawFocus(ReversedColours); }
  void HideFocus() { DrawFocus(NormalColours); }

  bool ButtonHasFocus() const { return s_.Focus.OnButton(); }

  // --- Events ---

  ui::DialogEvent WaitForEvent() {
    if (IsFrequencyRow(s_.Focus.field)) return s_.Focus.Wait(ui_, ui::field::FixedPoint, 4);
    return s_.Focus.Wait(ui_, ui::field::Selector);
  }

  void HandleEvent(const ui::DialogEvent& event) {
    switch (event.kind) {
      case ui::event::FieldClicked:
        // The row may still be marked after a button click took the focus.
        HideFocus();
        s_.Focus.ClickField(event.field);
        ShowFocus();
        break;
      case ui::event::Escape:
        s_.LeaveEditor = true;
        break;
      case ui::event::Enter: {
        // Noted before the action runs, because go-to, previous and next change CurrentChannel
        // before CommitChannel is called.
        s_.EditChannel = state_.CurrentChannel;
        const i16 b = ui::TakeHighlightedButton(ui_, ButtonCount);
        RunButtonAction(b);
        break;
      }
      case ui::event::ButtonClicked: {
        s_.EditChannel = state_.CurrentChannel;
        s_.Focus.ClickButton(ui_, event.button);
        RunButtonAction(event.button);
        break;
      }
      case ui::event::Tab:
        Tab();
        break;
      case ui::event::ShiftTab:
        // A button click may have left a row marked; the mark moves with the focus.
        if (ButtonHasFocus()) HideFocus();
        s_.Focus.Previous(ui_);
        if (!ButtonHasFocus()) ShowFocus();
        break;
      // The arrows move among rows only and, unlike Tab, do not validate the row being left. The
      // mark is removed and the automatic fill done while Focus.field still names the old row.
      // From row 1, Up wraps to row 4.
      case ui::event::Up:
        if (ButtonHasFocus()) break;
        HideFocus();
        AutoFillTransmit();
        s_.Focus.field =
            s_.Focus.field <= RxFrequencyField ? TxToneField : static_cast<i16>(s_.Focus.field - 1);
        ShowFocus();
        break;
      // The mirror of Up: row 4 wraps to row 1, and a field number below 1 also lands on row 1.
      case ui::event::Down:
        if (ButtonHasFocus()) break;
        HideFocus();
        AutoFillTransmit();
        s_.Focus.field = s_.Focus.field >= TxToneField || s_.Focus.field < RxFrequencyField
                             ? RxFrequencyField
                             : static_cast<i16>(s_.Focus.field + 1);
        ShowFocus();
        break;
      case ui::event::Home:
        ShortcutKey(GotoButton);
        break;
      case ui::event::End:
        ShortcutKey(CopyButton);
        break;
      case ui::event::PageUp:
        ShortcutKey(PreviousButton);
        break;
      case ui::event::PageDown:
        ShortcutKey(NextButton);
        break;
      case ui::event::Plus:
        StepTone(data::StepKey::Plus);
        break;
      case ui::event::Minus:
        StepTone(data::StepKey::Minus);
        break;
      default:
        break;
    }
  }

  void Tab() {
    const bool rowHadFocus = !ButtonHasFocus();
    // A refused row keeps both the focus and its mark, since the return comes before either is
    // changed.
    if (rowHadFocus && ValidateField(s_.Focus.field)) return;
    HideFocus();
    // After a shortcut key, Tab continues the ring from that key's button.
    const i16 pending = s_.PendingShortcutButton;
    // After End the pending button is 8: Tab from a row starts the ring at 7, Tab from a button
    // starts it at 8, and Next steps on from there.
    if (pending != 0) s_.Focus.button = rowHadFocus ? static_cast<i16>(pending - 1) : pending;
    s_.Focus.Next(ui_);
    if (pending != 0) {
      s_.PendingShortcutButton = 0;
      s_.Focus.field = 0;
    }
    if (!ButtonHasFocus()) ShowFocus();
  }

  // Runs the button's action as if it had been pressed. The button that was highlighted before is
  // ignored here, because the key itself names the action.
  void ShortcutKey(i16 b) {
    s_.EditChannel = state_.CurrentChannel;
    ui::TakeHighlightedButton(ui_, ButtonCount);
    s_.PendingShortcutButton = b;
    RunButtonAction(b);
  }

  void StepTone(data::StepKey key) {
    if (ButtonHasFocus() || !IsToneRow(s_.Focus.field)) return;
    i16& position = TonePosition(s_.Focus.field);
    // Changes only the position on screen; the stored channel keeps its tone until a commit.
    position = data::StepWithWrap(key, position, data::CtcssToneCount, 0, 1);
    DrawTone(s_.Focus.field, ReversedColours);
  }

  // --- Button actions ---

  void RunButtonAction(i16 b) {
    if (b < OkButton || b > ButtonCount) return;  // none was highlighted
    // The button used last stays the highlighted one.
    if (b != CancelButton) ui_.ChangeButtonState(b, ui::button::Highlighted);
    switch (b) {
      case OkButton:
        // When a row is refused the editor stays open, with the focus on that row.
        if (ValidateAllFields()) {
          CommitChannel();
          s_.LeaveEditor = true;
        }
        break;
      case CancelButton:
        s_.LeaveEditor = true;
        break;
      case HelpButton:
        state_.HelpTopic = data::ChannelEditorTopic;
        ShowHelp(session_);
        break;
      case ClearButton:
        HideFocus();
        // The stored channel is already cleared when InHandChanged comes back, so the screen only
        // has to be loaded again. If the question is declined, the values on screen stay as they
        // were.
        if (ConfirmAndClearChannel(session_) == InHandChanged) RedisplayChannel();
        s_.Focus.button = 0;
        s_.Focus.field = RxFrequencyField;
        ShowFocus();
        break;
      case GotoButton:
        s_.Focus.button = 0;
        // The dialog opens only once the screen is valid, and it has already changed
        // CurrentChannel when it returns. The commit must precede the redisplay, which discards
        // the old channel's fields.
        if (ValidateAllFields() && GoToChannelDialog(session_) == InHandChanged) {
          CommitChannel();
          RedisplayChannel();
        }
        ShowFocus();
        break;
      case PreviousButton:
      case NextButton:
        s_.Focus.button = 0;
        if (ValidateAllFields()) {
          // With channel 5 on screen, Page Up makes CurrentChannel 4, the commit still writes the
          // screen into channel 5 through EditChannel, and the redisplay then loads channel 4.
          state_.CurrentChannel = b == PreviousButton ? PreviousChannel() : NextChannel();
          CommitChannel();
          RedisplayChannel();
        }
        ShowFocus();
        break;
      case CopyButton:
        s_.Focus.button = 0;
        HideFocus();
        // Nothing is validated or committed here: the dialog checks the values on screen itself
        // when the source is this channel. Focus.field is passed by reference, so a refusal moves
        // the focus to the refused row. The screen is reloaded only when the copy landed on this
        // channel.
        if (CopyChannelDialog(session_, ValuesOnScreen(), s_.Focus.field) == InHandChanged) {
          RedisplayChannel();
        }
        ShowFocus();
        break;
      default:
        break;
    }
  }

  // Wraps from channel 1 to the last channel; NextChannel wraps the other way.
  i16 PreviousChannel() const {
    return state_.CurrentChannel <= 1 ? data::ChannelCount
                                      : static_cast<i16>(state_.CurrentChannel - 1);
  }
  i16 NextChannel() const {
    return state_.CurrentChannel >= data::ChannelCount
               ? i16{1}
               : static_cast<i16>(state_.CurrentChannel + 1);
  }

  ChannelInHand ValuesOnScreen() const {
    ChannelInHand inHand;
    inHand.RxToneKind = data::ToneKindForIndex(s_.RxTonePosition);
    inHand.TxToneKind = data::ToneKindForIndex(s_.TxTonePosition);
    inHand.RxFrequencyText = FieldText(RxFrequencyField);
    inHand.TxFrequencyText = FieldText(TxFrequencyField);
    inHand.RxToneIndex = s_.RxTonePosition;
    inHand.TxToneIndex = s_.TxTonePosition;
    inHand.HighPower = 0;
    return inHand;
  }

  // --- Validation and commit ---

  // True when the row's value was refused (its box has been shown).
  bool ValidateField(i16 field) {
    const bool frequencyRow = IsFrequencyRow(field);
    const i16 frequencyField = frequencyRow ? field : static_cast<i16>(field - 1);
    const bool toneChosen = !frequencyRow && TonePosition(field) > 0;
    return RefuseChannelRow(ui_, field, FieldText(frequencyField), toneChosen, state_.Data.Band);
  }

  // True when nothing was refused. An empty receive frequency is not
  // validated at all: the channel is then committed empty.
  bool ValidateAllFields() {
    HideFocus();
    s_.EmptyCommit = false;
    if (!(data::ParseFrequencyText(FieldText(RxFrequencyField)) > 0.0)) {
      s_.EmptyCommit = true;
      return true;
    }
    // The receive frequency is above zero here, so the receive tone row cannot be refused. The
    // transmit tone row is refused when a tone is chosen and the transmit text is zero. The first
    // refused row ends the check and takes the focus.
    for (i16 field = RxFrequencyField; field <= TxToneField; ++field) {
      if (ValidateField(field)) {
        s_.Focus.field = field;
        ShowFocus();
        return false;
      }
    }
    s_.Focus.field = RxFrequencyField;
    return true;
  }

  // Writes the screen into EditChannel; the transmit power flag is never touched.
  void CommitChannel() {
    // EditChannel, not CurrentChannel, which may already name the channel to be shown next.
    data::ChannelEntry& channel = Channel(s_.EditChannel);
    if (s_.EmptyCommit) {
      channel.RxFrequency = 0.0;
      channel.TxFrequency = 0.0;
      channel.RxToneIndex = 0;
      channel.TxToneIndex = 0;
      channel.RxToneKind = data::NoTone;
      channel.TxToneKind = data::NoTone;
      // The flag holds for one commit only.
      s_.EmptyCommit = false;
      return;
    }
    channel.RxFrequency = data::ParseFrequencyText(FieldText(RxFrequencyField));
    channel.RxToneIndex = s_.RxTonePosition;
    channel.TxFrequency = data::ParseFrequencyText(FieldText(TxFrequencyField));
    channel.TxToneIndex = s_.TxTonePosition;
    // Derived from the index on each commit, so that kind and index agree in the stored channel.
    channel.RxToneKind = data::ToneKindForIndex(s_.RxTonePosition);
    channel.TxToneKind = data::ToneKindForIndex(s_.TxTonePosition);
  }

  // Leaving a receive row with Up or Down fills the transmit side when the
  // channel came without it.
  void AutoFillTransmit() {
    // With a stored transmit frequency of 0 and 145.5 typed as receive, leaving row 1 puts the
    // same text in the transmit field. LoadedTxFrequency becomes 145.5, so later moves do not
    // overwrite the transmit field.
    if (s_.Focus.field == RxFrequencyField && s_.LoadedTxFrequency < 1.0) {
      const std::string text = FieldText(RxFrequencyField);
      ui_.RemoveEditField(TxFrequencyField);
      AddFrequencyField(TxFrequencyField, text);
      s_.LoadedTxFrequency = data::ParseFrequencyText(text);
    } else if (s_.Focus.field == RxToneField && s_.TxTonePosition == 0) {
      s_.TxTonePosition = s_.RxTonePosition;
      DrawTone(TxToneField, NormalColours);
    }
  }

  Session& session_;
  ui::Toolkit& ui_;
  data::ProgramState& state_;
  // Holds no real window until OpenWindow assigns one.
  ui::Window window_;
  ChannelEditorState s_;
};

}  // namespace

void RunChannelEditor(Session& session) { ChannelEditor(session).Run(); }

}  // namespace rk570::editing
