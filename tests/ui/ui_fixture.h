#pragma once
// A toolkit on a scripted terminal, with a busy background so that a window
// that fails to restore what it covered shows up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_terminal.h"
#include "ui/toolkit.h"

namespace rk570::ui::testing {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    ui.InitWindowTables();
    for (int r = 1; r <= ScreenRows; ++r) {
      for (int c = 1; c <= ScreenColumns; ++c) {
        ui.screen().Put(r, c, static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
                        MakeAttribute((r + c) % 16, r % 8));
      }
    }
  }

  // A dialog-style window: text, border and fill 0 on 7, highlight 15.
  void OpenDialog(i16 handle, i16 top, i16 left, i16 bottom, i16 right) {
    ui.OpenTextWindow(handle, {top, left, bottom, right}, DialogStyle, "");
  }

  // Puts keys and clicks on the script, in order.
  void Script(const std::vector<InputEvent>& inputs) {
    for (const auto& input : inputs) term.Input(input);
  }

  std::string Row(int row, int first, int last) const { return ui.screen().Text(row, first, last); }
  std::uint8_t Attr(int row, int column) const { return ui.screen().At(row, column).Attribute; }

  HeadlessTerminal term;
  Toolkit ui{term};
};

// Script entries for tables of cases.
inline InputEvent key(Key k) { return InputEvent::OfKey(k); }
inline InputEvent click(int row, int column) { return InputEvent::OfClick(row, column); }
// The second press of a double click.
inline InputEvent doubleClick(int row, int column) { return InputEvent::OfClick(row, column, 2); }
inline InputEvent wheel(int row, int column, int lines) {
  return InputEvent::OfWheel(row, column, lines);
}
inline InputEvent drag(int row, int column) { return InputEvent::OfDrag(row, column); }

constexpr std::uint8_t DialogText = MakeAttribute(Black, LightGrey);
constexpr std::uint8_t DialogHighlight = MakeAttribute(White, LightGrey);
constexpr std::uint8_t DialogReversed = MakeAttribute(LightGrey, Black);

}  // namespace rk570::ui::testing
