// The program in terminals of other sizes, and the keys every full-screen
// program answers: Ctrl-X and Ctrl-C on a small terminal, Ctrl-Z from a shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_steps.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

TEST(TerminalsEndToEnd, EightyByTwentyFourIsAFullScreen) {
  TmuxSession app(WithoutPorts());
  app.Resize(80, 24);
  PassStartUpBoxes(app);
  EXPECT_EQ(app.Row(1).substr(0, 71),
            " File  Freq.Band  Data  Transfer  Port      Alt= Menu     RK570, V1.9  ");
  EXPECT_FALSE(app.ScreenContains("Please enlarge")) << app.Dump();
  app.SendKeys({"M-f"});
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << app.Dump();
  // The main help box reaches down to row 23, its shadow to row 24.
  app.SendKeys({"F1"});
  ASSERT_TRUE(app.WaitForText("< OK >")) << app.Dump();
  EXPECT_EQ(app.Row(22).find("< OK >"), 36u) << app.Dump();
  EXPECT_EQ(app.Row(23).substr(1, 77), "\xC0" + std::string(75, '\xC4') + "\xD9") << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("< OK >")) << app.Dump();
  ExitWithOk(app);
}

// tmux's status line leaves 23 rows, kitty opens with 20: the main help box
// (border rows 4 to 23) is whole, below the menu bar where it fits, and a
// click on its button goes through the view's offset.
TEST(TerminalsEndToEnd, TwentyToTwentyThreeRowsShowTheActiveWindowWhole) {
  const struct {
    int rows;
    int borderRow;  // the terminal row of the help box's top border
  } cases[] = {{23, 4}, {22, 2}, {20, 1}};
  const std::string bottomBorder = "\xC0" + std::string(75, '\xC4') + "\xD9";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    TmuxSession app(WithoutPorts());
    app.Resize(80, c.rows);
    PassStartUpBoxes(app);
    EXPECT_EQ(app.Row(1).substr(0, 71),
              " File  Freq.Band  Data  Transfer  Port      Alt= Menu     RK570, V1.9  ");
    app.SendKeys({"F1"});
    ASSERT_TRUE(app.WaitForText("< OK >")) << app.Dump();
    const int okRow = c.borderRow + 18;
    EXPECT_EQ(app.Row(c.borderRow).substr(1, 1), "\xDA") << app.Dump();
    EXPECT_EQ(app.Row(okRow).find("< OK >"), 36u) << app.Dump();
    EXPECT_EQ(app.Row(okRow + 1).substr(1, 77), bottomBorder) << app.Dump();
    EXPECT_EQ(app.ScreenContains("Alt= Menu"), c.borderRow == 4) << "the menu bar, unmoved";
    // A click on the row just above the button does nothing; one on it answers.
    app.Click(okRow - 1, 39);
    app.Click(okRow, 39);
    ASSERT_TRUE(app.WaitForTextGone("< OK >")) << app.Dump();
    EXPECT_EQ(app.Row(1).substr(0, 71),
              " File  Freq.Band  Data  Transfer  Port      Alt= Menu     RK570, V1.9  ")
        << "the view is back at the top" << app.Dump();
    // The menus open under the bar and answer clicks where they are shown.
    app.Click(1, 3);
    ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
    app.Click(1, 3);
    ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << app.Dump();
    ExitWithOk(app);
  }
}

// The save dialog's help box reaches row 24 and its shadow row 25: at 20
// rows the view shows rows 6 to 25, and goes back up when it closes; a click
// at the terminal's row 18 is a click on the box's button on screen row 23.
TEST(TerminalsEndToEnd, TheLowestBoxAtTwentyRowsIsShownFromBelow) {
  TmuxSession app(WithoutPorts());
  app.Resize(80, 20);
  PassStartUpBoxes(app);
  app.SendKeys({"F2"});
  ASSERT_TRUE(app.WaitForText("< Help >")) << app.Dump();
  const std::size_t help = app.Row(12).find("< Help >");
  ASSERT_NE(help, std::string::npos) << app.Dump();
  app.Click(12, static_cast<int>(help) + 3);
  ASSERT_TRUE(app.WaitForText("HELP FILE")) << app.Dump();
  EXPECT_NE(app.Row(2).find("SAVE DATA UNDER FILE NAME"), std::string::npos) << app.Dump();
  EXPECT_EQ(app.Row(18).find("< OK >"), 48u) << app.Dump();
  EXPECT_EQ(app.Row(19).substr(27, 1), "\xC0") << "the bottom border" << app.Dump();
  app.Click(17, 50);  // the rule above the button: nothing
  app.Click(18, 50);
  ASSERT_TRUE(app.WaitForTextGone("HELP FILE")) << app.Dump();
  EXPECT_NE(app.Row(7).find("SAVE DATA UNDER FILE NAME"), std::string::npos)
      << "the view is back at the top" << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("SAVE DATA UNDER FILE NAME")) << app.Dump();
  ExitWithOk(app);
}

