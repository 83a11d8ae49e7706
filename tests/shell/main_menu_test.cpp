// The menu bar the shell builds and the menu choices it handles itself.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>
#include <utility>

#include "files/data_file_format.h"
#include "shell/menu_numbers.h"
#include "support/named_cases.h"
#include "support/test_session.h"

namespace rk570::shell {
namespace {

// The common session; a port named by a path in its directory does not exist.
using ShellTest = rk570::testing::SessionTest;
using rk570::testing::RowWith;
using ui::i16;
namespace st = ui::menu;

// BuildMenuBar fills the toolkit's menus and DrawMenuBar paints them; the results are read back
// through ui. Text takes a row, a first and a last column, both ends included, so 71 characters
// are compared here.
TEST_F(ShellTest, TheBarHoldsTheProgramsTitlesEntriesAndShortcutKeys) {
  BuildMenuBar(session());
  ui.ClearScreen(15, 1);
  ui.DrawMenuBar();
  EXPECT_EQ(ui.screen().Text(1, 1, 71),
            " File  Freq.Band  Data  Transfer  Port      Alt= Menu     RK570, V1.9  ");
  // Each title starts two columns after the end of the one before: File at 2 with 4 letters gives
  // 2 + 4 + 2 = 8, and Freq.Band with 9 gives 8 + 9 + 2 = 19. The sixth title begins with blanks,
  // so its column is 41 although the A of Alt stands in 45.
  const int columns[] = {2, 8, 19, 25, 35, 41, 56};
  for (i16 m = 1; m <= 7; ++m) EXPECT_EQ(ui.MenuTitleColumn(m), columns[m - 1]);
  EXPECT_EQ(ui.MenuEntryState(2, 1), st::Checked);
  EXPECT_EQ(ui.MenuEntryState(2, 2), st::Enabled);
  EXPECT_EQ(ui.MenuEntryState(1, 8), st::Absent);

  const std::pair<ui::Key, std::pair<i16, i16>> shortcuts[] = {
      {ui::keys::F4, {1, 1}}, {ui::keys::F2, {1, 2}},    {ui::keys::F5, {1, 4}},
      {ui::keys::F1, {1, 6}}, {ui::keys::CtrlX, {1, 7}}, {ui::keys::F10, {3, 1}},
      {ui::keys::F3, {3, 2}}, {ui::keys::F8, {3, 3}},    {ui::keys::F9, {3, 4}},
      {ui::keys::F6, {4, 1}}, {ui::keys::F7, {4, 2}},
  };
  for (const auto& [key, choice] : shortcuts) {
    term.Key(key);
    ASSERT_EQ(ui.PollMenuKey(), ui::MenuSelectionPending) << "key " << key;
    // The menu number is taken in its own statement, before the entry number, because C++ leaves
    // the order open in which the arguments of make_pair are evaluated. F9, for example, must give
    // 3 and then 4.
    const i16 m = ui.TakeMenuSelection(0);
    EXPECT_EQ(std::make_pair(m, ui.TakeMenuSelection(1)), choice) << "key " << key;
  }
  // Delete, the bands and the ports have no shortcut key.
  for (ui::Key key : {ui::keys::Delete, ui::keys::Extended(133)}) {
    term.Key(key);
    EXPECT_EQ(ui.PollMenuKey(), key);
  }
}

// Each entry of the table names the key bound to it, and no other key: the
// text and the binding come from one row and cannot drift apart.
TEST(MainMenuTable, EveryEntryNamesItsOwnShortcutKey) {
  namespace k = ui::keys;
  const std::pair<ui::Key, std::string_view> names[] = {
      {k::F1, " F1"}, {k::F2, " F2"},   {k::F3, " F3"},        {k::F4, " F4"},
      {k::F5, " F5"}, {k::F6, " F6"},   {k::F7, " F7"},        {k::F8, " F8"},
      {k::F9, " F9"}, {k::F10, " F10"}, {k::CtrlX, " Ctrl-X"},
  };
  int bound = 0;
  for (const MenuRow& row : MainMenuRows()) {
    SCOPED_TRACE(row.text);
    for (const auto& [key, name] : names) {
      const bool named = row.text.ends_with(name);
      // The comparison works both ways: a row that shows F4 but is bound to F5 fails twice, for F4
      // as named but not bound and for F5 as bound but not named.
      EXPECT_EQ(named, row.shortcut == key) << name;
    }
    // Together with the title check below, this keeps shortcuts off titles: a bound row needs a
    // run function, while a row with entry 0 must have none.
    if (row.shortcut != k::None) {
      ++bound;
      EXPECT_NE(row.run, nullptr) << "a key bound to an entry that runs nothing";
    }
    if (row.entry == 0) {
      EXPECT_EQ(row.run, nullptr) << "a title runs nothing";
    }
  }
  // A key on two rows would pass the loop but make the count 12, and a listed key on no row would
  // make it 10, where 11 is expected.
  EXPECT_EQ(bound, static_cast<int>(std::size(names)));
}

// PollMenuKey opens the menu on Alt-F and stays in it until Escape, so the look at the open menu
// has to be queued between the two keys. Entry e stands in row e + 2: Load, entry 1, in row 3 and
// Exit, entry 7, in row 9.
TEST_F(ShellTest, TheFileMenuShowsTheEntriesAsTheyAreWritten) {
  BuildMenuBar(session());
  ui.ClearScreen(15, 0);
  ui.DrawMenuBar();
  term.Key(ui::keys::AltOf('f'));
  term.Then([&] {
    EXPECT_EQ(screen().Text(3, 2, 19), " Load      F4     ");
    EXPECT_EQ(screen().Text(5, 2, 19), " Delete           ");
    EXPECT_EQ(screen().Text(9, 2, 19), " Exit      Ctrl-X ");
  });
  term.Key(ui::keys::Escape);
  ui.PollMenuKey();
  EXPECT_TRUE(term.ScriptEmpty());
}

// The mark moves with the band, so exactly one of the two entries is Checked after each choice.
// The frequency is stored first to show that a new band does not convert or clear it.
TEST_F(ShellTest, BandEntriesSetTheBandAndTheMarksOnly) {
  BuildMenuBar(session());
  state.Data.Channel(1).RxFrequency = 450.0;
  DispatchMenuChoice(session(), 2, 2);
  EXPECT_EQ(state.Data.Band, data::Vhf);
  EXPECT_EQ(ui.MenuEntryState(2, 2), st::Checked);
  EXPECT_EQ(ui.MenuEntryState(2, 1), st::Enabled);
  EXPECT_EQ(state.Data.Channel(1).RxFrequency, 450.0) << "the channels are not touched";
  DispatchMenuChoice(session(), 2, 1);
  EXPECT_EQ(state.Data.Band, data::Uhf);
  EXPECT_EQ(ui.MenuEntryState(2, 1), st::Checked);
  EXPECT_EQ(ui.MenuEntryState(2, 2), st::Enabled);
  EXPECT_EQ(term.beeps(), 0);
}

// One row of the port table. The choice of COM2 starts from the state that the choice of COM1
// leaves, so the afterCom2 values hold only for this order.
struct PortCase {
  const char* name;
  i16 present;
  i16 selected;      // as start-up chooses it
  i16 com1, com2;    // entry states after the bar is built
  i16 afterCom1[3];  // SelectedPort, COM1 state, COM2 state after choosing COM1
  int beepsCom1;
  i16 afterCom2[3];  // ... and then choosing COM2
  int beepsCom2;

