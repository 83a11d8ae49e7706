// The alert box: layout, answers, refusals, and what it leaves behind.
#include <stdexcept>
#include <vector>

#include "support/named_cases.h"
#include "ui/ui_fixture.h"

namespace rk570::ui::testing {
namespace {

using AlertBox = UiTest;

// Columns 49 to 70 of a box whose inside is 50 to 69: 20 line cells and a joint on each border
// column.
const std::string Rule = "\xC3" + std::string(20, '\xC4') + "\xB4";

// ShowAlertBox returns only once it has an answer, so the checks and the key are queued before the
// call. The checks come first in the queue and see the box while it still waits for Enter.
TEST_F(AlertBox, OneButtonLayout) {
  term.Then([&] {
    const Screen& s = term.screen();
    EXPECT_EQ(s.Text(9, 50, 69), "   Invalid Input    ");
    EXPECT_EQ(s.Text(10, 50, 69), std::string(20, ' '));
    EXPECT_EQ(s.Text(11, 49, 70), Rule);
    EXPECT_EQ(s.Text(12, 50, 69), "     < Cancel >     ");
    EXPECT_EQ(s.At(12, 55).Attribute, DialogHighlight);
    EXPECT_EQ(s.At(12, 64).Attribute, DialogHighlight);
    EXPECT_EQ(s.At(12, 57).Attribute, DialogText);
    EXPECT_EQ(s.At(9, 53).Attribute, DialogText);
    EXPECT_EQ(s.Text(8, 49, 70), "\xDA" + std::string(20, '\xC4') + "\xBF");
  });
  term.Key(keys::Enter);
  EXPECT_EQ(ui.ShowAlertBox(4, "Invalid Input|", {9, 50, 12, 69}, "Cancel", "", ""), 1);
}

TEST_F(AlertBox, TwoButtonLayout) {
  term.Then([&] {
    const Screen& s = term.screen();
    EXPECT_EQ(s.Text(8, 13, 67), "  Do you really want to erase data of all channels ?   ");
    // OK starts 10 cells into a left half of 27 columns and Cancel 9 cells into the remaining 28,
    // which gives columns 23 and 49.
    EXPECT_EQ(s.Text(11, 13, 67), std::string(10, ' ') + "< OK >" + std::string(20, ' ') +
                                      "< Cancel >" + std::string(9, ' '));
    EXPECT_EQ(s.At(11, 23).Attribute, DialogHighlight);
    EXPECT_EQ(s.At(11, 49).Attribute, DialogText);
  });
  term.Key(keys::Escape);
  EXPECT_EQ(ui.ShowAlertBox(4, "Do you really want to erase data of all channels ?|",
                            {8, 13, 11, 67}, "OK", "Cancel", ""),
            2);
}

// Style 1 starts the lines at the left column, where the other layouts pass 4 to centre them. The
// 30 columns are split into three slots of 10: Yes has one cell before it, No two, and Cancel
// fills its slot exactly.
TEST_F(AlertBox, ThreeButtonsAndFlushLeftLines) {
  term.Then([&] {
    const Screen& s = term.screen();
    EXPECT_EQ(s.Text(5, 20, 49), "Line one" + std::string(22, ' '));
    EXPECT_EQ(s.Text(6, 20, 49), "Line two" + std::string(22, ' '));
    EXPECT_EQ(s.Text(7, 20, 49), std::string(30, ' '));
    EXPECT_EQ(s.Text(8, 19, 50), "\xC3" + std::string(30, '\xC4') + "\xB4");
    EXPECT_EQ(s.Text(9, 20, 49), " < Yes >    < No >  < Cancel >");
  });
  term.Key(keys::Enter);
  EXPECT_EQ(ui.ShowAlertBox(1, "Line one|Line two", {5, 20, 9, 49}, "Yes", "No", "Cancel"), 1);
}

// An empty first caption becomes OK and still ends the list, so the second caption is not drawn.
TEST_F(AlertBox, EmptyFirstCaptionGivesOk) {
  term.Then([&] { EXPECT_EQ(term.screen().Text(12, 50, 69), "       < OK >       "); });
  term.Key(keys::Space);
  EXPECT_EQ(ui.ShowAlertBox(4, "Done", {9, 50, 12, 69}, "", "Ignored", ""), 1);
}

// The answer is the button's number counted from 1, or 0 when Escape finds no Cancel among the
// captions.
struct AnswerCase {
  const char* name;
  std::vector<InputEvent> input;
  const char* captions[3];
  i16 answer;
};

// Focus starts on the first button. Three Tabs among A, B and C go 2, 3, 1, so Enter answers 1,
// while Right, Right, Left goes 2, 3, 2. Escape looks for the caption Cancel in upper or lower
// case and answers with that button's number.
TEST_F(AlertBox, Answers) {
  using namespace keys;
  // Box 8..11 x 13..67: with two buttons OK is at row 11 columns 23..28 and
  // Cancel at columns 49..58; with three, the slots are 18 wide.
  const AnswerCase cases[] = {
      {"enter", {key(Enter)}, {"OK", "Cancel", ""}, 1},
      {"space", {key(Space)}, {"OK", "Cancel", ""}, 1},
      {"tab then enter", {key(Tab), key(Enter)}, {"OK", "Cancel", ""}, 2},
      {"tab wraps", {key(Tab), key(Tab), key(Tab), key(Enter)}, {"A", "B", "C"}, 1},
      {"shift-tab wraps", {key(ShiftTab), key(Enter)}, {"A", "B", "C"}, 3},
      {"right and left", {key(Right), key(Right), key(Left), key(Space)}, {"A", "B", "C"}, 2},
      {"escape chooses cancel", {key(Escape)}, {"OK", "Cancel", ""}, 2},
      {"escape in any case", {key(Escape)}, {"Retry", "cAnCeL", "OK"}, 2},
      {"escape without cancel", {key(Escape)}, {"OK", "", ""}, 0},
      {"escape with cancel alone", {key(Escape)}, {"Cancel", "", ""}, 1},
      {"click on cancel", {click(11, 49)}, {"OK", "Cancel", ""}, 2},
      {"click on the last cell of ok", {click(11, 28)}, {"OK", "Cancel", ""}, 1},
      {"clicks and keys that do nothing",
       {click(11, 29), click(1, 3), key('x'), key(F1), key(Up), key(Enter)},
       {"OK", "Cancel", ""},
       1},
      {"caption list ends at an empty one", {key(Tab), key(Enter)}, {"OK", "", "Cancel"}, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Screen before = ui.screen();
    Script(k.input);
    EXPECT_EQ(ui.ShowAlertBox(4, "Question ?|", {8, 13, 11, 67}, k.captions[0], k.captions[1],
                              k.captions[2]),
              k.answer);
    // An empty script shows that the clicks and keys meant to do nothing were read and passed
    // over; had one of them answered, the rest would be left for the next case.
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_TRUE(ui.screen() == before);
    EXPECT_EQ(ui.ActiveWindow(), 0);
  }
}

// A box laid out wrongly is a fault of the caller: it shows nothing and gives
// no answer that could pass for a choice.
TEST_F(AlertBox, ImpossibleGeometryIsAProgrammingError) {
  // The coordinates are the inside, so left 1 would need a border in column 0. The rows must hold
  // the lines, the rule and the buttons: A|B in rows 9 to 11 has three where four are needed.
  // Captions count with their brackets, so Cancel needs 10 columns and 20 to 24 offers 5.
  const struct {
    const char* name;
    const char* text;
    i16 top, left, bottom, right;
    const char* captions[3];
  } cases[] = {
      {"left", "X", 9, 1, 12, 40, {"OK", "", ""}},
      {"top", "X", 2, 20, 12, 40, {"OK", "", ""}},
      {"right", "X", 9, 20, 12, 80, {"OK", "", ""}},
      {"bottom", "X", 9, 20, 25, 40, {"OK", "", ""}},
      {"upside down", "X", 12, 20, 9, 40, {"OK", "", ""}},
      {"no room for the lines", "A|B", 9, 20, 11, 40, {"OK", "", ""}},
      {"no room for the rule", "", 9, 20, 9, 40, {"OK", "", ""}},
      {"buttons too wide", "X", 9, 20, 12, 34, {"OK", "Cancel", "Help"}},
      {"one button too wide", "X", 9, 20, 12, 24, {"Cancel", "", ""}},
  };
  rk570::testing::ForEachRow(cases, [&](const auto& k) {
    const Screen before = ui.screen();
    // No input is scripted: a box that waited would throw ScriptExhausted.
    EXPECT_THROW(ui.ShowAlertBox(print::Centred, k.text, {k.top, k.left, k.bottom, k.right},
                                 k.captions[0], k.captions[1], k.captions[2]),
                 std::logic_error);
    // The error has to come before a window opens or a frame reaches the terminal, so that a
    // caller who catches it has nothing to close.
    EXPECT_EQ(ui.ActiveWindow(), 0);
    EXPECT_TRUE(ui.screen() == before);
    EXPECT_EQ(term.presents(), 0);
  });
  // Just enough rows and columns.
  term.Key(keys::Enter);
  EXPECT_EQ(ui.ShowAlertBox(4, "A|B", {9, 20, 12, 29}, "Cancel", "", ""), 1);
}

TEST_F(AlertBox, NeedsAFreeWindow) {
  // Ten open windows leave none for the box. It then answers 0 without waiting, which is why no
  // key is queued; the same 0 also stands for Escape without a Cancel button.
  for (i16 h = 1; h <= 10; ++h) OpenDialog(h, 5, 10, 7, 20);
  const Screen before = ui.screen();
  EXPECT_EQ(ui.ShowAlertBox(4, "X", {9, 20, 12, 40}, "OK", "", ""), 0);
  EXPECT_TRUE(ui.screen() == before);
}

TEST_F(AlertBox, LeavesTheCallersWindowIntact) {
  OpenDialog(3, 5, 10, 12, 60);
  ui.AddButton(1, button::Highlighted, "OK", 7, 5, 0, 0, 1);
  ui.AddButton(2, button::Normal, "Cancel", 7, 15, 0, 0, 1);
  ui.AddEditField(1, "450.0125", 2, 5, 0, 0, 8, 8);
  // This Tab becomes the caller's last event. The box later ends on Enter, so finding Tab again
  // afterwards shows that the box keeps its own events apart.
  term.Key(keys::Tab);
  ui.WaitDialogEvent(0, 1, field::FixedPoint, 4);
  const Screen before = ui.screen();

  term.Then([&] { EXPECT_EQ(ui.ActiveWindow(), 1); });
  term.Key(keys::Tab);
  term.Key(keys::Enter);
  EXPECT_EQ(ui.ShowAlertBox(4, "Invalid Input|", {9, 50, 12, 69}, "OK", "Cancel", ""), 2);

  EXPECT_TRUE(ui.screen() == before);
  EXPECT_EQ(ui.ActiveWindow(), 3);
  EXPECT_EQ(ui.QueryButtonState(1), button::Highlighted);
  EXPECT_EQ(ui.QueryButtonState(2), button::Normal);
  EXPECT_EQ(ui.EditFieldText(1), "450.0125");
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Tab);

  // The caller's dialog goes on where it was.
  term.Click(11, 24);
  // Row 11, column 24 is the first cell of Cancel: button position 7, 15 counted from the window's
  // corner at 5, 10.
  ui.WaitDialogEvent(1, 0, field::None, 0);
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::ButtonClicked);
  EXPECT_EQ(ui.QueryDialogEvent(query::Button), 2);
}

}  // namespace
}  // namespace rk570::ui::testing
