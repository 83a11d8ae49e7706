// Push buttons, edit fields and the dialog events of WaitDialogEvent.
#include <string>
#include <vector>

#include "ui/ui_fixture.h"

namespace rk570::ui::testing {
namespace {

// Interior rows 5 to 10, columns 10 to 60: interior (r, c) is screen (r + 4, c + 9).
class DialogTest : public UiTest {
 protected:
  DialogTest() { OpenDialog(1, 5, 10, 10, 60); }

  // A Script declared here hides the one of UiTest for input events, so the using line below
  // brings that one back beside it.
  void Script(const std::vector<Key>& script) {
    for (Key k : script) term.Key(k);
  }
  using UiTest::Script;
};

TEST_F(DialogTest, ButtonsAreDrawnInTheirStates) {
  ui.AddButton(1, button::Highlighted, "OK", 5, 5, 0, 0, 1);
  ui.AddButton(2, button::Normal, "Cancel", 5, 15, 0, 0, 1);
  EXPECT_EQ(Row(9, 14, 19), "< OK >");
  EXPECT_EQ(Row(9, 24, 33), "< Cancel >");
  EXPECT_EQ(Attr(9, 14), DialogHighlight);
  EXPECT_EQ(Attr(9, 19), DialogHighlight);
  for (int c = 15; c <= 18; ++c) EXPECT_EQ(Attr(9, c), DialogText);
  for (int c = 24; c <= 33; ++c) EXPECT_EQ(Attr(9, c), DialogText);

  ui.ChangeButtonState(1, button::Normal);
  ui.ChangeButtonState(2, button::Highlighted);
  EXPECT_EQ(Attr(9, 14), DialogText);
  EXPECT_EQ(Attr(9, 24), DialogHighlight);
  EXPECT_EQ(Attr(9, 33), DialogHighlight);
  EXPECT_EQ(ui.QueryButtonState(1), button::Normal);
  EXPECT_EQ(ui.QueryButtonState(2), button::Highlighted);
  EXPECT_EQ(ui.QueryButtonState(3), 0);
  ui.ChangeButtonState(1, button::Pressed);
  EXPECT_EQ(ui.QueryButtonState(1), button::Pressed);
  EXPECT_NE(Attr(9, 16), DialogText);
}

// Control numbers are looked up in the active window. Button 1 of window 2 therefore stands apart
// from button 1 of window 1, which is found again with its state when window 2 closes.
TEST_F(DialogTest, ButtonsAndFieldsBelongToTheirWindow) {
  ui.AddButton(1, button::Highlighted, "OK", 5, 5, 0, 0, 1);
  ui.AddEditField(1, "ABC", 2, 5, 0, 0, 6, 6);
  OpenDialog(2, 12, 20, 16, 50);
  EXPECT_EQ(ui.QueryButtonState(1), 0);
  EXPECT_EQ(ui.EditFieldText(1), "");
  ui.AddButton(1, button::Normal, "Other", 3, 3, 0, 0, 1);
  EXPECT_EQ(ui.QueryButtonState(1), button::Normal);
  ui.CloseTextWindow(2);
  EXPECT_EQ(ui.QueryButtonState(1), button::Highlighted);
  EXPECT_EQ(ui.EditFieldText(1), "ABC   ");
}

TEST_F(DialogTest, EditFieldTextIsPaddedAndRemovalBlanksTheField) {
  ui.AddEditField(1, " ", 2, 5, 0, 0, 12, 12);
  EXPECT_EQ(ui.EditFieldText(1), std::string(12, ' '));
  ui.AddEditField(2, "450.0125", 3, 5, 14, 1, 8, 8);
  EXPECT_EQ(Row(7, 14, 21), "450.0125");
  EXPECT_EQ(Attr(7, 14), MakeAttribute(14, 1));
  ui.AddEditField(3, "TOOLONGTEXT", 4, 5, 0, 0, 4, 4);
  EXPECT_EQ(ui.EditFieldText(3), "TOOL");
  EXPECT_EQ(Row(8, 14, 18), "TOOL ");

  // Removal has to restore the dialog's own colour as well as blank the cells, because this field
  // was drawn in 14 on 1. Its text then reads as empty, while a blank field that still exists
  // reads as spaces.
  ui.RemoveEditField(2);
  EXPECT_EQ(Row(7, 14, 21), "        ");
  for (int c = 14; c <= 21; ++c) EXPECT_EQ(Attr(7, c), DialogText);
  EXPECT_EQ(ui.EditFieldText(2), "");
  ui.RemoveEditField(9);  // not there: nothing happens
  EXPECT_EQ(ui.EditFieldText(1), std::string(12, ' '));
}

// The point is a position counted from 1, so 4 in 450.0125, and 0 for the kinds without one. The
// length serves as both the visible width and the maximum, and the expected text is padded to it.
struct TypingCase {
  const char* name;
  i16 kind;
  i16 point;
  const char* initial;
  i16 length;
  std::vector<Key> keys;
  const char* expected;
};

// Kinds 3 and 1 overwrite in place: Backspace or Delete leaves a hole, an underscore in kind 3 and
// a blank in kind 1. Kind 4 inserts and closes up: in ABCDEF two Rights reach C, Backspace takes B
// and Delete takes C, leaving ADEF. When full, kinds 3 and 1 keep the cursor on the last position,
// so a further digit replaces the one there; a full text field refuses the character.
TEST_F(DialogTest, FieldKindsTypingRules) {
  using namespace keys;
  // From 450.0125, four Rights go to positions 2, 3, 5 and 6. Backspace blanks position 5, and the
  // next one steps over the point and blanks position 3, giving 45_._125. With 4501 typed into
  // 000.0000 the cursor is on 6; two Lefts reach 3, 7 goes there and 2 lands on 5: 457.2000.
  const TypingCase cases[] = {
      {"fixed point typed", 3, 4, "000.0000", 8, {'4', '5', '0', '0', '1', '2', '5'}, "450.0125"},
      {"fixed point backspace at the end",
       3,
       4,
       "000.0000",
       8,
       {'4', '5', '0', '0', '1', '2', '5', Backspace},
       "450.012_"},
      {"fixed point backspace over the point",
       3,
       4,
       "450.0125",
       8,
       {Right, Right, Right, Right, Backspace, Backspace},
       "45_._125"},
      {"fixed point cursor skips the point",
       3,
       4,
       "450.0125",
       8,
       {Right, Right, Right, '9'},
       "450.9125"},
      {"fixed point left over the point",
       3,
       4,
       "000.0000",
       8,
       {'4', '5', '0', '1', Left, Left, '7', '2'},
       "457.2000"},
      {"fixed point delete", 3, 4, "450.0125", 8, {Delete, Right, Delete}, "__0.0125"},
      {"fixed point rejects other keys",
       3,
       4,
       "450.0125",
       8,
       {'a', '.', '+', '-', '/', '3'},
       "350.0125"},
      {"fixed point full and typed on",
       3,
       4,
       "000.0000",
       8,
       {'1', '2', '3', '4', '5', '6', '7', '8'},
       "123.4568"},
      {"digits overwrite", 1, 0, "   ", 3, {'1', '2'}, "12 "},
      {"digits stay on the last position", 1, 0, "   ", 3, {'1', '2', '3', '4'}, "124"},
      {"digits backspace", 1, 0, "   ", 3, {'1', '2', '3', Backspace}, "12 "},
      {"digits over old text", 1, 0, "16 ", 3, {'5', Right, '9', Left, Left, Delete}, " 69"},
      {"digits reject letters", 1, 0, "   ", 3, {'a', '-', '7'}, "7  "},
      {"text upper-cased", 4, 0, " ", 12, {'a', 'b', 'c', '1'}, "ABC1        "},
      {"text rejects characters",
       4,
       0,
       " ",
       12,
       {'a', '/', 'b', ':', '\\', '"', '+', ',', 'c'},
       "ABC         "},
      {"text extra characters",
       4,
       0,
       " ",
       20,
       {'!', '#', '$', '%', '&', '\'', '*', '-', '.', '[', ']', '^', '_', '`', '{', '|', '}', '~'},
       "!#$%&'*-.[]^_`{|}~  "},
      {"text inserts in the middle", 4, 0, " ", 8, {'a', 'c', 'd', Left, Left, 'b'}, "ABCD    "},
      {"text backspace and delete",
       4,
       0,
       "ABCDEF",
       8,
       {Right, Right, Backspace, Delete},
       "ADEF    "},
      {"text never longer than its maximum",
       4,
       0,
       " ",
       5,
       {'a', 'b', 'c', 'd', 'e', 'f', 'g'},
       "ABCDE"},
      {"text full refuses inserts", 4, 0, "ABCDE", 5, {Right, 'x'}, "ABCDE"},
      {"text backspace at the end of a full field",
       4,
       0,
       " ",
       5,
       {'a', 'b', 'c', 'd', 'e', Backspace},
       "ABCD "},
      {"text right stops after the text",
       4,
       0,
       "AB",
       6,
       {Right, Right, Right, Right, 'c'},
       "ABC   "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // An edit cursor outlives a wait while its field keeps the focus, so reusing the dialog could
    // start a case where the one before stopped.
    ui.CloseTextWindow(1);  // a fresh dialog for each case
    OpenDialog(1, 5, 10, 10, 60);
    ui.AddEditField(1, k.initial, 2, 5, 0, 0, k.length, k.length);
    Script(k.keys);
    term.Key(Enter);
    ui.WaitDialogEvent(0, 1, k.kind, k.point);
    EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Enter);
    EXPECT_EQ(ui.EditFieldText(1), k.expected);
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

// The first two arguments of WaitDialogEvent place the focus: 0 with a field number puts it on
// that field, 1 puts it on a button. The queued checks run before the Tab that ends the wait,
// while the focus drawing is still on the screen.
TEST_F(DialogTest, FocusedFieldIsReversedWithTheCursorAtTheEditingPosition) {
  ui.AddEditField(1, "000.0000", 3, 25, 0, 0, 8, 8);
  ui.AddEditField(2, "000.0000", 5, 25, 0, 0, 8, 8);
  term.Type("450");
  term.Then([&] {
    EXPECT_EQ(term.screen().Text(7, 34, 41), "450.0000");
    EXPECT_EQ(term.screen().At(7, 34).Attribute, DialogReversed);
    EXPECT_EQ(term.screen().At(7, 41).Attribute, DialogReversed);
    EXPECT_EQ(term.screen().At(9, 34).Attribute, DialogText);
    EXPECT_EQ(term.cursorRow(), 7);
    EXPECT_EQ(term.cursorColumn(), 38);  // position 5, after the point
  });
  term.Key(keys::Tab);
  ui.WaitDialogEvent(0, 1, field::FixedPoint, 4);
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Tab);

  // Focus on a button: the field is drawn normal again, no text cursor.
  term.Then([&] {
    EXPECT_EQ(term.screen().At(7, 34).Attribute, DialogText);
    EXPECT_EQ(term.screen().Text(7, 34, 41), "450.0000");
    EXPECT_EQ(term.cursorRow(), 0);
  });
  term.Key(keys::Tab);
  ui.WaitDialogEvent(1, 0, field::None, 0);
}

// A dialog that marks a row itself (its label and its field text) keeps that
// mark while a button holds the focus: only the toolkit's own reversed
// drawing is taken back.
TEST_F(DialogTest, FieldTextPrintedByTheProgramStaysAsPrintedWhenTheFocusLeaves) {
  ui.AddEditField(1, "000.0000", 3, 25, 0, 0, 8, 8);
  term.Type("450");
  term.Key(keys::Enter);
  ui.WaitDialogEvent(0, 1, field::FixedPoint, 4);
  // The program prints over the field in colours 7 and 0, which look the same as the toolkit's own
  // reversed drawing. Colour alone therefore cannot tell the two apart when the focus moves to a
  // button.
  ui.MoveWindowCursor(3, 25);
  ui.SetWindowTextColours(7, 0);
  ui.PrintInWindow(-1, ui.EditFieldText(1));
  ui.SetWindowTextColours(0, 7);
  term.Then([&] {
    EXPECT_EQ(term.screen().Text(7, 34, 41), "450.0000");
    EXPECT_EQ(term.screen().At(7, 34).Attribute, DialogReversed);
    EXPECT_EQ(term.screen().At(7, 41).Attribute, DialogReversed);
  });
  term.Key(keys::Tab);
  ui.WaitDialogEvent(1, 1, field::None, 0);
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Tab);
}

TEST_F(DialogTest, LongTextScrollsInAShortField) {
  ui.AddEditField(1, " ", 2, 5, 0, 0, 5, 12);  // screen row 6, columns 14 to 18
  // Seven letters put the cursor on position 8. Five cells then show positions 4 to 8, which is
  // DEFG and the empty cell under the cursor at column 18.
  term.Type("abcdefg");
  term.Then([&] {
    EXPECT_EQ(term.screen().Text(6, 14, 19), "DEFG " + Row(6, 19, 19));
    EXPECT_EQ(term.cursorColumn(), 18);
  });
  term.Key(keys::Tab);
  ui.WaitDialogEvent(0, 1, field::Text, 0);
  term.Key(keys::Tab);
  ui.WaitDialogEvent(1, 0, field::None, 0);
  EXPECT_EQ(Row(6, 14, 18), "ABCDE");
  EXPECT_EQ(ui.EditFieldText(1), "ABCDEFG     ");
}

TEST_F(DialogTest, CursorIsKeptWhileTheSameFieldKeepsTheFocus) {
  ui.AddEditField(1, "000.0000", 3, 25, 0, 0, 8, 8);
  ui.AddEditField(2, "000.0000", 5, 25, 0, 0, 8, 8);
  // Down ends the wait without changing the field, so calls in a row for the same number continue
  // its edit: 45 leaves the cursor on position 3 and 6 lands there. After field 2 has had the
  // focus, 7 overwrites position 1 and gives 756.0000.
  auto typeInto = [&](i16 id, const char* text) {
    term.Type(text);
    term.Key(keys::Down);
    ui.WaitDialogEvent(0, id, field::FixedPoint, 4);
  };
  typeInto(1, "45");
  typeInto(1, "6");
  EXPECT_EQ(ui.EditFieldText(1), "456.0000");
  // Another field took the focus in between: back to position 1.
  typeInto(2, "1");
  typeInto(1, "7");
  EXPECT_EQ(ui.EditFieldText(1), "756.0000");
  EXPECT_EQ(ui.EditFieldText(2), "100.0000");
}

// The field "460.0000" sits on screen row 7 from column 34 (its point on 37):
// a click on a digit puts the edit cursor there, so typing overwrites that
// digit, whether the field had the focus or gets it by the click. The click
// counts once: the next time the field takes the focus it starts at the left.
TEST_F(DialogTest, AClickInAFrequencyFieldPutsTheCursorOnTheDigit) {
  struct Case {
    const char* what;
    bool focusedFirst;
    int column;
    int cursorColumn;
    const char* typed;
    std::string expected;
  };
  // Column 34 is position 1, so a click on 35 and a 5 change the 6 of 460.0000. Column 37 holds
  // the point, which takes no digit, so the cursor moves on to 38 and 9 gives 460.9000.
  const Case cases[] = {
      {"focused, on the tens", true, 35, 35, "5", "450.0000"},
      {"focused, on the point: the digit after it", true, 37, 38, "9", "460.9000"},
      {"focused, on the last digit", true, 41, 41, "7", "460.0007"},
      {"not focused, on the units", false, 36, 36, "1", "461.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.AddEditField(1, "460.0000", 3, 25, 0, 0, 8, 8);
    ui.AddEditField(2, "000.0000", 5, 25, 0, 0, 8, 8);
    term.Click(7, c.column);
    // With field 2 in focus the click still names field 1. It ends this wait, and the cursor it
    // sets is seen in the next one, which gives the focus to field 1.
    ui.WaitDialogEvent(0, c.focusedFirst ? 1 : 2, field::FixedPoint, 4);
    EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::FieldClicked);
    EXPECT_EQ(ui.QueryDialogEvent(query::Field), 1);
    term.Then([&] { EXPECT_EQ(term.cursorColumn(), c.cursorColumn); });
    term.Type(c.typed);
    term.Key(keys::Tab);
    ui.WaitDialogEvent(0, 1, field::FixedPoint, 4);
    EXPECT_EQ(ui.EditFieldText(1), c.expected);
    term.Key(keys::Tab);
    // The visit to field 2 matters: without it the cursor would simply go on after the digit just
    // typed. Back in field 1 the 3 lands on position 1, so 450.0000 becomes 350.0000.
    ui.WaitDialogEvent(0, 2, field::FixedPoint, 4);
    term.Type("3");
    term.Key(keys::Tab);
    ui.WaitDialogEvent(0, 1, field::FixedPoint, 4);
    EXPECT_EQ(ui.EditFieldText(1), "3" + c.expected.substr(1)) << "the focus came back";
  }
}

// A text field of 5 cells (screen row 6, columns 14 to 18) for 12 characters:
// a click counts from the first character shown, and goes no further than
// just after the text.
TEST_F(DialogTest, AClickInATextFieldCountsFromTheFirstCharacterShown) {
  // After abcdefg the cells show DEFG and a blank, so column 15 is the E at position 5 and x goes
  // in before it. After ab, column 18 would be position 5, but the text ends at 2, so the cursor
  // stops at 3 and c follows the B directly.
  const struct {
    const char* what;
    const char* before;
    int column;
    const char* typed;
    const char* expected;
  } cases[] = {
      {"scrolled to show DEFG, on the E", "abcdefg", 15, "x", "ABCDXEFG    "},
      {"on a blank past the text", "ab", 18, "c", "ABC         "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.AddEditField(1, " ", 2, 5, 0, 0, 5, 12);
    term.Type(c.before);
    term.Click(6, c.column);
    ui.WaitDialogEvent(0, 1, field::Text, 0);
    EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::FieldClicked);
    term.Type(c.typed);
    term.Key(keys::Enter);
    ui.WaitDialogEvent(0, 1, field::Text, 0);
    EXPECT_EQ(ui.EditFieldText(1), c.expected);
    ui.RemoveEditField(1);
  }
}

// A selector's value is printed by the program, not by the toolkit. The field's stored text is a
// blank, and drawing that would wipe out OFF.
TEST_F(DialogTest, SelectorFieldIsNotDrawn) {
  ui.AddEditField(1, " ", 2, 32, 0, 0, 5, 5);
  ui.MoveWindowCursor(2, 32);
  ui.SetWindowTextColours(7, 0);
  ui.PrintInWindow(2, " OFF ");
  ui.SetWindowTextColours(0, 7);
  term.Key('+');
  term.Then([&] { EXPECT_EQ(term.screen().Text(6, 41, 45), " OFF "); });
  term.Key(keys::Left);
  ui.WaitDialogEvent(0, 1, field::Selector, 0);
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Plus);
  ui.WaitDialogEvent(0, 1, field::Selector, 0);
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Left);
  EXPECT_EQ(Attr(6, 42), DialogReversed);
}

