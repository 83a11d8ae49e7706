// The menu bar and its pull-down menus on the headless terminal.
#include <gtest/gtest.h>

#include "support/headless_terminal.h"
#include "ui/toolkit.h"

namespace rk570::ui {
namespace {

// These five attributes are built from the same numbers as the SetMenuColours call in SetUp,
// foreground first and background second, and have to change with it.
constexpr std::uint8_t Normal = MakeAttribute(0, 7);
constexpr std::uint8_t Access = MakeAttribute(4, 7);
constexpr std::uint8_t Selected = MakeAttribute(15, 0);
constexpr std::uint8_t SelectedAccess = MakeAttribute(12, 0);
constexpr std::uint8_t Disabled = MakeAttribute(8, 7);

class MenuTest : public ::testing::Test {
 protected:
  // In DefineMenuEntry, entry 0 is the title, the third argument is the state (0 disabled, 1
  // enabled, 2 checked) and the last is the 1-based position of the access letter: 2 makes it the
  // r of Freq.Band. The titles must be defined before LayOutMenuBar, which places them by length,
  // and the bar drawn after ClearScreen, which would wipe it.
  void SetUp() override {
    ui.InitMenuTables();
    ui.DefineMenuEntry(1, 0, 1, "File", 1);
    ui.DefineMenuEntry(1, 1, 1, "Load      F4", 1);
    ui.DefineMenuEntry(1, 2, 1, "Save      F2", 1);
    ui.DefineMenuEntry(1, 3, 0, "Delete      ", 1);  // disabled for these tests
    ui.DefineMenuEntry(1, 4, 1, "Print     F5", 1);
    ui.DefineMenuEntry(1, 5, 1, "-", 1);
    ui.DefineMenuEntry(1, 6, 1, "Help      F1", 1);
    ui.DefineMenuEntry(1, 7, 1, "Exit      Ctrl-X", 2);
    ui.DefineMenuEntry(2, 0, 1, "Freq.Band", 2);
    ui.DefineMenuEntry(2, 1, 2, " UHF   ", 2);
    ui.DefineMenuEntry(2, 2, 1, " VHF   ", 2);
    ui.DefineMenuEntry(3, 0, 1, "Data", 1);
    ui.DefineMenuEntry(3, 1, 1, "Copy           F10", 2);
    ui.DefineMenuEntry(4, 0, 1, "Transfer", 1);
    ui.DefineMenuEntry(4, 1, 1, "Program      F6", 1);
    ui.DefineMenuEntry(5, 0, 1, "Port", 1);
    ui.DefineMenuEntry(5, 1, 0, " COM1   ", 5);
    ui.DefineMenuEntry(5, 2, 2, " COM2   ", 5);
    ui.DefineMenuEntry(6, 0, 1, "    Alt= Menu ", 1);
    ui.DefineMenuEntry(7, 0, 1, "   RK570, V1.9", 1);
    ui.BindShortcutKey(1, 1, keys::F4);
    ui.BindShortcutKey(1, 3, keys::F9);  // bound to the disabled entry
    ui.BindShortcutKey(1, 7, keys::CtrlX);
    ui.EnableShortcutKeys();
    ui.SetMenuColours(0, 7, 4, 8, 15, 0, 12);
    ui.LayOutMenuBar();
    ui.ClearScreen(15, 1);
    ui.DrawMenuBar();
  }

  // Polls once and returns the pending selection as (menu, entry), or (0, 0).
  std::pair<i16, i16> PollOnce() {
    // One poll handles a whole visit to a menu, from the key that opens it to the choice or
    // Escape. State is -1 while a selection is pending and is read first, as menu and entry count
    // only then; reading both takes the selection.
    ui.PollMenuKey();
    if (ui.TakeMenuSelection(selection::State) != -1) return {0, 0};
    const i16 m = ui.TakeMenuSelection(selection::Menu);
    return {m, ui.TakeMenuSelection(selection::Entry)};
  }