TEST(TerminalsEndToEnd, TheTooSmallMessageIsBrokenBetweenWordsToFitTheWidth) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.Resize(40, 30);
  ASSERT_TRUE(app.WaitForText("Please enlarge the terminal to at least")) << app.Dump();
  EXPECT_EQ(app.Row(2).substr(0, 22), "80x20 (Ctrl-X leaves) ") << app.Dump();
  app.Resize(80, 20);
  ASSERT_TRUE(app.WaitForText("RK570, V1.9")) << app.Dump();
  ExitWithOk(app);
}

TEST(TerminalsEndToEnd, OnATooSmallTerminalCtrlXAndCtrlCLeaveAtOnce) {
  for (const char* key : {"C-x", "C-c"}) {
    SCOPED_TRACE(key);
    TmuxSession app(WithoutPorts());
    PassStartUpBoxes(app);
    app.Resize(79, 30);
    ASSERT_TRUE(app.WaitForText("Please enlarge the terminal to at least 80x20 (Ctrl-X leaves)"))
        << app.Dump();
    const long before = app.BytesRead();
    app.SendKeys({"Escape"});
    app.SendKeys({"q"});
    ASSERT_TRUE(app.WaitForBytesRead(before, 2)) << "the program took Escape and q";
    // Still running and drawing after them: other keys do nothing.
    app.Resize(80, 25);
    ASSERT_TRUE(app.WaitForText("RK570, V1.9")) << app.Dump();
    EXPECT_FALSE(app.Exited()) << "other keys do nothing";
    app.Resize(79, 30);
    ASSERT_TRUE(app.WaitForText("Please enlarge")) << app.Dump();
    app.SendKeys({key});
    ASSERT_TRUE(app.WaitForExit()) << app.Dump();
    EXPECT_EQ(app.ExitStatus(), 0);
    EXPECT_EQ(app.PaneFormat("#{alternate_on}"), "0") << "the terminal is given back";
    EXPECT_EQ(app.PaneFormat("#{mouse_any_flag}"), "0");
  }
}

// Run on a pseudo-terminal of its own (script), so that the message on
// standard error can be read.
TEST(TerminalsEndToEnd, ATerminalThatCannotPlaceTheCursorEndsWithAMessage) {
  const char* binary = std::getenv("RK570_BINARY");
  ASSERT_NE(binary, nullptr);
  std::string command = "env TERM=dumb " + ShellQuote(binary);
  for (const auto& word : NoPorts) command += " " + word;
  int status = 0;
  const std::string output =
      RunCommand("script -qec " + ShellQuote(command) + " /dev/null 2>&1", &status);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("rk570: TERM=dumb cannot place the cursor"), std::string::npos) << output;
}

// The screen columns (1-based) of the underlined cells of a row, read from
// tmux's copy of the row with its attributes.
std::vector<int> UnderlinedColumns(const TmuxSession& app, int row) {
  const std::string r = std::to_string(row - 1);
  const std::string text = app.Tmux("capture-pane -p -e -t rk570 -S " + r + " -E " + r);
  std::vector<int> columns;
  int column = 0;
  bool underline = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\033') {
      const std::size_t end = text.find('m', k);
      if (end == std::string::npos) break;
      std::string parameters = text.substr(k + 2, end - k - 2);
      if (parameters.empty()) parameters = "0";
      std::size_t start = 0;
      while (start <= parameters.size()) {
        const std::size_t semicolon = std::min(parameters.find(';', start), parameters.size());
        const std::string p = parameters.substr(start, semicolon - start);
        if (p == "4") underline = true;
        if (p == "0" || p == "24" || p.empty()) underline = false;
        start = semicolon + 1;
      }
      k = end;
      continue;
    }
    if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;  // inside a UTF-8 glyph
    if (text[k] == '\n') break;
    ++column;
    if (underline) columns.push_back(column);
  }
  return columns;
}

