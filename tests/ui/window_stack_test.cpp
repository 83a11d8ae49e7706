// Windows: geometry, border, shadow, restoring the screen, printing.
#include <stdexcept>
#include <vector>

#include "ui/ui_fixture.h"
#include "ui/window.h"

namespace rk570::ui::testing {
namespace {

// Frame characters are single bytes in the screen's own character set, so one char is one cell.
// Expected rows are built with std::string(1, TL) because adding two chars would add their numeric
// values instead of joining them.
constexpr char TL = '\xDA', TR = '\xBF', BL = '\xC0', BR = '\xD9', H = '\xC4', V = '\xB3';

using WindowStack = UiTest;

// Bounds name the interior, inclusive on each side; the frame lies one cell further out. A window
// at 3, 2, 24, 79 therefore has its frame on rows 2 to 25 and columns 1 to 80, while top 2 is
// refused because the frame would reach row 1. A single interior cell (7, 7, 7, 7) is accepted,
// reversed bounds are not.
struct Geometry {
  i16 top, left, bottom, right;
  bool opens;
};

TEST_F(WindowStack, OpensOnlyInsideTheAllowedArea) {
  const Geometry cases[] = {
      {3, 2, 24, 79, true},  {2, 2, 10, 20, false}, {3, 1, 10, 20, false}, {3, 2, 10, 80, false},
      {3, 2, 25, 20, false}, {10, 5, 9, 20, false}, {5, 21, 9, 20, false}, {7, 7, 7, 7, true},
  };
  for (const auto& g : cases) {
    SCOPED_TRACE(::testing::Message()
                 << g.top << "," << g.left << "," << g.bottom << "," << g.right);
    // Clears the tables so that each case starts with no active window; otherwise the 0 expected
    // for a refused window could depend on the case before.
    ui.InitWindowTables();
    const Screen before = ui.screen();
    OpenDialog(1, g.top, g.left, g.bottom, g.right);
    EXPECT_EQ(ui.ActiveWindow(), g.opens ? 1 : 0);
    EXPECT_EQ(ui.screen() == before, !g.opens);
    // Runs for refused cases too, where handle 1 was never opened and closing it must leave the
    // screen alone.
    ui.CloseTextWindow(1);
    EXPECT_TRUE(ui.screen() == before);
  }
}

TEST_F(WindowStack, DrawsBorderInteriorAndShadow) {
  const Screen before = ui.screen();
  ui.OpenTextWindow(1, {5, 10, 7, 20}, WindowStyle{1, 3, 4, 2, 15}, "");
  const std::uint8_t border = MakeAttribute(4, 2);
  const std::uint8_t text = MakeAttribute(1, 3);
  EXPECT_EQ(Row(4, 9, 21), std::string(1, TL) + std::string(11, H) + TR);
  EXPECT_EQ(Row(8, 9, 21), std::string(1, BL) + std::string(11, H) + BR);
  for (int r = 5; r <= 7; ++r) {
    EXPECT_EQ(Row(r, 9, 21), std::string(1, V) + std::string(11, ' ') + V);
    EXPECT_EQ(Attr(r, 9), border);
    for (int c = 10; c <= 20; ++c) EXPECT_EQ(Attr(r, c), text);
  }
  for (int c = 9; c <= 21; ++c) EXPECT_EQ(Attr(4, c), border);

  // The shadow: two columns on the right (rows 5 to 9), one row below
  // (columns 11 to 23); characters kept, dark grey on black.
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) {
      const bool frame = r >= 4 && r <= 8 && c >= 9 && c <= 21;
      if (frame) continue;
      const bool shadow =
          (c >= 22 && c <= 23 && r >= 5 && r <= 9) || (r == 9 && c >= 11 && c <= 23);
      SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
      EXPECT_EQ(ui.screen().At(r, c).Character, before.At(r, c).Character);
      EXPECT_EQ(Attr(r, c), shadow ? MakeAttribute(DarkGrey, Black) : before.At(r, c).Attribute);
    }
  }
}

