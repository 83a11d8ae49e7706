// The selector values of the editors: the time-out forms and, on a window,
// the blanking and colours of the tone selectors and labels.
#include "editing/editor_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_session.h"

namespace rk570::editing {
namespace {

struct TimeOutCase {
  double value;
  const char* text;
};

TEST(ValueFieldText, TimeOutFormsInAWidthOfThree) {
  const TimeOutCase cases[] = {
      {0.0, "OFF"},   {0.5, " .5 "}, {1.0, " 1 "},     {1.5, " 1.5 "},
      {8.5, " 8.5 "}, {8.0, " 8 "},  {12.25, " 12. "},
  };
  for (const TimeOutCase& c : cases) {
    EXPECT_EQ(ValueFieldText(3, 3, 0, c.value), c.text) << "value " << c.value;
  }
}

}  // namespace
}  // namespace rk570::editing

namespace rk570::editing {
namespace {

constexpr std::uint8_t Reversed = ui::MakeAttribute(7, 0);
constexpr std::uint8_t Normal = ui::MakeAttribute(0, 7);

// A window whose interior starts at screen row 6, column 3, as the common
// data editor's does: interior (r, c) is screen (r + 5, c + 2).
class SelectorOnAWindow : public rk570::testing::SessionTest {
 protected:
  SelectorOnAWindow() {
    ui.OpenTextWindow(ui.NextFreeWindow(), {6, 3, 14, 60}, ui::DialogStyle, "");
    ui.MoveWindowCursor(2, 6);
    ui.PrintInWindow(1, "Time Out Time   [+/-]  :");
  }
  std::string Slot(int row, int column) const {
    return ui.screen().Text(row + 5, column + 2, column + 2 + 7);
  }
  std::uint8_t AttributeAt(int row, int column) const {
    return ui.screen().At(row + 5, column + 2).Attribute;
  }
};

TEST_F(SelectorOnAWindow, EachDrawingBlanksItsSlotAndReversesOnlyTheText) {
  DrawValueField(ui, 2, 3, 2, 32, 3, 0, 12.25);
  EXPECT_EQ(Slot(2, 32).substr(0, 6), " 12.  ");
  EXPECT_EQ(AttributeAt(2, 32), Reversed);
  EXPECT_EQ(AttributeAt(2, 36), Reversed);
  EXPECT_EQ(AttributeAt(2, 37), Normal);
  DrawValueField(ui, 1, 3, 2, 32, 3, 0, 0.5);
  EXPECT_EQ(Slot(2, 32).substr(0, 6), " .5   ");
  EXPECT_EQ(AttributeAt(2, 32), Normal);
  DrawValueField(ui, 2, 3, 2, 32, 3, 0, 0.0);
  EXPECT_EQ(Slot(2, 32).substr(0, 6), "OFF   ");

  // A tone slot is eight columns: a wide tone, then a narrow one and none.
  DrawValueField(ui, 2, 12, 4, 33, 5, 38, 0.0);
  EXPECT_EQ(Slot(4, 33), " 250.3  ");
  EXPECT_EQ(AttributeAt(4, 39), Reversed);
  EXPECT_EQ(AttributeAt(4, 40), Normal);
  DrawValueField(ui, 1, 12, 4, 33, 5, 5, 0.0);
  EXPECT_EQ(Slot(4, 33), " 79.7   ");
  DrawValueField(ui, 1, 12, 4, 33, 5, 39, 0.0);
  EXPECT_EQ(Slot(4, 33), "        ");
  EXPECT_EQ(ui.screen().Text(9, 43, 43), " ") << "nothing past the slot is written";
}

TEST_F(SelectorOnAWindow, LabelsChangeColourOverTheirFirstWordsOnly) {
  DrawFieldLabel(ui, 2, 1, 1);
  EXPECT_EQ(ui.screen().Text(7, 8, 31), "Time Out Time   [+/-]  :");
  EXPECT_EQ(AttributeAt(2, 6), Reversed);
  EXPECT_EQ(AttributeAt(2, 18), Reversed);
  EXPECT_EQ(AttributeAt(2, 19), Normal);
  DrawFieldLabel(ui, 1, 1, 1);
  EXPECT_EQ(AttributeAt(2, 6), Normal);

  struct Case {
    ui::i16 field;
    int row;
    const char* text;
  };
  const Case cases[] = {
      {1, 3, "RX Frequency"}, {2, 4, "RX Tone"}, {3, 5, "TX Frequency"}, {4, 6, "TX Tone"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DrawFieldLabel(ui, 2, 2, c.field);
    const int length = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(ui.screen().Text(c.row + 5, 5, 5 + length - 1), c.text);
    EXPECT_EQ(AttributeAt(c.row, 3), Reversed);
    EXPECT_EQ(AttributeAt(c.row, 3 + length - 1), Reversed);
    EXPECT_EQ(AttributeAt(c.row, 3 + length), Normal);
  }
  // Field numbers outside the set draw nothing.
  const ui::Screen before = ui.screen();
  DrawFieldLabel(ui, 2, 2, 5);
  DrawFieldLabel(ui, 2, 3, 1);
  EXPECT_EQ(ui.screen(), before);
}

}  // namespace
}  // namespace rk570::editing