// At 16 and 8 colours the white brackets of the focused button (white on
// grey, which xterm's palette shows as #FFFFFF on #E5E5E5) are black and
// underlined; the other button's brackets are plain black. So are the access
// letters of the monochrome menu bar.
TEST(TerminalsEndToEnd, AtSixteenAndEightColoursTheFocusedButtonStandsOut) {
  for (const char* colours : {"16", "8"}) {
    SCOPED_TRACE(colours);
    TmuxOptions options = WithoutPorts();
    options.arguments.insert(options.arguments.end(), {"--colors", colours});
    TmuxSession app(options);
    PassStartUpBoxes(app);
    EXPECT_EQ(UnderlinedColumns(app, 1), (std::vector<int>{2, 9, 19, 25, 35})) << "F, r, D, T, P";
    app.SendKeys({"F3"});
    ASSERT_TRUE(app.WaitForText("erase data of all channels")) << app.Dump();
    int row = 1;
    while (row <= 25 && app.Row(row).find("< OK >") == std::string::npos) ++row;
    ASSERT_LE(row, 25) << app.Dump();
    const int ok = static_cast<int>(app.Row(row).find("< OK >")) + 1;
    const int cancel = static_cast<int>(app.Row(row).find("< Cancel >")) + 1;
    EXPECT_EQ(UnderlinedColumns(app, row), (std::vector<int>{ok, ok + 5})) << "OK has the focus";
    const std::vector<CellColour> rowColours = app.Colours()[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(rowColours[static_cast<std::size_t>(ok - 1)], (CellColour{0, 7}));
    EXPECT_EQ(rowColours[static_cast<std::size_t>(cancel - 1)], (CellColour{0, 7}));
    app.SendKeys({"Tab"});
    EXPECT_TRUE(app.WaitUntil([&] {
      return UnderlinedColumns(app, row) == std::vector<int>{cancel, cancel + 9};
    })) << "then Cancel";
    app.SendKeys({"Escape"});
    ASSERT_TRUE(app.WaitForTextGone("erase data of all channels")) << app.Dump();
    ExitWithOk(app);
  }
}

// The column of the one cell among columns first..last of a row that is
// drawn in the colours of the others swapped (the cursor's cell as the
// program draws it in a field), 0 when there is none.
int ReversedCellColumn(const TmuxSession& app, int row, int first, int last) {
  const std::vector<CellColour> colours = app.Colours()[static_cast<std::size_t>(row - 1)];
  auto at = [&](int column) { return colours[static_cast<std::size_t>(column - 1)]; };
  // The field's own colours: those of two of its first three cells.
  const CellColour other = at(first) == at(first + 1) ? at(first) : at(first + 2);
  int found = 0;
  for (int column = first; column <= last; ++column) {
    if (at(column) == other) continue;
    if (found != 0 || at(column) != CellColour{other.back, other.fore}) return 0;
    found = column;
  }
  return found;
}

// urxvt draws its cursor in its default foreground, black on a black field;
// there the program draws the cell under the cursor in its colours swapped.
// Where the terminal draws a block cursor, no cell is drawn so.
TEST(TerminalsEndToEnd, OnUrxvtTheProgramDrawsTheCursorCellReversed) {
  const struct {
    const char* term;
    int firstColumn;  // 0: never drawn reversed
  } cases[] = {{"rxvt-unicode-256color", 36}, {"xterm-256color", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    TmuxOptions options = WithoutPorts();
    options.environment = {{"TERM", c.term}};
    TmuxSession app(options);
    PassStartUpBoxes(app);
    app.SendKeys({"F8"});
    ASSERT_TRUE(app.WaitForText("RX Frequency")) << app.Dump();
    auto waitForCursorCellAt = [&](int column) {
      // The frequency field: columns 36 to 43.
      app.WaitUntil([&] { return ReversedCellColumn(app, 7, 36, 43) == column; }, 2000ms);
      return ReversedCellColumn(app, 7, 36, 43);
    };
    EXPECT_EQ(waitForCursorCellAt(c.firstColumn), c.firstColumn) << app.Dump();
    if (c.firstColumn != 0) {
      app.SendText("46");
      EXPECT_EQ(waitForCursorCellAt(38), 38) << "it follows the cursor";
      app.SendKeys({"Tab"});
      EXPECT_EQ(waitForCursorCellAt(0), 0) << "and leaves with it";
    }
    app.SendKeys({"Escape"});
    ASSERT_TRUE(app.WaitForTextGone("RX Frequency")) << app.Dump();
    ExitWithOk(app);
  }
}

// tmux joins Escape and a function key typed within its escape time into the
// key with Alt, or passes both sequences in one go: either is Escape, then
// the key. Here Escape closes the open menu and F8 opens the channel editor.
TEST(TerminalsEndToEnd, EscapeFollowedAtOnceByAFunctionKeyIsBothKeys) {
  for (const char* joined : {"\033[19;3~", "\033\033[19~"}) {
    TmuxSession app(WithoutPorts());
    PassStartUpBoxes(app);
    app.SendKeys({"M-f"});
    ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
    app.SendText(joined);
    ASSERT_TRUE(app.WaitForText("RX Frequency")) << app.Dump();
    EXPECT_FALSE(app.ScreenContains("Load      F4")) << app.Dump();
    app.SendKeys({"Escape"});
    ASSERT_TRUE(app.WaitForTextGone("RX Frequency")) << app.Dump();
    ExitWithOk(app);
  }
}

TEST(TerminalsEndToEnd, CtrlCOnTheMainScreenAsksLikeCtrlX) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"C-c"});
  ASSERT_TRUE(app.WaitForText("Do you really want to go back to DOS ?")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Do you really want")) << app.Dump();
  // In a box Ctrl-C is no key: the box stays.
  app.SendKeys({"F8"});
  ASSERT_TRUE(app.WaitForText("RX Frequency")) << app.Dump();
  app.SendKeys({"C-c"});
  // A digit that reaches the frequency field shows that the editor took
  // Ctrl-C before it and is still open.
  app.SendText("4");
  ASSERT_TRUE(app.WaitForText("RX Frequency                :  400.0000")) << app.Dump();
  EXPECT_FALSE(app.ScreenContains("Do you really want")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("RX Frequency")) << app.Dump();
  ExitWithOk(app);
}