struct EventCase {
  Key key;
  i16 kind;
  i16 expected;
};

TEST_F(DialogTest, KeysGiveEvents) {
  using namespace keys;
  // Kind 0 stands for focus on a button. The event numbers are written out, so a change of the
  // named constants shows up here. Plus, minus, Left and Right give events with kinds 0 and 6;
  // Space gives 14 even in a text field and is not typed.
  const EventCase cases[] = {
      {Enter, 0, 6}, {Tab, 0, 7},     {ShiftTab, 0, 8},  {Escape, 0, 9}, {Up, 0, 10},
      {Down, 0, 11}, {Left, 0, 12},   {Right, 0, 13},    {Space, 0, 14}, {Home, 0, 16},
      {End, 0, 17},  {PageUp, 0, 18}, {PageDown, 0, 19}, {'+', 0, 21},   {'-', 0, 22},
      {'+', 6, 21},  {'-', 6, 22},    {Left, 6, 12},     {Right, 6, 13}, {Space, 4, 14},
      {Enter, 4, 6}, {Tab, 3, 7},     {Escape, 1, 9},    {Up, 3, 10},    {PageDown, 3, 19},
      {Home, 4, 16}, {End, 1, 17},    {Space, 1, 14},
  };
  ui.AddEditField(1, "000.0000", 2, 5, 0, 0, 8, 8);
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << k.key << " kind " << k.kind);
    term.Key(k.key);
    ui.WaitDialogEvent(k.kind == 0 ? 1 : 0, 1, k.kind, 4);
    EXPECT_EQ(ui.QueryDialogEvent(query::Event), k.expected);
  }
}

