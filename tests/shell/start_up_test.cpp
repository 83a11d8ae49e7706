// Start-up: the display box with and without DISPLAY.CFG, the model box, the
// exit box, on the scripted terminal.
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/display_config.h"
#include "shell/main_menu.h"
#include "support/named_cases.h"
#include "support/test_session.h"

namespace rk570::shell {
namespace {

// The common session; a port named by a path in its directory does not exist.
using ShellTest = rk570::testing::SessionTest;
using rk570::testing::RowWith;
using ui::keys::Enter;
using ui::keys::Escape;
using ui::keys::Tab;

constexpr std::uint8_t ColourScreen = ui::MakeAttribute(15, 1);
constexpr std::uint8_t MonochromeScreen = ui::MakeAttribute(15, 0);

struct DisplayCase {
  const char* name;
  const char* file = "";  // DISPLAY.CFG's name in the directory, "" for none
  const char* contents = "";
  bool colour = false;       // the mode it gives
  bool switchMode = false;   // answer the box with its second button
  const char* written = "";  // what the file holds afterwards, "" for no file

  friend void PrintTo(const DisplayCase& c, std::ostream* os) {
    rk570::testing::PrintRow(os, c.name, "file", c.file, "contents", c.contents, "colour", c.colour,
                             "switchMode", c.switchMode, "written", c.written);
  }
};

class DisplayStart : public ShellTest, public ::testing::WithParamInterface<DisplayCase> {};

// StartUp runs from the display box to the exit box and returns only at the end, so all keys and
// screen checks are queued before the call and take place in that order.
TEST_P(DisplayStart, TheBoxOffersTheCurrentModeFirstAndASwitchIsWritten) {
  const DisplayCase& c = GetParam();
  if (*c.file != '\0') dir.WriteFile(c.file, c.contents);
  const char* first = c.colour ? "< Color >" : "< Monochrome >";
  const char* second = c.colour ? "< Monochrome >" : "< Color >";
  term.Then([&] {
    EXPECT_EQ(screen().At(5, 5).Attribute, c.colour ? ColourScreen : MonochromeScreen);
    EXPECT_EQ(screen().At(1, 2).Attribute, ui::MakeAttribute(c.colour ? 4 : 15, 7));
    // The offset counts from column 10, so 26 means that the name starts in column 36.
    EXPECT_EQ(screen().Text(8, 10, 70).find("RK570U/V"), 26u);
    EXPECT_NE(screen().Text(9, 10, 70).find("Version  1.9"), std::string::npos);
    EXPECT_NE(screen().Text(10, 10, 70).find("Programming software for RK570 radios"),
              std::string::npos);
    EXPECT_NE(screen().Text(12, 10, 70).find("Running this software on"), std::string::npos);
    const std::string buttons = screen().Text(15, 10, 70);
    ASSERT_NE(buttons.find(first), std::string::npos);
    EXPECT_LT(buttons.find(first), buttons.find(second));
  });
  if (c.switchMode) term.Key(Tab);
  term.Key(Enter);
  term.Then([&] {
    // A switch inverts the mode, hence the comparison: colour with a switch gives monochrome,
    // monochrome with a switch gives colour, and without one the mode stays.
    const bool colourNow = c.colour != c.switchMode;
    EXPECT_EQ(screen().At(20, 5).Attribute, colourNow ? ColourScreen : MonochromeScreen);
    EXPECT_NE(RowWith(screen(), "Select Model: RK570 P1/P2 or RK570 P3"), 0);
  });
  term.Key(Escape);  // the model box
  term.Key(ui::keys::CtrlX);
  term.Key(Enter);  // OK in the exit box
  StartUp(session(), {dir.PathOf("com1"), dir.PathOf("com2")});

  EXPECT_EQ(state.DisplayMode, c.colour != c.switchMode ? data::Colour : data::Monochrome);
  // An existing file is rewritten under the spelling it has, such as Display.Cfg; a new one is
  // named display.cfg.
  const std::string written = *c.file != '\0' ? c.file : "display.cfg";
  if (*c.written == '\0') {
    EXPECT_FALSE(dir.Exists("display.cfg")) << "nothing written";
  } else {
    EXPECT_EQ(dir.ReadFile(written), c.written);
  }
  // Confirming the current mode must leave the file byte for byte as it was, even when its text is
  // not a number.
  if (*c.file != '\0' && !c.switchMode) {
    EXPECT_EQ(dir.ReadFile(c.file), c.contents);
  }
  // The end: the whole screen cleared to bright white on black.
  EXPECT_EQ(screen().RowText(1), std::string(80, ' '));
  EXPECT_EQ(screen().At(25, 80).Attribute, MonochromeScreen);
  EXPECT_TRUE(term.ScriptEmpty());
}

// Without a usable number the box starts in monochrome: no file, an empty one, plain text, or
// 70000, which does not fit in 16 bits. 0 is monochrome too, while other numbers such as 5 are
// colour. A switch writes -1 for colour and 0 for monochrome, so a 5 that is switched becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayStart,
    ::testing::Values(
        DisplayCase{.name = "no file"},
        DisplayCase{.name = "no file, switched", .switchMode = true, .written = "-1 \r\n"},
        DisplayCase{.name = "monochrome",
                    .file = "DISPLAY.CFG",
                    .contents = " 0 \r\n",
                    .written = " 0 \r\n"},
        DisplayCase{.name = "any other number is colour, switched",
                    .file = "DISPLAY.CFG",
                    .contents = "5\r\n",
                    .colour = true,
                    .switchMode = true,
                    .written = " 0 \r\n"},
        DisplayCase{.name = "small letters, colour",
                    .file = "display.cfg",
                    .contents = "-1 \r\n",
                    .colour = true,
                    .written = "-1 \r\n"},
        DisplayCase{.name = "mixed letters, colour, switched",
                    .file = "Display.Cfg",
                    .contents = "-1 \r\n",
                    .colour = true,
                    .switchMode = true,
                    .written = " 0 \r\n"},
        DisplayCase{.name = "empty file", .file = "DISPLAY.CFG"},
        DisplayCase{.name = "not a number",
                    .file = "DISPLAY.CFG",
                    .contents = "colour\r\n",
                    .written = "colour\r\n"},
        DisplayCase{.name = "out of range, switched",
                    .file = "DISPLAY.CFG",
                    .contents = "70000 \r\n",
                    .switchMode = true,
                    .written = "-1 \r\n"},
        DisplayCase{.name = "another file name", .file = "DISPLAY.TXT", .contents = "-1 \r\n"}),
    rk570::testing::RowName());

// The first item ends at a blank or a comma, and all of it must be a number: "3,4" gives 3 but
// "1x" gives 0. Fractions are rounded, 2.6 to 3. A value outside -32768 to 32767 gives 0 and is
// not clipped, so -32768 just fits and 32768 is one too many.
TEST(DisplayConfigText, FirstItemAsA16BitNumber) {
  const std::pair<const char*, ui::i16> cases[] = {
      {"-1 \r\n", -1}, {" 0 \r\n", 0}, {"5", 5},     {"  12 7\r\n", 12},
      {"3,4", 3},      {"2.6", 3},     {"", 0},      {"\r\n", 0},
      {"x1", 0},       {"1x", 0},      {"32768", 0}, {"-32768", -32768},
      {"1e400", 0},    {"nan", 0},
  };
  for (const auto& [text, mode] : cases) EXPECT_EQ(ParseDisplayConfig(text), mode) << text;
}

// The three files exist side by side only where the file system tells capital and small letters
// apart. DISPLAY.CFG alone holds 0, so the mode shows that it was read; the other two both hold
// -1, and there only the name from FindDisplayConfig tells them apart.
TEST_F(ShellTest, OfSeveralSpellingsOfTheNameTheCapitalOneIsRead) {
  dir.WriteFile("display.cfg", "-1 \r\n");
  dir.WriteFile("Display.cfg", "-1 \r\n");
  dir.WriteFile("DISPLAY.CFG", " 0 \r\n");
  ReadDisplayConfig(session());
  EXPECT_EQ(state.DisplayMode, data::Monochrome);
  EXPECT_EQ(FindDisplayConfig(session()), "DISPLAY.CFG");
  std::filesystem::remove(dir.PathOf("DISPLAY.CFG"));
  EXPECT_EQ(FindDisplayConfig(session()), "Display.cfg");
  ReadDisplayConfig(session());
  EXPECT_EQ(state.DisplayMode, data::Colour);
}

// The rounds share one session, so the last one enters StartUp with the P3 of the round before.
// Escape must still give P1P2, although Tab had moved to the other button.
TEST_F(ShellTest, TheModelBoxSetsTheModelAndEscapeGivesP1P2) {
  const std::pair<std::vector<ui::Key>, ui::i16> cases[] = {
      {{Enter}, data::P1P2}, {{Tab, Enter}, data::P3}, {{Tab, Escape}, data::P1P2}};
  for (const auto& testCase : cases) {
    const auto& keys = testCase.first;
    const auto model = testCase.second;
    term.Key(Enter);  // the display box
    term.Then([&] {
      const int row = RowWith(screen(), "Select Model: RK570 P1/P2 or RK570 P3");
      EXPECT_EQ(row, 9);
      EXPECT_NE(screen().Text(10, 19, 60).find("(Model number on rear plate)"), std::string::npos);
      EXPECT_NE(screen().Text(13, 19, 60).find("< P1/P2 >"), std::string::npos);
    });
    for (ui::Key k : keys) term.Key(k);
    // This step runs between the model box and the exit keys. It refers to variables of the
    // current round, so the script has to be used up before the round ends.
    term.Then([&] { EXPECT_EQ(state.Data.Model, model); });
    term.Key(ui::keys::CtrlX);
    term.Key(Enter);
    StartUp(session(), {dir.PathOf("a"), dir.PathOf("b")});
    EXPECT_EQ(state.Data.Model, model);
  }
}

TEST_F(ShellTest, TheExitBoxReturnsToTheMenuOnCancelAndEscapeAndEndsOnOk) {
  state.Ports = {};
  BuildMenuBar(session());
  ui.ClearScreen(15, 0);
  ui.DrawMenuBar();
  state.Data.Channel(4).RxFrequency = 450.0125;
  // This is a copy, not a reference: the live screen goes on changing while boxes open, and each
  // return to the menu must match this picture in every cell.
  const ui::Screen menuScreen = ui.screen();
  const auto exitBoxShown = [&] {
    EXPECT_EQ(screen().Text(8, 18, 58), "   Do you really want to go back to DOS ?");
    const std::string buttons = screen().Text(11, 18, 62);
    EXPECT_LT(buttons.find("< OK >"), buttons.find("< Cancel >"));
  };
  const auto backAtTheMenu = [&] {
    EXPECT_EQ(screen(), menuScreen);
    EXPECT_EQ(state.Data.Channel(4).RxFrequency, 450.0125);
  };
  term.Key(ui::keys::CtrlX);
  term.Then(exitBoxShown);
  term.Key(Escape);
  term.Then(backAtTheMenu);
  term.Key(ui::keys::AltOf('f'));
  // With the File menu open, the letter x chooses Exit and leads to the same box as Ctrl-X.
  term.Key('x');
  term.Then(exitBoxShown);
  term.Key(Tab);
  term.Key(Enter);  // Cancel
  term.Then(backAtTheMenu);
  term.Key('q');  // no menu key: nothing happens
  term.Key(ui::keys::CtrlX);
  term.Key(Enter);  // OK
  // The loop comes back only on OK. Had Escape or Cancel ended it earlier, keys would remain in
  // the script and the next check would fail.
  RunMainLoop(session());
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_EQ(term.beeps(), 0);
}

}  // namespace
}  // namespace rk570::shell