TEST(TerminalsEndToEnd, CtrlZStopsTheProgramAndFgBringsBackTheScreenAsItWas) {
  const char* binary = std::getenv("RK570_BINARY");
  ASSERT_NE(binary, nullptr);
  TmuxOptions shell;
  shell.binary = "/bin/bash";
  shell.arguments = {"--norc", "--noprofile", "-i"};
  shell.environment = {{"PS1", "shell$ "}};
  TmuxSession app(shell);
  ASSERT_TRUE(app.WaitForText("shell$")) << app.Dump();
  std::string command = ShellQuote(binary);
  for (const auto& word : NoPorts) command += " " + word;
  app.SendText(command);
  app.SendKeys({"Enter"});
  PassStartUpBoxes(app);
  app.SendKeys({"M-f"});
  ASSERT_TRUE(app.WaitForText("Load      F4")) << app.Dump();
  app.SendKeys({"C-z"});
  ASSERT_TRUE(app.WaitForText("Stopped")) << app.Dump();
  EXPECT_EQ(app.PaneFormat("#{alternate_on}"), "0") << app.Dump();
  EXPECT_FALSE(app.ScreenContains("Load      F4")) << app.Dump();
  app.SendText("fg");
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("Load      F4")) << "the menu is open again" << app.Dump();
  EXPECT_TRUE(app.ScreenContains("RK570, V1.9")) << app.Dump();
  EXPECT_EQ(app.PaneFormat("#{alternate_on}"), "1");
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("Load      F4")) << "and still answers" << app.Dump();
  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText("Do you really want to go back to DOS ?")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("shell$")) << app.Dump();
}

}  // namespace
}  // namespace rk570::e2e