TEST_F(DialogTest, KeysWithoutAnEventKeepWaiting) {
  using namespace keys;
  ui.AddEditField(1, "000.0000", 2, 5, 0, 0, 8, 8);
  const struct {
    i16 kind;
    std::vector<Key> keys;
  } cases[] = {
      {0, {'a', '5', F1, Insert, Backspace, CtrlX}},
      {3, {'+', '-', Left, Right, 'x'}},
      {1, {'+', Left}},
      {6, {'a', '5', Backspace}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << k.kind);
    Script(k.keys);
    // Keys that the kind rejects, and keys that only move the cursor, must be used up before
    // Escape ends the wait. If one gave an event, the wait would end early and leave Escape in the
    // script.
    term.Key(Escape);
    ui.WaitDialogEvent(k.kind == 0 ? 1 : 0, 1, k.kind, 4);
    EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Escape);
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

TEST_F(DialogTest, ClicksGiveEvents) {
  ui.AddButton(1, button::Highlighted, "OK", 5, 5, 0, 0, 1);  // screen row 9, columns 14..19
  ui.AddButton(7, button::Normal, "Cancel", 5, 15, 0, 0, 1);  // columns 24..33
  ui.AddEditField(3, "   ", 2, 31, 0, 0, 3, 3);               // row 6, columns 40..42
  // A query for the kind of control that was not hit gives 0. The last two clicks are on row 1,
  // above the window, and give event 20.
  const struct {
    int row, column;
    i16 event, button, field;
  } cases[] = {
      {9, 14, 1, 1, 0}, {9, 19, 1, 1, 0}, {9, 33, 1, 7, 0},  {6, 40, 2, 0, 3},
      {6, 42, 2, 0, 3}, {1, 5, 20, 0, 0}, {1, 70, 20, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "click " << k.row << "," << k.column);
    term.Click(k.row, k.column);
    ui.WaitDialogEvent(1, 0, 0, 0);
    EXPECT_EQ(ui.QueryDialogEvent(query::Event), k.event);
    EXPECT_EQ(ui.QueryDialogEvent(query::Button), k.button);
    EXPECT_EQ(ui.QueryDialogEvent(query::Field), k.field);
  }
  // Clicks beside the controls, outside the window or on its border are not events.
  for (auto [r, c] : {std::pair{9, 20}, {9, 13}, {6, 43}, {20, 5}, {4, 30}}) {
    // Columns 13 and 20 touch OK at 14 to 19, column 43 follows the field at 40 to 42, and row 4
    // is the window's top border. A click taken as an event would end the wait before Tab.
    term.Click(r, c);
  }
  term.Key(keys::Tab);
  ui.WaitDialogEvent(1, 0, 0, 0);
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Tab);
  EXPECT_EQ(ui.QueryDialogEvent(query::Button), 0);
  EXPECT_EQ(ui.QueryDialogEvent(query::Event), event::Tab);  // stays readable
}

}  // namespace
}  // namespace rk570::ui::testing
