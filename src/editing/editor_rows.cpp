#include "editing/editor_rows.h"

#include <string>
#include <string_view>

#include "data/number_text.h"
#include "data/tone_tables.h"

namespace rk570::editing {

namespace {

// Every editor window prints its rows black on light grey; the reversed form
// swaps the two for as long as one label or value is drawn.
constexpr ui::i16 DialogTextFore = 0;
constexpr ui::i16 DialogTextBack = 7;

struct LabelPlace {
  ui::i16 row;
  ui::i16 column;
  std::string_view text;
};

// Where the label of a row starts, and the words that change colour.
bool LabelOf(ui::i16 screen, ui::i16 field, LabelPlace& place) {
  if (screen == CommonDataLabels) {
    place = {2, 6, "Time Out Time"};
    return true;
  }
  if (screen != ChannelEditorLabels) return false;
  switch (field) {
    case 1:
      place = {3, 3, "RX Frequency"};
      return true;
    case 2:
      place = {4, 3, "RX Tone"};
      return true;
    case 3:
      place = {5, 3, "TX Frequency"};
      return true;
    case 4:
      place = {6, 3, "TX Tone"};
      return true;
    default:
      return false;
  }
}

// "OFF", or the number between two blanks, cut so that a value below one
// (which has no digit before its point) keeps one position less.
std::string TimeOutText(ui::i16 width, double value) {
  if (value == 0.0) return "OFF";
  std::string digits = data::NumberText(value);
  if (!digits.empty() && digits.front() == ' ') digits.erase(0, 1);
  const int keep = value >= 0.999 ? width : width - 1;
  if (keep <= 0) {
    digits.clear();
  } else if (digits.size() > static_cast<std::size_t>(keep)) {
    digits.resize(static_cast<std::size_t>(keep));
  }
  return " " + digits + " ";
}

}  // namespace

void UseHighlightColours(ui::Toolkit& ui, ui::i16 highlightMode) {
  if (highlightMode == ReversedColours) {
    ui.SetWindowTextColours(DialogTextBack, DialogTextFore);
  } else {
    ui.SetWindowTextColours(DialogTextFore, DialogTextBack);
  }
}

std::string ValueFieldText(ui::i16 valueKind, ui::i16 width, ui::i16 intValue, double doubleValue) {
  if (valueKind == ToneValue) return data::CtcssToneText(intValue);
  if (valueKind == TimeOutValue) return TimeOutText(width, doubleValue);
  return {};
}

void DrawFieldLabel(ui::Toolkit& ui, ui::i16 highlightMode, ui::i16 screen, ui::i16 field) {
  LabelPlace place{};
  if (!LabelOf(screen, field, place)) return;
  ui.HideMouseCursor();
  ui.MoveWindowCursor(place.row, place.column);
  UseHighlightColours(ui, highlightMode);
  ui.PrintInWindow(ui::print::LeftCut, place.text);
  UseHighlightColours(ui, NormalColours);
  ui.ShowMouseCursor();
}

void DrawValueField(ui::Toolkit& ui, ui::i16 highlightMode, ui::i16 valueKind, ui::i16 row,
                    ui::i16 column, ui::i16 width, ui::i16 intValue, double doubleValue) {
  ui.HideMouseCursor();
  // Blank the whole slot first so that a shorter value leaves nothing of a longer one.
  const int slot = width > 0 ? width + 3 : 3;
  ui.MoveWindowCursor(row, column);
  ui.PrintInWindow(ui::print::LeftWrap, std::string(static_cast<std::size_t>(slot), ' '));
  ui.MoveWindowCursor(row, column);
  UseHighlightColours(ui, highlightMode);
  const std::string text = ValueFieldText(valueKind, width, intValue, doubleValue);
  if (!text.empty()) ui.PrintInWindow(ui::print::LeftWrap, text);
  UseHighlightColours(ui, NormalColours);
  ui.ShowMouseCursor();
}

}  // namespace rk570::editing
