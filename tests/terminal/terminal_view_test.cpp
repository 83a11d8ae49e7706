// What a terminal of 20 to 25 rows shows of the screen, and the message of a
// terminal too small for it.
#include "terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <string>

namespace rk570::terminal {
namespace {

using ui::ActiveRows;

TEST(TerminalView, TheActiveWindowIsWholeAndTheMenuBarStaysWhereItFits) {
  struct Case {
    const char* what;
    int rows;
    ActiveRows active;  // border rows and the shadow's last row
    int offset;
  };
  const Case cases[] = {
      {"no window, 20 rows", 20, {1, 1, 1}, 0},
      {"25 rows: always the whole screen", 25, {10, 25, 25}, 0},
      {"a taller terminal", 40, {10, 25, 25}, 0},
      {"24 rows: only the shadow row is left out", 24, {4, 23, 24}, 0},
      {"24 rows, the save help box: its shadow on row 25 is left out", 24, {10, 24, 25}, 0},
      // The main help box (border rows 4 to 23) and the save help box (10 to 24).
      {"main help at 23 rows: the window fits below the bar", 23, {4, 23, 24}, 0},
      {"main help at 22 rows", 22, {4, 23, 24}, 2},
      {"main help at 21 rows: window and shadow just fit", 21, {4, 23, 24}, 3},
      {"main help at 20 rows: the window alone", 20, {4, 23, 24}, 3},
      {"save help at 23 rows: with its shadow", 23, {10, 24, 25}, 2},
      {"save help at 20 rows", 20, {10, 24, 25}, 5},
      {"the channel editor fits at 20 rows", 20, {4, 15, 16}, 0},
      {"a window ending on the last row at 20 rows", 20, {8, 20, 21}, 0},
      {"one row further down", 20, {8, 21, 22}, 2},
      {"a window taller than the terminal keeps its top", 20, {2, 25, 25}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ViewOffset(c.rows, c.active), c.offset) << c.what;
  }
}

TEST(TerminalView, TheTooSmallMessageFitsTheWidthBrokenBetweenWords) {
  const std::string full = "Please enlarge the terminal to at least 80x20 (Ctrl-X leaves)";
  EXPECT_EQ(TooSmallMessageLines(80, 24), std::vector<std::string>{full});
  EXPECT_EQ(TooSmallMessageLines(79, 1), std::vector<std::string>{full});
  EXPECT_EQ(TooSmallMessageLines(25, 10),
            (std::vector<std::string>{"Please enlarge the", "terminal to at least",
                                      "80x20 (Ctrl-X leaves)"}));
  for (int width : {1, 7, 8, 10, 14, 20, 33, 45, 60, 61}) {
    SCOPED_TRACE(width);
    const auto lines = TooSmallMessageLines(width, 30);
    std::string joined;
    for (const auto& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(width));
      EXPECT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ');
      joined += (joined.empty() ? "" : " ") + line;
    }
    // Wide enough for its longest word ("terminal"), no word is broken.
    if (width >= 8) {
      EXPECT_EQ(joined, full);
    }
  }
  EXPECT_EQ(TooSmallMessageLines(20, 2).size(), 2u) << "no more lines than the terminal has";
  EXPECT_TRUE(TooSmallMessageLines(0, 5).empty());
}

}  // namespace
}  // namespace rk570::terminal