  // GoogleTest finds this function through its argument type and uses it to show the row of a
  // failed case; without it the struct would be printed as raw bytes.
  friend void PrintTo(const PortCase& c, std::ostream* os) {
    rk570::testing::PrintRow(os, c.name, "present", c.present, "selected", c.selected, "com1",
                             c.com1, "com2", c.com2, "afterCom1", c.afterCom1, "beepsCom1",
                             c.beepsCom1, "afterCom2", c.afterCom2, "beepsCom2", c.beepsCom2);
  }
};

class PortEntries : public ShellTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortEntries, FollowWhatWasFound) {
  const PortCase& c = GetParam();
  state.Ports.First.Present = (c.present & 1) != 0;  // 0 none, 1 COM1, 2 COM2, 3 both
  state.Ports.Second.Present = (c.present & 2) != 0;
  state.SelectedPort = c.selected;
  // Ports and selection have to be in place before this call, which derives the state of both port
  // entries from them.
  BuildMenuBar(session());
  EXPECT_EQ(ui.MenuEntryState(5, 1), c.com1);
  EXPECT_EQ(ui.MenuEntryState(5, 2), c.com2);
  DispatchMenuChoice(session(), 5, 1);
  EXPECT_EQ(state.SelectedPort, c.afterCom1[0]);
  EXPECT_EQ(ui.MenuEntryState(5, 1), c.afterCom1[1]);
  EXPECT_EQ(ui.MenuEntryState(5, 2), c.afterCom1[2]);
  EXPECT_EQ(term.beeps(), c.beepsCom1);
  DispatchMenuChoice(session(), 5, 2);
  EXPECT_EQ(state.SelectedPort, c.afterCom2[0]);
  EXPECT_EQ(ui.MenuEntryState(5, 1), c.afterCom2[1]);
  EXPECT_EQ(ui.MenuEntryState(5, 2), c.afterCom2[2]);
  // The terminal keeps a running count of beeps, so the sum is expected: 1 + 1 = 2 with no port, 0
  // + 1 = 1 with COM1 alone.
  EXPECT_EQ(term.beeps(), c.beepsCom1 + c.beepsCom2);
}

// Choosing a port that exists selects it, checks its entry and does not beep; the other entry is
// Enabled if its port exists and Disabled if not. Choosing a missing port beeps once and changes
// neither selection nor marks. With both ports, choosing COM2 moves SelectedPort from 1 to 2 and
// turns COM1 from Checked to Enabled.
INSTANTIATE_TEST_SUITE_P(Cases, PortEntries,
                         ::testing::Values(
                             // No port: COM2 checked, COM1 disabled, both choices only beep.
                             PortCase{.name = "no port",
                                      .present = 0,
                                      .selected = 0,
                                      .com1 = st::Disabled,
                                      .com2 = st::Checked,
                                      .afterCom1 = {0, st::Disabled, st::Checked},
                                      .beepsCom1 = 1,
                                      .afterCom2 = {0, st::Disabled, st::Checked},
                                      .beepsCom2 = 1},
                             PortCase{.name = "COM1 only",
                                      .present = 1,
                                      .selected = 1,
                                      .com1 = st::Checked,
                                      .com2 = st::Disabled,
                                      .afterCom1 = {1, st::Checked, st::Disabled},
                                      .beepsCom1 = 0,
                                      .afterCom2 = {1, st::Checked, st::Disabled},
                                      .beepsCom2 = 1},
                             PortCase{.name = "COM2 only",
                                      .present = 2,
                                      .selected = 2,
                                      .com1 = st::Disabled,
                                      .com2 = st::Checked,
                                      .afterCom1 = {2, st::Disabled, st::Checked},
                                      .beepsCom1 = 1,
                                      .afterCom2 = {2, st::Disabled, st::Checked},
                                      .beepsCom2 = 0},
                             PortCase{.name = "both ports",
                                      .present = 3,
                                      .selected = 1,
                                      .com1 = st::Checked,
                                      .com2 = st::Enabled,
                                      .afterCom1 = {1, st::Checked, st::Enabled},
                                      .beepsCom1 = 0,
                                      .afterCom2 = {2, st::Enabled, st::Checked},
                                      .beepsCom2 = 0}),
                         rk570::testing::RowName());

// Numbers without a command must pass without effect or beep: 1,5 lies between commands of the
// File menu, 6 and 7 are the titles at the right of the bar, and 9,9 and 0,0 are outside it.
TEST_F(ShellTest, ChoicesWithoutACommandDoNothing) {
  BuildMenuBar(session());
  const data::ProgramState before = state;
  for (const auto& [m, e] :
       std::vector<std::pair<i16, i16>>{{1, 5}, {6, 0}, {7, 1}, {9, 9}, {0, 0}}) {
    DispatchMenuChoice(session(), m, e);
  }
  EXPECT_EQ(state.Data, before.Data);
  EXPECT_EQ(state.CurrentChannel, before.CurrentChannel);
  EXPECT_EQ(state.SelectedPort, before.SelectedPort);
  EXPECT_EQ(state.FileName, before.FileName);
  EXPECT_FALSE(state.ExitRequested);
  // Exit only raises ExitRequested, and the call returns as usual.
  DispatchMenuChoice(session(), 1, 7);
  EXPECT_TRUE(state.ExitRequested);
  EXPECT_EQ(term.beeps(), 0);
}

}  // namespace
}  // namespace rk570::shell

