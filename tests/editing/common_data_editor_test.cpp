/*
 * Runs the common data dialog against a scripted terminal and checks what it shows and what it
 * stores. A test sets TimeOutTime, queues keys, clicks and checks on term, and then calls
 * EditCommonData, which plays the script; the script must be complete, closing key included,
 * before that call. Checks queued with Then see the screen at their place between the keys. The
 * stored value is read once the dialog has returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editing/commands.h"
#include "support/test_session.h"

namespace rk570::editing {
namespace {

using rk570::testing::RowWith;
using rk570::testing::SessionTest;
namespace keys = ui::keys;

// Screen positions: the window interior starts at row 6, column 3.
constexpr int ValueRow = 7;
// Interior column c is screen column c + 2, so the label at interior column 6 is found at 8 and
// the value at interior column 32 at 34.
constexpr int LabelColumn = 8;
constexpr int ValueColumn = 34;
constexpr int ButtonRow = 10;
constexpr int OkColumn = 6;
constexpr int CancelColumn = 16;
constexpr int HelpColumn = 30;

constexpr std::uint8_t Reversed = ui::MakeAttribute(7, 0);
constexpr std::uint8_t Normal = ui::MakeAttribute(0, 7);

class CommonDataEditor : public SessionTest {
 protected:
  // Reads six columns, 34 to 39. Expected texts are padded to that width, so remains of a longer
  // value drawn earlier would make a comparison fail.
  std::string Value() const { return screen().Text(ValueRow, ValueColumn, ValueColumn + 5); }
  bool FieldReversed() const {
    return screen().At(ValueRow, LabelColumn).Attribute == Reversed &&
           screen().At(ValueRow, ValueColumn + 1).Attribute == Reversed;
  }
  // Not the opposite of FieldReversed: when label and value disagree in colour, both functions
  // return false, so either expectation also proves that the two parts change together.
  bool FieldNormal() const {
    return screen().At(ValueRow, LabelColumn).Attribute == Normal &&
           screen().At(ValueRow, ValueColumn + 1).Attribute == Normal;
  }
  bool Highlighted(int column) const {
    return ui::ForegroundOf(screen().At(ButtonRow, column).Attribute) == ui::White;
  }
};

TEST_F(CommonDataEditor, OpensWithTheStoredValueInTheFocusedField) {
  state.Data.Common.TimeOutTime = 2.5;
  term.Then([&] {
    EXPECT_EQ(screen().Text(5, 20, 30), "COMMON DATA");
    EXPECT_EQ(screen().Text(ValueRow, LabelColumn, LabelColumn + 23), "Time Out Time   [+/-]  :");
    EXPECT_EQ(Value(), " 2.5  ");
    EXPECT_TRUE(FieldReversed());
    EXPECT_TRUE(Highlighted(OkColumn));
    EXPECT_FALSE(Highlighted(CancelColumn));
    EXPECT_FALSE(Highlighted(HelpColumn));
  });
  term.Key(keys::Escape);
  EditCommonData(session());
  EXPECT_EQ(RowWith(screenAfter(), "COMMON DATA"), 0) << "the window is closed";
}

TEST_F(CommonDataEditor, StepsWrapAtBothEnds) {
  struct Case {
    double stored;
    const char* keys;
    const char* shown;
    double result;
  };
  // A step is 0.5 and the ring runs from 0.0, shown as OFF, to 8.5: "--" from 0.0 goes over 8.5 to
  // 8.0. A stored value outside the ring survives OK untouched, as 12.25 does, though its text is
  // cut to "12."; a step from it gives OFF in either direction.
  const Case cases[] = {
      {0.0, "", "OFF   ", 0.0},     {0.0, "-", " 8.5  ", 8.5},   {8.5, "+", "OFF   ", 0.0},
      {0.0, "+", " .5   ", 0.5},    {0.5, "+", " 1    ", 1.0},   {1.0, "-+-", " .5   ", 0.5},
      {12.25, "", " 12.  ", 12.25}, {12.25, "+", "OFF   ", 0.0}, {12.25, "-", "OFF   ", 0.0},
      {-3.0, "+", " 8.5  ", 8.5},   {0.0, "--", " 8    ", 8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.keys);
    state.Data.Common.TimeOutTime = c.stored;
    term.Type(c.keys);
    term.Then([&] {
      EXPECT_EQ(Value(), c.shown);
      EXPECT_TRUE(FieldReversed());
    });
    term.Key(keys::Enter);  // the focus is in the field, OK is the default
    EditCommonData(session());
    EXPECT_EQ(state.Data.Common.TimeOutTime, c.result);
    // A key left in the script would be played into the next case.
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

TEST_F(CommonDataEditor, StepKeysDoNothingOnAButton) {
  // Tab once: OK has the focus; "+" and "-" must not reach the value.
  state.Data.Common.TimeOutTime = 2.0;
  term.Key(keys::Tab);
  term.Type("++-+");
  term.Then([&] {
    EXPECT_EQ(Value(), " 2    ");
    EXPECT_TRUE(FieldNormal());
  });
  // Help, two buttons on, must ignore "+" as well; two steps back lead to OK. The four keys typed
  // on OK add up to two steps up, so had they counted, at least 3.0 would be stored and not 2.0.
  term.Key(keys::Tab);
  term.Key(keys::Tab);
  term.Type("+");
  term.Key(keys::ShiftTab);
  term.Key(keys::ShiftTab);
  term.Key(keys::Enter);  // OK
  EditCommonData(session());
  EXPECT_EQ(state.Data.Common.TimeOutTime, 2.0);
}

TEST_F(CommonDataEditor, OnlyOkStoresTheValue) {
  struct Case {
    const char* name;
    // Queues the keys or the click that close the dialog; nothing happens until EditCommonData
    // runs.
    std::function<void(ui::HeadlessTerminal&)> leave;
    bool stored;
  };
  const Case cases[] = {
      {"Escape", [](auto& t) { t.Key(keys::Escape); }, false},
      {"Cancel with Tab and Enter",
       [](auto& t) {
         t.Key(keys::Tab);
         t.Key(keys::Tab);
         t.Key(keys::Enter);
       },
       false},
      {"Cancel clicked", [](auto& t) { t.Click(ButtonRow, CancelColumn + 2); }, false},
      {"Enter in the field", [](auto& t) { t.Key(keys::Enter); }, true},
      {"OK with Tab and Enter",
       [](auto& t) {
         t.Key(keys::Tab);
         t.Key(keys::Enter);
       },
       true},
      {"OK clicked", [](auto& t) { t.Click(ButtonRow, OkColumn + 2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.Data.Common.TimeOutTime = 3.0;
    term.Type("+++");
    c.leave(term);
    EditCommonData(session());
    // Three steps take 3.0 to 4.5 in the dialog; the ways out that drop the edit must leave the
    // 3.0 in the state.
    EXPECT_EQ(state.Data.Common.TimeOutTime, c.stored ? 4.5 : 3.0);
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

TEST_F(CommonDataEditor, TabRingReturnsToTheFieldWithOkHighlighted) {
  state.Data.Common.TimeOutTime = 0.0;
  const int columns[] = {OkColumn, CancelColumn, HelpColumn};
  // Tab goes from the field to OK, Cancel, Help and, with the fourth press, back to the field.
  for (int focus = 0; focus < 3; ++focus) {
    term.Key(keys::Tab);
    // focus is captured by value: the checks run after the loop has ended, when a reference to it
    // would dangle.
    term.Then([&, focus] {
      EXPECT_TRUE(FieldNormal()) << focus;
      for (int b = 0; b < 3; ++b) EXPECT_EQ(Highlighted(columns[b]), b == focus) << focus;
    });
  }
  term.Key(keys::Tab);
  term.Then([&] {
    EXPECT_TRUE(FieldReversed());
    EXPECT_TRUE(Highlighted(OkColumn));
    EXPECT_FALSE(Highlighted(HelpColumn));
  });
  term.Type("+");  // the field takes the steps again
  term.Key(keys::Enter);
  EditCommonData(session());
  EXPECT_EQ(state.Data.Common.TimeOutTime, 0.5);
}

TEST_F(CommonDataEditor, ClickingTheFieldAfterAButtonTakesTheSteps) {
  state.Data.Common.TimeOutTime = 1.0;
  term.Key(keys::Tab);
  term.Key(keys::Tab);  // Cancel
  // With the focus still on Cancel, the "+" below would be ignored and the value would stay 1.0.
  term.Click(ValueRow, ValueColumn);
  term.Then([&] { EXPECT_TRUE(FieldReversed()); });
  term.Type("+");
  term.Then([&] { EXPECT_EQ(Value(), " 1.5  "); });
  term.Key(keys::Tab);  // to OK, with Cancel no longer highlighted
  term.Then([&] {
    EXPECT_TRUE(Highlighted(OkColumn));
    EXPECT_FALSE(Highlighted(CancelColumn));
  });
  term.Key(keys::Enter);
  EditCommonData(session());
  EXPECT_EQ(state.Data.Common.TimeOutTime, 1.5);
}

TEST_F(CommonDataEditor, HelpShowsTheCommonDataTextAndReturns) {
  const std::function<void(ui::HeadlessTerminal&)> openings[] = {
      [](auto& t) { t.Click(ButtonRow, HelpColumn + 2); },
      [](auto& t) {
        t.Key(keys::Tab);
        t.Key(keys::Tab);
        t.Key(keys::Tab);
        t.Key(keys::Enter);
      },
  };
  for (const auto& open : openings) {
    // Starts at another topic, so the 3 expected at the end shows that the dialog chose its own
    // help.
    state.HelpTopic = 1;
    state.Data.Common.TimeOutTime = 1.0;
    term.Type("+");
    open(term);
    term.Then([&] {
      EXPECT_EQ(
          RowWith(screen(), " +            : Increase value of Time Out Time.", 10, 10, 29, 78),
          10);
    });
    term.Key(keys::Enter);  // closes the help
    // The edit made before the help was opened is kept, and the focus stays on the button that
    // opened it.
    term.Then([&] {
      EXPECT_EQ(RowWith(screen(), "Increase value"), 0);
      EXPECT_EQ(Value(), " 1.5  ");
      EXPECT_TRUE(Highlighted(HelpColumn));
      EXPECT_FALSE(Highlighted(OkColumn));
    });
    term.Type("+");  // the focus is on Help: no step
    term.Key(keys::ShiftTab);
    term.Key(keys::ShiftTab);
    term.Key(keys::Enter);  // OK
    EditCommonData(session());
    EXPECT_EQ(state.HelpTopic, 3);
    EXPECT_EQ(state.Data.Common.TimeOutTime, 1.5);
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

}  // namespace
}  // namespace rk570::editing