TEST_F(WindowStack, CentresTheTitleOnTheTopBorder) {
  ui.OpenTextWindow(1, {5, 10, 7, 20}, DialogStyle, "FILES");
  EXPECT_EQ(Row(4, 9, 21),
            std::string(1, TL) + std::string(3, H) + "FILES" + std::string(3, H) + TR);
}

// The status box's progress line: centred on the bottom border in the
// border's colours, cut to the width, and gone again with an empty text.
TEST_F(WindowStack, CentresATextOnTheBottomBorder) {
  ui.OpenTextWindow(1, {5, 10, 7, 20}, WindowStyle{0, 7, 1, 7, 15}, "");
  const struct {
    const char* text;
    std::string border;
  } cases[] = {
      {" Pass 1 ", std::string(1, H) + " Pass 1 " + std::string(2, H)},
      {"A text longer than the box", "A text long"},
      {"", std::string(11, H)},
  };
  for (const auto& c : cases) {
    ui.PrintOnBottomBorder(c.text);
    EXPECT_EQ(Row(8, 9, 21), BL + c.border + BR) << c.text;
    for (int column = 9; column <= 21; ++column) {
      EXPECT_EQ(Attr(8, column), MakeAttribute(Blue, LightGrey)) << c.text << " " << column;
    }
  }
}

TEST_F(WindowStack, ClosingRestoresTheScreenInAnyOrder) {
  const Screen before = ui.screen();
  OpenDialog(1, 5, 10, 12, 40);
  const Screen withFirst = ui.screen();
  OpenDialog(2, 8, 30, 15, 60);
  ui.CloseTextWindow(2);
  EXPECT_TRUE(ui.screen() == withFirst);
  ui.CloseTextWindow(1);
  EXPECT_TRUE(ui.screen() == before);

  // The lower window closed first: the upper one stays as it was drawn, over
  // what was under the lower one, with its shadow recomputed there.
  OpenDialog(2, 8, 30, 15, 60);
  ui.MoveWindowCursor(1, 1);
  ui.PrintInWindow(1, "upper");
  // Reference picture: window 2 with its text, drawn straight over the background as if window 1
  // had never been there.
  const Screen upperAlone = ui.screen();
  ui.CloseTextWindow(2);
  OpenDialog(1, 5, 10, 12, 40);
  OpenDialog(2, 8, 30, 15, 60);
  // Cursor moves and prints take no handle and go to the active window, here 2 because it was
  // opened last.
  ui.MoveWindowCursor(1, 1);
  ui.PrintInWindow(1, "upper");
  ui.CloseTextWindow(1);
  EXPECT_TRUE(ui.screen() == upperAlone);
  // Closing a window that is not the active one leaves the active one as it was.
  EXPECT_EQ(ui.ActiveWindow(), 2);
  ui.CloseTextWindow(2);
  EXPECT_TRUE(ui.screen() == before);
}

TEST_F(WindowStack, HandlesAndTheActiveWindow) {
  for (i16 h = 1; h <= 10; ++h) {
    // The lowest free handle is offered, and 0 means that all ten are taken.
    EXPECT_EQ(ui.NextFreeWindow(), h);
    OpenDialog(h, 5, 10, 7, 20);
    EXPECT_EQ(ui.ActiveWindow(), h);
  }
  EXPECT_EQ(ui.NextFreeWindow(), 0);
  ui.CloseTextWindow(3);
  EXPECT_EQ(ui.NextFreeWindow(), 3);
  EXPECT_EQ(ui.ActiveWindow(), 10);
  ui.CloseTextWindow(10);
  // When the active window closes, the one below it takes over, here 9.
  EXPECT_EQ(ui.ActiveWindow(), 9);

  const Screen now = ui.screen();
  ui.CloseTextWindow(3);  // no longer open
  ui.CloseTextWindow(0);
  ui.CloseTextWindow(11);
  EXPECT_TRUE(ui.screen() == now);
  EXPECT_EQ(ui.ActiveWindow(), 9);
  // Eight windows are still open at this point; resetting the tables forgets them without closing
  // them one by one.
  ui.InitWindowTables();
  EXPECT_EQ(ui.ActiveWindow(), 0);
  EXPECT_EQ(ui.NextFreeWindow(), 1);
}