  HeadlessTerminal term;
  // Declared after term, which it is built on, so that it is constructed later and destroyed
  // earlier.
  Toolkit ui{term};
};

// A title starts at the column of the one before it, plus that one's length, plus 2: 2 + 4 + 2 =
// 8, then 8 + 9 + 2 = 19. The blank at the end of the sixth title does not count, so the seventh
// starts at 41 + 13 + 2 = 56.
TEST_F(MenuTest, TitlesSitTwoBlanksApartWithTheirAccessLettersColoured) {
  const int expected[] = {2, 8, 19, 25, 35, 41, 56};
  for (i16 m = 1; m <= 7; ++m) EXPECT_EQ(ui.MenuTitleColumn(m), expected[m - 1]) << "menu " << m;
  EXPECT_EQ(ui.screen().RowText(1),
            " File  Freq.Band  Data  Transfer  Port      Alt= Menu     RK570, V1.9" +
                std::string(11, ' '));
  for (int column = 1; column <= 80; ++column) {
    // Freq.Band starts at column 8 but its access letter is the second, hence column 9. Columns 41
    // and 56 hold blanks, coloured all the same.
    const bool accessLetter = column == 2 || column == 9 || column == 19 || column == 25 ||
                              column == 35 || column == 41 || column == 56;
    EXPECT_EQ(ui.screen().At(1, column).Attribute, accessLetter ? Access : Normal)
        << "column " << column;
  }
}

// The box takes its width from the longest entry, the 16 characters of Exit, plus a blank and a
// border on either side: 20 columns, starting one to the left of the title. Entry n is on row n +
// 2.
TEST_F(MenuTest, AltFOpensTheFileMenuUnderItsTitleAndEscapeRestoresTheScreen) {
  const Screen before = ui.screen();
  term.Key(keys::AltOf('f'));
  term.Then([&] {
    const Screen& s = term.screen();
    EXPECT_EQ(s.Text(2, 1, 20), "\xDA" + std::string(18, '\xC4') + "\xBF");
    EXPECT_EQ(s.Text(3, 1, 20), "\xB3 Load      F4     \xB3");
    EXPECT_EQ(s.Text(5, 1, 20), "\xB3 Delete           \xB3");
    EXPECT_EQ(s.Text(7, 1, 20), "\xC3" + std::string(18, '\xC4') + "\xB4");
    EXPECT_EQ(s.Text(9, 1, 20), "\xB3 Exit      Ctrl-X \xB3");
    EXPECT_EQ(s.Text(10, 1, 20), "\xC0" + std::string(18, '\xC4') + "\xD9");
    EXPECT_EQ(s.At(11, 1), before.At(11, 1));
    // The open title and the first entry are selected; the others plain.
    EXPECT_EQ(s.At(1, 2).Attribute, SelectedAccess);
    EXPECT_EQ(s.At(1, 3).Attribute, Selected);
    EXPECT_EQ(s.At(3, 3).Attribute, SelectedAccess);
    EXPECT_EQ(s.At(3, 4).Attribute, Selected);
    EXPECT_EQ(s.At(4, 3).Attribute, Access);
    EXPECT_EQ(s.At(4, 4).Attribute, Normal);
    EXPECT_EQ(s.At(5, 3).Attribute, Disabled);
    EXPECT_EQ(s.At(9, 4).Attribute, Access);  // "x" of Exit
  });
  term.Key(keys::Escape);
  EXPECT_EQ(PollOnce(), std::make_pair(i16{0}, i16{0}));
  EXPECT_EQ(term.screen(), before);
}

// A click on row 8 takes entry 8 - 2 = 6. Up from Load wraps to Exit, entry 7, and the second Up
// gives 6. Left from File passes over titles 7 and 6, which have no entries, and opens menu 5 on
// its first enabled entry, 2.
TEST_F(MenuTest, EntriesAreChosenByEnterAccessLetterOrClick) {
  struct Case {
    const char* how;
    std::vector<InputEvent> inputs;
    std::pair<i16, i16> chosen;
  };
  const std::vector<Case> cases = {
      {"Down, Enter",
       {InputEvent::OfKey(keys::AltOf('f')), InputEvent::OfKey(keys::Down),
        InputEvent::OfKey(keys::Enter)},
       {1, 2}},
      {"Down skips the disabled entry",
       {InputEvent::OfKey(keys::AltOf('f')), InputEvent::OfKey(keys::Down),
        InputEvent::OfKey(keys::Down), InputEvent::OfKey(keys::Enter)},
       {1, 4}},
      {"Up wraps and skips the separator",
       {InputEvent::OfKey(keys::AltOf('F')), InputEvent::OfKey(keys::Up),
        InputEvent::OfKey(keys::Up), InputEvent::OfKey(keys::Enter)},
       {1, 6}},
      {"access letter", {InputEvent::OfKey(keys::AltOf('f')), InputEvent::OfKey('x')}, {1, 7}},
      {"click on the title, click on an entry",
       {InputEvent::OfClick(1, 4), InputEvent::OfClick(8, 10)},
       {1, 6}},
      {"Right moves to the next menu",
       {InputEvent::OfKey(keys::AltOf('f')), InputEvent::OfKey(keys::Right),
        InputEvent::OfKey(keys::Enter)},
       {2, 1}},
      {"Left wraps to the Port menu, whose COM1 is disabled",
       {InputEvent::OfKey(keys::AltOf('f')), InputEvent::OfKey(keys::Left),
        InputEvent::OfKey(keys::Enter)},
       {5, 2}},
      {"Alt of another title inside a menu",
       {InputEvent::OfKey(keys::AltOf('f')), InputEvent::OfKey(keys::AltOf('t')),
        InputEvent::OfKey('p')},
       {4, 1}},
      {"a click on the bar opens Freq.Band",
       {InputEvent::OfClick(1, 12), InputEvent::OfKey('v')},
       {2, 2}},
  };
  for (const auto& c : cases) {
    for (const auto& input : c.inputs) {
      if (input.type == InputEvent::Type::Click) {
        term.Click(input.row, input.column);
      } else {
        term.Key(input.key);
      }
    }
    const auto got = PollOnce();
    EXPECT_EQ(got, c.chosen) << c.how;
    EXPECT_EQ(ui.TakeMenuSelection(selection::State), 0) << c.how << ": the selection was taken";
  }
}

TEST_F(MenuTest, ADisabledEntryCannotBeChosenByLetterClickOrShortcut) {
  term.Key(keys::AltOf('f'));
  term.Key('d');     // Delete's access letter: nothing
  term.Click(5, 5);  // Delete's row: nothing, the menu stays open
  // The letter and the click leave the menu open, so this Escape is used up closing it. Had the
  // menu closed earlier, Escape would still be queued and the later poll would return it in place
  // of F9.
  term.Key(keys::Escape);
  EXPECT_EQ(PollOnce(), std::make_pair(i16{0}, i16{0}));
  term.Key(keys::F9);  // bound to Delete
  EXPECT_EQ(ui.PollMenuKey(), keys::F9);
  EXPECT_EQ(ui.TakeMenuSelection(selection::State), 0);
  EXPECT_TRUE(term.ScriptEmpty());
}

TEST_F(MenuTest, AShortcutKeyMakesItsSelectionPendingWithoutOpeningAMenu) {
  const Screen before = ui.screen();
  term.Key(keys::CtrlX);
  EXPECT_EQ(ui.PollMenuKey(), MenuSelectionPending);
  EXPECT_EQ(ui.PollMenuKey(), MenuSelectionPending) << "still pending until taken";
  EXPECT_EQ(ui.TakeMenuSelection(selection::State), -1);
  EXPECT_EQ(ui.TakeMenuSelection(selection::Menu), 1);
  EXPECT_EQ(ui.TakeMenuSelection(selection::Entry), 7);
  EXPECT_EQ(ui.TakeMenuSelection(selection::State), 0);
  EXPECT_EQ(ui.screen(), before);
  // Other keys come back as they are; no input at all gives None.
  term.Key('a');
  EXPECT_EQ(ui.PollMenuKey(), 'a');
  EXPECT_EQ(ui.PollMenuKey(), keys::None);
}

// The mark replaces the first blank of the text, so an entry keeps its width when checked. UHF
// starts out checked in SetUp and is set back to Enabled here, which leaves VHF the only mark.
TEST_F(MenuTest, CheckedEntriesCarryTheMarkInTheirLeadingBlank) {
  ui.SetMenuEntryState(2, 1, menu::Enabled);
  ui.SetMenuEntryState(2, 2, menu::Checked);
  EXPECT_EQ(ui.MenuEntryState(2, 2), menu::Checked);
  term.Key(keys::AltOf('r'));
  term.Then([&] {
    EXPECT_EQ(term.screen().Text(3, 7, 17), "\xB3  UHF    \xB3");
    EXPECT_EQ(term.screen().Text(4, 7, 17), "\xB3 \xFBVHF    \xB3");
  });
  term.Key(keys::Escape);
  // This poll runs the queued key, check and Escape. Without it the next poll would end at that
  // Escape, and the Port menu would not be opened.
  PollOnce();
  term.Key(keys::AltOf('p'));
  term.Then([&] {
    EXPECT_EQ(term.screen().Text(3, 34, 45), "\xB3  COM1    \xB3");
    EXPECT_EQ(term.screen().At(3, 37).Attribute, Disabled);
    EXPECT_EQ(term.screen().At(4, 37).Attribute, Selected) << "COM1 disabled: COM2 is current";
    // The literal is split after the mark because C is a hex digit and would be read as part of
    // the escape. The V of VHF above is not one.
    EXPECT_EQ(term.screen().Text(4, 34, 45),
              "\xB3 \xFB"
              "COM2    \xB3");
  });
  term.Key(keys::Escape);
  PollOnce();
  EXPECT_TRUE(term.ScriptEmpty());
}

// The clicks fall on the sixth and seventh titles, which start at columns 41 and 56. Each is used
// up by one poll, which returns None.
TEST_F(MenuTest, TitlesWithoutEntriesOpenNothing) {
  const Screen before = ui.screen();
  term.Click(1, 45);
  term.Click(1, 60);
  EXPECT_EQ(ui.PollMenuKey(), keys::None);
  EXPECT_EQ(ui.PollMenuKey(), keys::None);
  EXPECT_EQ(ui.TakeMenuSelection(selection::State), 0);
  EXPECT_EQ(ui.screen(), before);
}

TEST_F(MenuTest, AClickOutsideClosesTheMenu) {
  const Screen before = ui.screen();
  term.Key(keys::AltOf('d'));
  term.Click(20, 70);
  EXPECT_EQ(PollOnce(), std::make_pair(i16{0}, i16{0}));
  EXPECT_EQ(ui.screen(), before);
  EXPECT_TRUE(term.ScriptEmpty());
}

// Ten titles of 5 put the last at 2 + 9 * 7 = 65, ending at column 69. With 19 characters it would
// end at 83, past the 80 columns, and LayOutMenuBar throws.
TEST(MenuBarLayout, StopsWhenTheTitlesDoNotFitTheScreen) {
  HeadlessTerminal term;
  Toolkit ui(term);
  ui.InitMenuTables();
  for (i16 m = 1; m <= 10; ++m) ui.DefineMenuEntry(m, 0, 1, "Title", 1);
  ui.LayOutMenuBar();  // 10 titles of 5 fit: the last starts at column 65
  EXPECT_EQ(ui.MenuTitleColumn(10), 65);
  ui.DefineMenuEntry(10, 0, 1, "A much longer title", 1);
  try {
    ui.LayOutMenuBar();
    FAIL() << "no stop";
  } catch (const FatalToolkitError& error) {
    EXPECT_EQ(error.message, "Menu bar longer than screen!  Cannot function!");
  }
}

}  // namespace
}  // namespace rk570::ui