namespace rk570::shell {
namespace {

// The band in the data and the mark in the menu are kept separately, so Load has to refresh the
// marks. Both ways out of the file list are covered: a file taken and the list given up.
TEST_F(ShellTest, LoadIsAlwaysFollowedByTheBandMarks) {
  BuildMenuBar(session());
  data::ProgramState vhf;
  data::ResetProgrammingData(vhf);
  vhf.Data.Band = data::Vhf;
  vhf.Data.Channel(1).RxFrequency = 150.5;
  vhf.Data.Channel(1).TxFrequency = 150.5;
  dir.WriteFile("VHF.DAT", files::DataFileText(vhf.Data));

  term.Key(ui::keys::Enter);  // takes the one file of the list
  DispatchMenuChoice(session(), 1, 1);
  EXPECT_EQ(state.Data.Band, data::Vhf);
  EXPECT_EQ(ui.MenuEntryState(2, 2), st::Checked);
  EXPECT_EQ(ui.MenuEntryState(2, 1), st::Enabled);

  // A load given up in the list still sets the marks from the band in force.
  state.Data.Band = data::Uhf;
  // The band was changed directly, so the marks still show VHF here; only the command's refresh
  // can bring the check back to entry 1.
  term.Key(ui::keys::Escape);
  DispatchMenuChoice(session(), 1, 1);
  EXPECT_EQ(ui.MenuEntryState(2, 1), st::Checked);
  EXPECT_EQ(ui.MenuEntryState(2, 2), st::Enabled);
  EXPECT_TRUE(term.ScriptEmpty());
}

// The file and transfer commands reach the editing layer only through the
// hooks the shell gives them.
TEST_F(ShellTest, TheShellsHooksGiveTheSaveHelpAndTheEditorAfterAFailedCheck) {
  session().hooks = MenuCommandHooks();
  BuildMenuBar(session());
  for (int i = 0; i < 3; ++i) term.Key(ui::keys::Tab);  // the field, OK, Cancel, Help
  term.Key(ui::keys::Enter);
  term.Then(
      [&] { EXPECT_NE(RowWith(screen(), " OK     : Save all of currently edited data"), 0); });
  term.Key(ui::keys::Enter);
  term.Key(ui::keys::Escape);
  DispatchMenuChoice(session(), menus::File, file_entries::Save);
  EXPECT_EQ(state.HelpTopic, data::SaveDialogTopic);

  state.SelectedPort = 1;  // no channel is programmed: the check fails
  // Enter is used up before the channel editor appears, and Escape leaves the editor. The empty
  // script at the end confirms that the step in between was run.
  term.Key(ui::keys::Enter);
  term.Then([&] { EXPECT_NE(RowWith(screen(), "CHANNEL DATA"), 0); });
  term.Key(ui::keys::Escape);
  DispatchMenuChoice(session(), menus::Transfer, transfer_entries::Program);
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_EQ(ui.ActiveWindow(), 0);
}

TEST_F(ShellTest, ChannelDataOpensAtChannelOneAndHelpAtTheMainMenuTopic) {
  BuildMenuBar(session());
  state.Data.Channel(1).RxFrequency = 450.0125;
  // CurrentChannel starts at 5, and HelpTopic below at 3, so that the expected 1 can only come
  // from the commands.
  state.CurrentChannel = 5;
  term.Then([&] {
    EXPECT_EQ(screen().Text(5, 5, 13), "CHANNEL 1");
    EXPECT_NE(RowWith(screen(), "450.0125"), 0);
  });
  term.Key(ui::keys::Escape);
  DispatchMenuChoice(session(), 3, 3);
  EXPECT_EQ(state.CurrentChannel, 1);

  state.HelpTopic = 3;
  term.Then([&] {
    EXPECT_NE(RowWith(screen(), " File       : Load    - Loads a programming data file"), 0);
  });
  term.Key(ui::keys::Enter);
  DispatchMenuChoice(session(), 1, 6);
  EXPECT_EQ(state.HelpTopic, 1);
  EXPECT_TRUE(term.ScriptEmpty());
}

}  // namespace
}  // namespace rk570::shell