// Interior columns 11 to 20 (ten wide), rows 5 to 8.
class PrintInWindowTest : public UiTest {
 protected:
  PrintInWindowTest() { OpenDialog(1, 5, 11, 8, 20); }
  std::string Interior(int row) const { return Row(4 + row, 11, 20); }
  // Marks where the print cursor is now (wrapping when it is past the edge).
  void Mark() { ui.PrintInWindow(-2, "*"); }
};

// The start position counts from 1 inside the window. The expected rows include the "*" printed by
// Mark(), which shows where the cursor ended up.
struct PrintCase {
  i16 mode;
  i16 row, column;
  const char* text;
  const char* row1;
  const char* row2;
  const char* row3;
};

TEST_F(PrintInWindowTest, Modes) {
  const PrintCase cases[] = {
      // mode 1 cuts and moves to the next row
      {1, 1, 3, "ABCDEFGHIJKL", "  ABCDEFGH", "*         ", "          "},
      // mode -1 cuts and stays after the text
      {-1, 1, 3, "ABC", "  ABC*    ", "          ", "          "},
      {-1, 1, 3, "ABCDEFGHIJKL", "  ABCDEFGH", "*         ", "          "},
      // modes 2 and -2 wrap and stay after the text
      {2, 1, 3, "ABCDEFGHIJKL", "  ABCDEFGH", "IJKL*     ", "          "},
      {-2, 2, 9, "ABCDE", "          ", "        AB", "CDE*      "},
      {2, 1, 1, "ABCDEFGHIJ", "ABCDEFGHIJ", "*         ", "          "},
      // mode 4 centres on the row and moves to the next row
      {4, 2, 7, "ABCD", "          ", "   ABCD   ", "*         "},
      {4, 1, 1, "ABC", "   ABC    ", "*         ", "          "},
      {4, 1, 1, "ABCDEFGHIJKL", "ABCDEFGHIJ", "*         ", "          "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << k.mode << " text " << k.text);
    ui.CloseTextWindow(1);  // a fresh window for each case
    OpenDialog(1, 5, 11, 8, 20);
    ui.MoveWindowCursor(k.row, k.column);
    ui.PrintInWindow(k.mode, k.text);
    Mark();
    EXPECT_EQ(Interior(1), k.row1);
    EXPECT_EQ(Interior(2), k.row2);
    EXPECT_EQ(Interior(3), k.row3);
    EXPECT_EQ(Row(4, 10, 21), std::string(1, TL) + std::string(10, H) + TR);
  }
}

TEST_F(PrintInWindowTest, PrintsOnTheTopBorderInTextColours) {
  ui.SetWindowTextColours(15, 1);
  // Row 0 addresses the top border, with columns counted as in the interior: column 3 is screen
  // column 13.
  ui.MoveWindowCursor(0, 3);
  ui.PrintInWindow(2, "HEAD");
  ui.MoveWindowCursor(0, 8);
  ui.PrintInWindow(1, "LONGER");
  // From column 8 only three cells remain before the corner, so "LONGER" is cut to "LON" and the
  // corner survives.
  EXPECT_EQ(Row(4, 10, 21), std::string(1, TL) + H + H + "HEAD" + H + "LON" + TR);
  EXPECT_EQ(Attr(4, 13), MakeAttribute(15, 1));
  EXPECT_EQ(Attr(4, 12), DialogText);
}

TEST_F(PrintInWindowTest, UsesTheCurrentTextColours) {
  ui.PrintInWindow(-1, "AB");
  ui.SetWindowTextColours(7, 0);
  // New colours apply to later prints only: "B" in column 12 keeps the old pair and "C" in column
  // 13 has the new one.
  ui.PrintInWindow(-1, "CD");
  EXPECT_EQ(Interior(1), "ABCD      ");
  EXPECT_EQ(Attr(5, 12), DialogText);
  EXPECT_EQ(Attr(5, 13), DialogReversed);
}

