// The list picker: layout, scrolling, answers by key and by mouse.
#include <vector>

#include "ui/ui_fixture.h"

namespace rk570::ui::testing {
namespace {

// With width 14 the interior is rows 5 to 18, columns 29 to 52: lines on
// rows 5 to 16 (text from column 30), the scroll bar in column 52, the rule
// on row 17, "< OK >" at row 18 column 32 and "< Cancel >" at column 42.
class ListPicker : public UiTest {
 protected:
  // The digits in a name are the 1-based answer that picking it gives. Up to 99 a name has ten
  // characters, the width that Shown reads.
  static std::vector<std::string> Names(int n) {
    std::vector<std::string> names;
    for (int k = 1; k <= n; ++k) {
      names.push_back("FILE" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".DAT");
    }
    return names;
  }
  static std::string Line(const std::string& text) {
    std::string line = " " + text;
    line.resize(23, ' ');
    return line;
  }
  // The name shown on list line 1..12 (without the padding).
  std::string Shown(int line) const { return term.screen().Text(4 + line, 30, 39); }
  // Gives 0 when no line is reversed and -1 when more than one is, so comparing the result with a
  // line number also proves that there is a single selection bar.
  int ReversedLine() const {
    int found = 0;
    for (int line = 1; line <= 12; ++line) {
      if (term.screen().At(4 + line, 30).Attribute == DialogReversed)
        found = found == 0 ? line : -1;
    }
    return found;
  }
  // Counts as ReversedLine does: 0 for no thumb, -1 for more than one. A call also checks that the
  // rest of the column is trough.
  int ThumbLine() const {
    int found = 0;
    for (int line = 1; line <= 12; ++line) {
      const std::uint8_t c = term.screen().At(4 + line, 52).Character;
      if (c == 0xDB) found = found == 0 ? line : -1;
      if (c != 0xDB) {
        EXPECT_EQ(c, 0xB0);
      }
    }
    return found;
  }
};

TEST_F(ListPicker, Layout) {
  const Screen before = ui.screen();
  // PickFromList returns only once it has an answer, so checks on the open window are queued
  // before the call. They run in order with the keys, here ahead of the first Tab.
  term.Then([&] {
    const Screen& s = term.screen();
    EXPECT_EQ(s.Text(4, 28, 53), "\xDA" + std::string(24, '\xC4') + "\xBF");
    EXPECT_EQ(s.Text(5, 29, 51), Line("ALPHA.DAT"));
    EXPECT_EQ(s.Text(6, 29, 51), Line("BETA.DAT"));
    EXPECT_EQ(s.Text(7, 29, 51), Line("GAMMA.DAT"));
    for (int r = 8; r <= 16; ++r) EXPECT_EQ(s.Text(r, 29, 51), std::string(23, ' '));
    EXPECT_EQ(s.At(5, 29).Attribute, DialogReversed);
    EXPECT_EQ(s.At(5, 51).Attribute, DialogReversed);
    EXPECT_EQ(s.At(6, 30).Attribute, DialogText);
    EXPECT_EQ(s.At(5, 52).Character, 0xDB);
    for (int r = 6; r <= 16; ++r) EXPECT_EQ(s.At(r, 52).Character, 0xB0);
    EXPECT_EQ(s.Text(17, 28, 53), "\xC3" + std::string(24, '\xC4') + "\xB4");
    EXPECT_EQ(s.Text(18, 29, 52), "   < OK >    < Cancel > ");
    EXPECT_EQ(s.At(18, 32).Attribute, DialogHighlight);
    EXPECT_EQ(s.At(18, 42).Attribute, DialogText);
    EXPECT_EQ(s.Text(19, 28, 53), "\xC0" + std::string(24, '\xC4') + "\xD9");
  });
  term.Key(keys::Tab);
  term.Key(keys::Tab);
  // The first Tab goes from the list to OK, which was already highlighted as the default, and the
  // second to Cancel. Enter then answers for Cancel, hence the 0.
  term.Then([&] {
    EXPECT_EQ(term.screen().At(18, 32).Attribute, DialogText);
    EXPECT_EQ(term.screen().At(18, 42).Attribute, DialogHighlight);
  });
  term.Key(keys::Enter);
  EXPECT_EQ(ui.PickFromList({"ALPHA.DAT", "BETA.DAT", "GAMMA.DAT"}, 3, 14), 0);
  EXPECT_TRUE(ui.screen() == before);
  EXPECT_EQ(ui.ActiveWindow(), 0);
}

TEST_F(ListPicker, ScrollsWithTheSelection) {
  using namespace keys;
  const struct {
    std::vector<Key> keys;
    const char* firstShown;
    int reversedLine;
    int thumbLine;
  } steps[] = {
      {{}, "FILE01.DAT", 1, 1},
      {{PageDown}, "FILE13.DAT", 1, 5},
      {{Down, Down}, "FILE13.DAT", 3, 6},
      {{PageDown}, "FILE19.DAT", 9, 10},
      {{PageDown}, "FILE19.DAT", 12, 12},
      {{Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up}, "FILE18.DAT", 1, 7},
      {{PageUp}, "FILE06.DAT", 1, 2},
      {{Home}, "FILE01.DAT", 1, 1},
      {{Up}, "FILE01.DAT", 1, 1},
      {{End}, "FILE19.DAT", 12, 12},
      {{Down}, "FILE19.DAT", 12, 12},
  };
  for (const auto& step : steps) {
    for (Key k : step.keys) term.Key(k);
    // The callback runs later, inside PickFromList, so it refers to the element of steps, which
    // lives until the test ends, and to nothing local to the loop.
    term.Then([this, &step = step] {
      SCOPED_TRACE(step.firstShown);
      EXPECT_EQ(Shown(1), step.firstShown);
      EXPECT_EQ(ReversedLine(), step.reversedLine);
      EXPECT_EQ(ThumbLine(), step.thumbLine);
    });
  }
  term.Key(Enter);
  EXPECT_EQ(ui.PickFromList(Names(30), 30, 14), 30);
}

// The wheel: the highlighted line moves with the view and stays in sight,
// and the thumb follows.
TEST_F(ListPicker, TheWheelMovesTheSelectionWithTheView) {
  const struct {
    int direction;
    const char* firstShown;
    int reversedLine;
    int thumbLine;
  } steps[] = {
      {1, "FILE04.DAT", 1, 2}, {1, "FILE07.DAT", 1, 3},  {1, "FILE10.DAT", 1, 4},
      {1, "FILE13.DAT", 1, 5}, {1, "FILE16.DAT", 1, 6},  {1, "FILE19.DAT", 1, 7},
      {1, "FILE19.DAT", 4, 8}, {-1, "FILE16.DAT", 4, 7}, {-1, "FILE13.DAT", 4, 6},
  };
  for (const auto& step : steps) {
    term.Input(wheel(9, 35, step.direction));
    term.Then([this, &step = step] {
      SCOPED_TRACE(step.firstShown);
      EXPECT_EQ(Shown(1), step.firstShown);
      EXPECT_EQ(ReversedLine(), step.reversedLine);
      EXPECT_EQ(ThumbLine(), step.thumbLine);
    });
  }
  term.Key(keys::Enter);
  EXPECT_EQ(ui.PickFromList(Names(30), 30, 14), 16);
}

// Where the thumb and the selection bar share a row (the first line and the
// last), the thumb is drawn in the highlight colour, apart from the bar;
// elsewhere in the window's text colours.
TEST_F(ListPicker, TheThumbStaysApartFromTheSelectionBar) {
  const struct {
    Key key;
    int line;  // of the thumb
    std::uint8_t thumb;
  } steps[] = {{keys::None, 1, DialogHighlight},
               {keys::Down, 1, DialogText},
               {keys::End, 12, DialogHighlight},
               {keys::PageUp, 7, DialogText}};
  for (const auto& step : steps) {
    if (step.key != keys::None) term.Key(step.key);
    term.Then([this, &step = step] {
      const Screen& s = term.screen();
      ASSERT_EQ(ThumbLine(), step.line);
      EXPECT_EQ(s.At(4 + step.line, 51).Attribute,
                ReversedLine() == step.line ? DialogReversed : DialogText);
      EXPECT_EQ(s.At(4 + step.line, 52).Attribute, step.thumb);
    });
  }
  term.Key(keys::Enter);
  EXPECT_EQ(ui.PickFromList(Names(30), 30, 14), 18);
}

// One run of the picker on Names(items). The input has to end with an event that brings an answer,
// as PickFromList does not return before that.
struct PickCase {
  const char* name;
  int items;
  std::vector<InputEvent> input;
  // The 1-based entry, or 0 for Escape, Cancel and an empty list.
  i16 answer;
};

TEST_F(ListPicker, Answers) {
  using namespace keys;
  // Clicks beside the thumb turn a page of 12, so two above it after End go 30, 18, 6. After seven
  // notches down the view starts at 19 with entry 22 selected; a click above the thumb takes the
  // view back to 7, which the click on the first line then picks. OK covers columns 32 to 37 and
  // Cancel 42 to 51, so column 38 is in the gap and 51 is the last cell of Cancel.
  const PickCase cases[] = {
      {"enter", 30, {key(Enter)}, 1},
      {"down", 30, {key(Down), key(Down), key(Enter)}, 3},
      {"page down", 30, {key(PageDown), key(Enter)}, 13},
      {"page down thrice", 30, {key(PageDown), key(PageDown), key(PageDown), key(Enter)}, 30},
      {"end page up", 30, {key(End), key(PageUp), key(Enter)}, 18},
      {"escape", 30, {key(Down), key(Escape)}, 0},
      {"ok by tab", 30, {key(Down), key(Tab), key(Enter)}, 2},
      {"cancel by tab", 30, {key(Down), key(Tab), key(Tab), key(Enter)}, 0},
      {"tab ring back to the list", 30, {key(Tab), key(Tab), key(Tab), key(Down), key(Enter)}, 2},
      {"cancel by shift-tab", 30, {key(ShiftTab), key(Enter)}, 0},
      {"space on ok", 30, {key(Down), key(Tab), key(Space)}, 2},
      {"space in the list does nothing", 30, {key(Space), key(Down), key(Enter)}, 2},
      {"click selects", 30, {click(7, 35), key(Enter)}, 3},
      {"double click chooses", 30, {click(7, 35), doubleClick(7, 40)}, 3},
      {"two single clicks only select", 30, {click(7, 35), click(7, 40), key(Down), key(Enter)}, 4},
      {"a click on the entry selected at the start only selects it",
       30,
       {click(5, 35), key(Down), key(Enter)},
       2},
      {"a double click whose first press was on another entry",
       30,
       {click(6, 35), doubleClick(7, 35), key(Enter)},
       3},
      {"wheel down moves the view and the selection 3 lines", 30, {wheel(9, 35, 1), key(Enter)}, 4},
      {"wheel then ok takes the highlighted line", 30, {wheel(9, 35, 1), click(18, 32)}, 4},
      {"wheel down then a click on the first line shown",
       30,
       {wheel(9, 35, 1), wheel(9, 35, 1), click(5, 35), key(Enter)},
       7},
      {"wheel up stops at the top",
       30,
       {wheel(9, 35, 1), wheel(9, 35, -1), wheel(9, 35, -1), click(5, 35), key(Enter)},
       1},
      {"wheel down stops at the last page",
       30,
       {wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1),
        wheel(9, 35, 1), wheel(9, 35, 1), click(16, 35), key(Enter)},
       30},
      {"dragging the thumb to the bottom",
       30,
       {click(5, 52), drag(10, 52), drag(16, 52), key(Enter)},
       30},
      {"dragging the thumb half-way", 30, {click(5, 52), drag(11, 60), key(Enter)}, 17},
      {"a drag that did not start on the thumb", 30, {click(9, 35), drag(16, 52), key(Enter)}, 5},
      {"a drag after a press on the thumb and then one on a line",
       30,
       {click(5, 52), click(9, 35), drag(16, 52), key(Enter)},
       5},
      {"click above the thumb after scrolling to the end",
       30,
       {key(End), click(9, 52), click(9, 52), key(Enter)},
       6},
      {"wheel to the end, then a click above the thumb pages back",
       30,
       {wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1),
        wheel(9, 35, 1), wheel(9, 35, 1), click(10, 52), click(5, 35), key(Enter)},
       7},
      {"wheel past the last page takes the selection to the end",
       30,
       {wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1),
        wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1), wheel(9, 35, 1),
        key(Enter)},
       30},
      {"page down after the wheel",
       30,
       {wheel(9, 35, 1), wheel(9, 35, 1), key(PageDown), key(Enter)},
       19},
      {"page up after the wheel",
       30,
       {key(End), wheel(9, 35, -1), wheel(9, 35, -1), wheel(9, 35, -1), key(PageUp), key(Enter)},
       9},
      {"wheel on a list shorter than the window", 5, {wheel(9, 35, 1), key(Enter)}, 4},
      {"wheel up on a short list",
       5,
       {key(End), wheel(9, 35, -1), wheel(9, 35, -1), key(Enter)},
       1},
      {"wheel on an empty list", 0, {wheel(9, 35, 1), key(Enter)}, 0},
      {"click ok", 30, {key(Down), click(18, 32)}, 2},
      {"click cancel", 30, {key(Down), click(18, 51)}, 0},
      {"click below the thumb pages", 30, {click(16, 52), key(Enter)}, 13},
      {"click above the thumb pages", 30, {key(End), click(5, 52), key(Enter)}, 18},
      {"click on the thumb does nothing", 30, {click(5, 52), key(Enter)}, 1},
      {"click after scrolling", 30, {key(PageDown), click(6, 30), doubleClick(6, 30)}, 14},
      {"click on an empty line", 3, {click(9, 35), key(Enter)}, 1},
      {"clicks outside do nothing",
       3,
       {click(2, 35), click(18, 38), click(1, 1), key(Down), key(Enter)},
       2},
      {"empty list", 0, {key(Down), key(End), key(Enter)}, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Script(k.input);
    EXPECT_EQ(ui.PickFromList(Names(k.items), static_cast<i16>(k.items), 14), k.answer);
    // Input left over means the picker answered too early, which the answer alone can hide: if the
    // double click after a press on another entry chose at once, the result would also be 3, but
    // the Enter would remain.
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

// The list opens on a free handle over the caller's windows, whichever
// handles they have, and leaves them as they were.
TEST_F(ListPicker, OpensOverTheCallersWindowsAndLeavesThemOpen) {
  const Screen before = ui.screen();
  for (const i16 callers : {i16{1}, i16{2}}) {
    SCOPED_TRACE(callers);
    for (i16 h = 1; h <= callers; ++h) OpenDialog(h, 6, 20, 10, 60);
    ui.MoveWindowCursor(2, 2);
    ui.PrintInWindow(print::LeftCut, "....Loading....");
    const Screen withCallers = ui.screen();
    term.Then([&] {
      EXPECT_EQ(ui.ActiveWindow(), callers + 1);
      EXPECT_EQ(ui.NextFreeWindow(), callers + 2);
      // Columns 21 to 27 are the part of the text left of the picker, whose border begins at
      // column 28.
      EXPECT_EQ(term.screen().Text(7, 21, 27), "....Loa");  // the caller's box is still there
    });
    term.Key(keys::Escape);
    EXPECT_EQ(ui.PickFromList(Names(5), 5, 14), 0);
    EXPECT_EQ(ui.ActiveWindow(), callers);
    EXPECT_TRUE(ui.screen() == withCallers);
    for (i16 h = callers; h >= 1; --h) ui.CloseTextWindow(h);
    EXPECT_TRUE(ui.screen() == before);
  }
}

// The text area is 21 characters wide, with a blank on either side. Longer names keep 9 characters
// at the start and 9 at the end around the dots, so the two long names, which differ only near the
// end, still look different. A name of exactly 21 stays whole.
TEST_F(ListPicker, NamesAreDrawnAsBytesAndLongOnesShortenedInTheMiddle) {
  const std::vector<std::string> names = {
      std::string("\x01\x1B[2J\x7F\xFF", 7), "A_NAME_LONGER_THAN_THE_LIST_IS_WIDE.DAT",
      "A_NAME_LONGER_THAN_THE_LIST_IS_WIDE2.DAT", "EXACTLY-21-CHARS.DAT!"};
  term.Then([&] {
    const Screen& s = term.screen();
    EXPECT_EQ(s.Text(5, 30, 36), names[0]);
    EXPECT_EQ(s.Text(6, 29, 51), " A_NAME_LO..._WIDE.DAT ");
    EXPECT_EQ(s.Text(7, 29, 51), " A_NAME_LO...WIDE2.DAT ");
    EXPECT_EQ(s.Text(8, 29, 51), " EXACTLY-21-CHARS.DAT! ");
  });
  term.Key(keys::Down);
  term.Key(keys::Enter);
  EXPECT_EQ(ui.PickFromList(names, 5, 14), 2);  // a count beyond the names is cut
}

// The interior is 24 columns at width 14 but 43 at width 40, so it is not simply the width plus a
// fixed margin.
TEST_F(ListPicker, WidthSetsTheWindow) {
  term.Then([&] {
    // Width 40: interior columns 19 to 61, text from column 20, bar in 61.
    EXPECT_EQ(term.screen().At(4, 18).Character, 0xDA);
    EXPECT_EQ(term.screen().At(4, 62).Character, 0xBF);
    EXPECT_EQ(term.screen().At(5, 61).Character, 0xDB);
    EXPECT_EQ(term.screen().Text(5, 20, 29), "FILE01.DAT");
  });
  term.Key(keys::Enter);
  EXPECT_EQ(ui.PickFromList(Names(2), 2, 40), 1);
}

}  // namespace
}  // namespace rk570::ui::testing
