// The status box and the focus ring, on the real window part.
#include "ui/dialog_helpers.h"

#include <string>
#include <utility>
#include <vector>

#include "ui/focus_ring.h"
#include "ui/ui_fixture.h"

namespace rk570::ui::testing {
namespace {

using DialogHelpers = UiTest;

TEST_F(DialogHelpers, StatusBoxWithThreeLines) {
  const Screen before = ui.screen();
  Window box = ShowStatusBox(ui, "....Saving....", "Please Wait", "< ESC : Abort >");
  EXPECT_EQ(box.handle(), 1);
  EXPECT_EQ(ui.ActiveWindow(), 1);
  // Interior rows 6 to 11, columns 30 to 50: the border one cell outside.
  EXPECT_EQ(Row(5, 29, 51), "\xDA" + std::string(21, '\xC4') + "\xBF");
  EXPECT_EQ(Row(12, 29, 51), "\xC0" + std::string(21, '\xC4') + "\xD9");
  EXPECT_EQ(Row(6, 30, 50), std::string(21, ' '));
  EXPECT_EQ(Row(7, 30, 50), "   ....Saving....    ");
  EXPECT_EQ(Row(8, 30, 50), "     Please Wait     ");
  EXPECT_EQ(Row(9, 30, 50), "   < ESC : Abort >   ");
  EXPECT_EQ(Row(10, 30, 50), std::string(21, ' '));
  EXPECT_EQ(Row(11, 30, 50), std::string(21, ' '));
  EXPECT_EQ(term.screen().Text(8, 30, 50), "     Please Wait     ");  // shown at once
  box.Close();
  EXPECT_TRUE(ui.screen() == before);
}

TEST_F(DialogHelpers, StatusBoxWithOneLine) {
  OpenDialog(1, 15, 10, 20, 30);
  const Window box = ShowStatusBox(ui, "....Erasing data....", "", "");
  EXPECT_EQ(box.handle(), 2);
  // 37 - 20 / 2 = 27: interior rows 6 to 9, columns 27 to 53.
  EXPECT_EQ(Row(5, 26, 54), "\xDA" + std::string(27, '\xC4') + "\xBF");
  EXPECT_EQ(Row(10, 26, 54), "\xC0" + std::string(27, '\xC4') + "\xD9");
  EXPECT_EQ(Row(7, 27, 53), "   ....Erasing data....    ");
}

// The owned box closes once, and only its own window: a window opened later
// under the handle it had is never touched by it.
TEST_F(DialogHelpers, AnOwnedStatusBoxClosesOnlyItsOwnWindowOnce) {
  const Screen before = ui.screen();
  {
    const Window box = ShowStatusBox(ui, "....Checking....", "Please Wait", "");
    EXPECT_TRUE(box.IsOpen());
    EXPECT_EQ(ui.ActiveWindow(), 1);
  }
  EXPECT_TRUE(ui.screen() == before) << "closed at the end of its scope";

  Window box = ShowStatusBox(ui, "....Erasing data....", "", "");
  box.Close();
  EXPECT_FALSE(box.IsOpen());
  OpenDialog(1, 15, 10, 20, 30);  // the handle the box had
  box.Close();
  Window moved = std::move(box);
  moved.Close();
  EXPECT_EQ(ui.ActiveWindow(), 1) << "the later window stays open";

  Window first = ShowStatusBox(ui, "....Checking....", "Please Wait", "");
  EXPECT_EQ(ui.ActiveWindow(), 2);
  first = Window();  // giving up the box closes it
  EXPECT_EQ(ui.ActiveWindow(), 1);
  ui.CloseTextWindow(1);
  EXPECT_TRUE(ui.screen() == before);
}

TEST(TrimBlanks, DropsTheBlanksAroundATextOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"  AB C  ", "AB C"}, {"ABC", "ABC"}, {"        ", ""}, {"", ""}, {" \tX ", "\tX"}};
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimBlanks(text), trimmed) << text;
}

// A box shows every line, empty ones too; the command line prints only the
// lines that hold text.
TEST_F(DialogHelpers, TakeHighlightedButton) {
  OpenDialog(1, 5, 10, 10, 60);
  ui.AddButton(1, button::Normal, "OK", 5, 5, 0, 0, 1);
  ui.AddButton(2, button::Highlighted, "Cancel", 5, 15, 0, 0, 1);
  ui.AddButton(3, button::Normal, "Help", 5, 29, 0, 0, 1);
  EXPECT_EQ(TakeHighlightedButton(ui, 3), 2);
  for (i16 b = 1; b <= 3; ++b) EXPECT_EQ(ui.QueryButtonState(b), button::Normal);
  EXPECT_EQ(Attr(9, 24), DialogText);
  EXPECT_EQ(TakeHighlightedButton(ui, 3), 4);
}

TEST_F(DialogHelpers, FocusRingWithThreeButtons) {
  OpenDialog(1, 5, 10, 10, 60);
  ui.AddButton(1, button::Highlighted, "OK", 5, 5, 0, 0, 1);
  ui.AddButton(2, button::Normal, "Cancel", 5, 15, 0, 0, 1);
  ui.AddButton(3, button::Normal, "Help", 5, 29, 0, 0, 1);
  FocusRing focus{1, 0, 3};
  // The focus pair and the states of buttons 1, 2 and 3 after one step.
  auto step = [&](bool next, i16 field, i16 button, const char* states) {
    if (next) {
      focus.Next(ui);
    } else {
      focus.Previous(ui);
    }
    EXPECT_EQ(focus.field, field);
    EXPECT_EQ(focus.button, button);
    EXPECT_EQ(std::to_string(ui.QueryButtonState(1)) + std::to_string(ui.QueryButtonState(2)) +
                  std::to_string(ui.QueryButtonState(3)),
              states);
  };
  step(true, 0, 1, "211");
  step(true, 0, 2, "121");
  step(true, 0, 3, "112");
  step(true, 1, 0, "211");  // back in the field, OK the default
  EXPECT_EQ(Attr(9, 14), DialogHighlight);
  EXPECT_EQ(Attr(9, 38), DialogText);
  step(false, 1, 0, "211");  // Shift-Tab in the field: nothing
  step(true, 0, 1, "211");
  step(true, 0, 2, "121");
  step(false, 0, 1, "211");
  step(false, 1, 0, "211");  // button 1 stays highlighted
}

TEST(ShortenInMiddle, KeepsStartAndEndOfALongText) {
  const struct {
    std::string text;
    std::size_t width;
    std::string shown;
  } cases[] = {
      {"TEST.DAT", 21, "TEST.DAT"},
      {"ABCDEFGHIJKLMNOPQRSTU", 21, "ABCDEFGHIJKLMNOPQRSTU"},
      {"ABCDEFGHIJKLMNOPQRSTUV", 21, "ABCDEFGHI...NOPQRSTUV"},
      {"LONG-NAME-NUMBER-ONE.DAT", 10, "LONG...DAT"},
      {"ABCDEFG", 3, "ABC"},  // no room for more than the start
      {"", 5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortenInMiddle(c.text, c.width), c.shown) << c.text << " in " << c.width;
  }
}

}  // namespace
}  // namespace rk570::ui::testing