TEST_F(PrintInWindowTest, TextStaysInsideTheWindow) {
  // Taken with the window already open, so its frame and shadow count among the cells that must
  // not change.
  const Screen before = ui.screen();
  ui.MoveWindowCursor(4, 5);
  ui.PrintInWindow(2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // wraps past the last row
  ui.MoveWindowCursor(-3, 1);
  ui.PrintInWindow(1, "X");
  ui.MoveWindowCursor(2, 30);
  ui.PrintInWindow(-1, "X");
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) {
      const bool interior = r >= 5 && r <= 8 && c >= 11 && c <= 20;
      if (!interior) {
        EXPECT_EQ(ui.screen().At(r, c), before.At(r, c)) << r << "," << c;
      }
    }
  }
  // Six cells remain from column 5 of the last row, so "ABCDEF" fits and the rest is dropped; the
  // window does not scroll.
  EXPECT_EQ(Interior(4), "    ABCDEF");
}

TEST_F(PrintInWindowTest, RuleAndBox) {
  ui.DrawWindowRule(2);
  EXPECT_EQ(Row(6, 10, 21), "\xC3" + std::string(10, H) + "\xB4");
  for (int c = 10; c <= 21; ++c) EXPECT_EQ(Attr(6, c), DialogText);
  ui.DrawBoxInWindow({1, 2, 3, 5});
  EXPECT_EQ(Interior(1), std::string(" ") + TL + H + H + TR + "     ");
  EXPECT_EQ(Interior(3), std::string(" ") + BL + H + H + BR + "     ");
  EXPECT_EQ(Row(6, 12, 15), std::string(1, V) + H + H + V);  // the box's sides cross the rule row
}

}  // namespace
}  // namespace rk570::ui::testing

namespace rk570::ui::testing {
namespace {

using OwnedWindow = UiTest;

// Opening a handle that is still open is a fault of the caller: the open
// window stays as it was, rather than being closed without a word.
TEST_F(OwnedWindow, OpeningAnOpenHandleIsAProgrammingError) {
  OpenDialog(1, 5, 10, 7, 20);
  ui.MoveWindowCursor(1, 1);
  ui.PrintInWindow(print::LeftCut, "kept");
  const Screen withWindow = ui.screen();
  EXPECT_THROW(OpenDialog(1, 8, 30, 15, 60), std::logic_error);
  EXPECT_THROW(ui.OpenTextWindow(1, Rect{8, 30, 15, 60}, DialogStyle, ""), std::logic_error);
  EXPECT_TRUE(ui.screen() == withWindow);
  EXPECT_EQ(ui.ActiveWindow(), 1);
}

// An owned window takes the next free handle and closes only itself; one
// whose area does not fit, or for which no handle is free, is not open and
// closes nothing.
TEST_F(OwnedWindow, TakesAFreeHandleAndClosesOnlyItself) {
  const Screen before = ui.screen();
  OpenDialog(1, 15, 10, 20, 30);
  const Screen withCaller = ui.screen();
  {
    const Window outside(ui, {2, 2, 10, 20});
    EXPECT_FALSE(outside.IsOpen());
    const Window inside(ui, {5, 10, 7, 20}, "TITLE");
    EXPECT_EQ(inside.handle(), 2);
    EXPECT_EQ(ui.ActiveWindow(), 2);
    EXPECT_EQ(Row(4, 9, 21).substr(4, 5), "TITLE");
  }
  EXPECT_TRUE(ui.screen() == withCaller);
  EXPECT_EQ(ui.ActiveWindow(), 1);

  std::vector<Window> all;
  for (int k = 2; k <= 10; ++k) all.emplace_back(ui, Rect{5, 10, 7, 20});
  const Window oneTooMany(ui, {5, 10, 7, 20});
  EXPECT_FALSE(oneTooMany.IsOpen());
  all.clear();
  EXPECT_EQ(ui.ActiveWindow(), 1);
  ui.CloseTextWindow(1);
  EXPECT_TRUE(ui.screen() == before);
}

}  // namespace
}  // namespace rk570::ui::testing
