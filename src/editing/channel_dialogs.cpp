#include "editing/channel_dialogs.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "data/frequency_text.h"
#include "data/number_text.h"
#include "editing/commands.h"
#include "ui/dialog_helpers.h"
#include "ui/focus_ring.h"
#include "ui/window.h"

namespace rk570::editing {

namespace {

using ui::i16;

// Both channel dialogs: two buttons, OK and Cancel.
constexpr i16 ButtonCount = 2;
constexpr i16 OkButton = 1;
constexpr i16 CancelButton = 2;
constexpr i16 KeepAsking = -1;  // an entry loop's answer while the dialog stays open

// Shows the entry's message box; false when the entry is not a channel.
bool CheckEntry(ui::Toolkit& ui, const std::string& fieldText, i16& channel) {
  const ChannelEntryCheck check = ReadChannelEntry(fieldText, channel);
  if (check == ChannelEntryCheck::Valid) return true;
  const char* message =
      check == ChannelEntryCheck::InvalidInput ? "Invalid Input|" : "Invalid Channel|";
  ui.ShowAlertBox(ui::print::Centred, message, {9, 50, 12, 69}, "Cancel", "", "");
  return false;
}

// The event loop of the go-to and copy dialogs: channel entry fields with the
// ring field 1 -> OK -> Cancel -> field 1. `accept` runs for OK (Enter while
// OK is highlighted, or a click) and gives the dialog's result, or KeepAsking
// to keep the dialog open. With two fields, Up and Down move between them once the
// focused entry is a valid channel.
i16 RunChannelEntryLoop(ui::Toolkit& ui, i16 fieldCount, const std::function<i16()>& accept) {
  ui::FocusRing focus{1, 0, ButtonCount};
  i16 result = KeepAsking;
  while (result == KeepAsking) {
    const ui::DialogEvent event = focus.Wait(ui, ui::field::Digits);
    switch (event.kind) {
      case ui::event::FieldClicked:
        focus.ClickField(event.field);
        break;
      case ui::event::Escape:
        result = InHandUnchanged;
        break;
      case ui::event::Enter:
        result = ui.QueryButtonState(OkButton) == ui::button::Highlighted ? accept()
                                                                          : i16{InHandUnchanged};
        break;
      case ui::event::ButtonClicked:
        // The clicked button takes the focus and the highlight; no field keeps it.
        focus.ClickButton(ui, event.button);
        focus.field = 0;
        ui.ChangeButtonState(event.button, ui::button::Highlighted);
        if (event.button == OkButton) {
          result = accept();
        } else if (event.button == CancelButton) {
          result = InHandUnchanged;
        }
        break;
      case ui::event::Up:
      case ui::event::Down:
        // The entry is refused before the focus may move to the other field.
        if (fieldCount == 2 && focus.field != 0) {
          i16 channel = 0;
          if (CheckEntry(ui, ui.EditFieldText(focus.field), channel)) {
            focus.field = focus.field == 1 ? 2 : 1;
          }
        }
        break;
      default:
        focus.Step(ui, event.kind);
        break;
    }
  }
  return result;
}

// The values in hand refused: the box, and the row the editor is to focus
// (0 when nothing is refused). Both frequencies are looked at before the tones.
i16 RefusalOfValuesInHand(const ChannelInHand& inHand, std::int16_t band, ui::Toolkit& ui) {
  const struct {
    i16 row;
    const std::string& frequencyText;
    bool toneChosen;
  } rows[] = {
      {RxFrequencyRow, inHand.RxFrequencyText, false},
      {TxFrequencyRow, inHand.TxFrequencyText, false},
      {RxToneRow, inHand.RxFrequencyText, inHand.RxToneKind > data::NoTone},
      {TxToneRow, inHand.TxFrequencyText, inHand.TxToneKind > data::NoTone},
  };
  for (const auto& r : rows) {
    if (RefuseChannelRow(ui, r.row, r.frequencyText, r.toneChosen, band)) return r.row;
  }
  return 0;
}

// Both entries are valid channels: copy. The result as CopyChannelDialog's.
i16 CopyEntries(Session& session, i16 source, i16 destination, const ChannelInHand& inHand,
                i16& focusField) {
  data::ProgramState& state = session.state;
  if (source == state.CurrentChannel) {
    const i16 refusedRow = RefusalOfValuesInHand(inHand, state.Data.Band, session.ui);
    if (refusedRow != 0) {
      focusField = refusedRow;
      return InHandRefused;
    }
    data::ChannelEntry& target = state.Data.Channel(destination);
    target.RxFrequency = data::ParseFrequencyText(inHand.RxFrequencyText);
    target.TxFrequency = data::ParseFrequencyText(inHand.TxFrequencyText);
    target.RxToneIndex = inHand.RxToneIndex;
    target.TxToneIndex = inHand.TxToneIndex;
    target.RxToneKind = inHand.RxToneKind;
    target.TxToneKind = inHand.TxToneKind;
    target.HighPower = inHand.HighPower;
  } else {
    state.Data.Channel(destination) = state.Data.Channel(source);
  }
  return destination == state.CurrentChannel ? InHandChanged : InHandUnchanged;
}

}  // namespace

ChannelEntryCheck ReadChannelEntry(std::string_view fieldText, std::int16_t& channel) {
  const std::string_view entry = ui::TrimBlanks(fieldText);
  if (entry.empty()) return ChannelEntryCheck::InvalidInput;
  // The number is the entry's leading decimal part, as for frequencies: a
  // blank between digits ends it, so "1 6" reads as 1.
  const double rounded = std::trunc(data::ParseFrequencyText(entry) + 0.5);
  if (!(rounded >= 1.0 && rounded <= data::ChannelCount)) return ChannelEntryCheck::InvalidChannel;
  channel = static_cast<std::int16_t>(rounded);
  return ChannelEntryCheck::Valid;
}

bool RefuseChannelRow(ui::Toolkit& ui, i16 row, std::string_view frequencyText, bool toneChosen,
                      std::int16_t band) {
  // Row 0 is the editor's "no row focused": nothing there to refuse.
  if (row < RxFrequencyRow || row > TxToneRow) return false;
  const bool rx = row == RxFrequencyRow || row == RxToneRow;
  const std::string side = rx ? "RX" : "TX";
  const i16 top = static_cast<i16>(7 + row);  // the box sits lower for each row
  if (row == RxFrequencyRow || row == TxFrequencyRow) {
    if (data::FrequencyTextOutOfBand(frequencyText, band) != 1) return false;
    const std::string range = data::LimitsOfBand(band).RangeText;
    ui.ShowAlertBox(ui::print::Centred, side + " frequency is out of range " + range + " MHz",
                    {top, 31, static_cast<i16>(top + 3), 77}, "OK", "", "");
    return true;
  }
  if (!(toneChosen && data::ParseFrequencyText(frequencyText) == 0.0)) return false;
  ui.ShowAlertBox(ui::print::Centred,
                  "You cannot select " + side + " tone|while " + side + " frequency equals zero|",
                  {top, 31, static_cast<i16>(top + 4), 68}, "OK", "", "");
  return true;
}

ui::i16 ConfirmAndClearAll(Session& session) {
  data::ProgramState& state = session.state;
  if (session.ui.ShowAlertBox(ui::print::Centred,
                              "Do you really want to erase data of all channels ?|",
                              {8, 13, 11, 67}, "OK", "Cancel", "") != 1) {
    return InHandUnchanged;
  }
  const ui::Window erasing =
      ui::ShowStatusBox(session.ui, "....Erasing data....", "Please Wait", "");
  data::ClearAllChannels(state.Data, state.CurrentChannel);
  return InHandChanged;
}

ui::i16 ConfirmAndClearChannel(Session& session) {
  data::ProgramState& state = session.state;
  const std::string question = "Do you really want to erase data of CHANNEL" +
                               data::NumberText(state.CurrentChannel) + " ?|";
  if (session.ui.ShowAlertBox(ui::print::Centred, question, {8, 15, 11, 65}, "OK", "Cancel", "") !=
      1)
    return InHandUnchanged;
  data::ClearChannel(state.Data, state.CurrentChannel);
  return InHandChanged;
}

ui::i16 GoToChannelDialog(Session& session) {
  ui::Toolkit& ui = session.ui;
  const ui::Window window(ui, {8, 22, 12, 58});
  ui.DrawWindowRule(4);
  ui.MoveWindowCursor(2, 4);
  ui.PrintInWindow(ui::print::LeftWrap, "Go to channel [1..16]");
  ui.DrawBoxInWindow({1, 30, 3, 34});
  ui.AddEditField(1, "   ", 2, 31, 0, 0, 3, 3);
  ui.AddButton(OkButton, ui::button::Highlighted, "OK", 5, 10, 0, 0, 1);
  ui.AddButton(CancelButton, ui::button::Normal, "Cancel", 5, 21, 0, 0, 1);

  return RunChannelEntryLoop(ui, 1, [&]() -> i16 {
    i16 channel = 0;
    if (!CheckEntry(ui, ui.EditFieldText(1), channel)) return KeepAsking;
    session.state.CurrentChannel = channel;
    return InHandChanged;
  });
}

ui::i16 CopyChannelDialog(Session& session, const ChannelInHand& inHand, ui::i16& focusField) {
  ui::Toolkit& ui = session.ui;
  const ui::Window window(ui, {8, 18, 15, 58});
  ui.DrawWindowRule(7);
  ui.MoveWindowCursor(2, 4);
  ui.PrintInWindow(ui::print::LeftWrap, "Copy from CHANNEL  [1..16]");
  ui.MoveWindowCursor(5, 4);
  ui.PrintInWindow(ui::print::LeftWrap, "     to   CHANNEL  [1..16]");
  ui.DrawBoxInWindow({1, 34, 3, 38});
  ui.DrawBoxInWindow({4, 34, 6, 38});
  ui.AddEditField(1, " ", 2, 35, 0, 0, 3, 3);
  ui.AddEditField(2, " ", 5, 35, 0, 0, 3, 3);
  ui.AddButton(OkButton, ui::button::Highlighted, "OK", 8, 10, 0, 0, 1);
  ui.AddButton(CancelButton, ui::button::Normal, "Cancel", 8, 21, 0, 0, 1);

  // focusField is the editor's row, set only on a refusal of the values in hand.
  return RunChannelEntryLoop(ui, 2, [&]() -> i16 {
    i16 source = 0;
    i16 destination = 0;
    if (!CheckEntry(ui, ui.EditFieldText(1), source)) return KeepAsking;
    if (!CheckEntry(ui, ui.EditFieldText(2), destination)) return KeepAsking;
    return CopyEntries(session, source, destination, inHand, focusField);
  });
}

void CopyCurrentChannel(Session& session) {
  const data::ChannelEntry& current = session.state.Data.Channel(session.state.CurrentChannel);
  ChannelInHand inHand;
  inHand.RxToneKind = current.RxToneKind;
  inHand.TxToneKind = current.TxToneKind;
  // The stored values as NumberText, sign blank included; the copy reads
  // them back past that blank.
  inHand.RxFrequencyText = data::NumberText(current.RxFrequency);
  inHand.TxFrequencyText = data::NumberText(current.TxFrequency);
  inHand.RxToneIndex = current.RxToneIndex;
  inHand.TxToneIndex = current.TxToneIndex;
  inHand.HighPower = current.HighPower;
  // The main screen has no rows to focus.
  ui::i16 unusedFocusField = 0;
  CopyChannelDialog(session, inHand, unusedFocusField);
}

}  // namespace rk570::editing
