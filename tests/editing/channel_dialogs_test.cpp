/*
 * Tests the go-to, copy and clear dialogs and the row refusals against a scripted headless
 * terminal. A test sets up the program state and queues keys, clicks and Then checks; nothing runs
 * until the dialog function is called, and that call consumes the queue. Then steps look at the
 * screen in mid-run, while the checks after the call look at the result code, the stored channels
 * and the closed window. State and terminal are shared by all rounds of a loop, so a round puts
 * back what it needs before it starts.
 */
#include "editing/channel_dialogs.h"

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

// Screen positions of the two dialogs (window interiors at rows 8.., columns
// 22.. for go-to and 18.. for copy).
constexpr int GoToFieldRow = 9;
constexpr int GoToButtonRow = 12;
constexpr int GoToOkColumn = 33;
constexpr int GoToCancelColumn = 44;
constexpr int CopyFieldColumn = 52;
constexpr int CopySourceRow = 9;
constexpr int CopyDestinationRow = 12;
constexpr int CopyButtonRow = 15;
constexpr int CopyOkColumn = 29;
constexpr int CopyCancelColumn = 40;

// The entry messages' box: interior rows 9..12, columns 50..69.
bool ShowsEntryMessage(const ui::Screen& screen, const std::string& message) {
  // RowWith gives the row where the text stands, or 0 when it is absent. Comparing with 9 demands
  // the message on the first interior row and not merely somewhere in the box.
  return RowWith(screen, message, 9, 12, 50, 69) == 9;
}

// The two sides differ in frequency and tone position, so a copy that swapped receive and transmit
// would not compare equal. The last value is the power flag, nonzero so that its loss shows.
const data::ChannelEntry Programmed{450.0125, 455.5, 5, 6, data::Ctcss, data::Ctcss, 1};
const data::ChannelEntry WithDcs{462.5625,        467.5625,           17, 33,
                                 data::DcsInvert, data::DcsNonInvert, 1};
const data::ChannelEntry OutOfUhf{300.0, 455.0, 0, 0, data::NoTone, data::NoTone, 0};

// Every row number through the one refusal helper of a channel's rows: the
// frequency rows refuse a text out of the band, the tone rows a tone chosen
// while their side's frequency is zero, and row 0 (no row focused in the
// editor) or any other number refuses nothing, whatever it is given.
class ChannelRowRefusal : public SessionTest {};

// The result must be true exactly when a box was due. The box stands beside its row: its first
// line is on screen row 7 plus the row number, so row 3 gives 10.
TEST_F(ChannelRowRefusal, EachRowNumberRefusesOnlyItsOwnFault) {
  struct Case {
    ui::i16 row;
    const char* frequencyText;
    bool toneChosen;
    const char* message = nullptr;  // the box's first line; nullptr: nothing refused
    int boxTop = 0;
  };
  // On a frequency row 000.0000 means unused and passes, while 512.0001 is refused with or without
  // a tone. On a tone row 512.0001 with a tone passes, because the text is nonzero and its range
  // belongs to the frequency row. The blank template ___.____ counts as zero, so a tone beside it
  // is refused.
  const Case cases[] = {
      {0, "000.0000", true},
      {0, "", true},
      {0, "512.0001", true},
      {0, "455.5000", true},
      {1, "512.0001", false, "RX frequency is out of range [402-512] MHz", 8},
      {1, "512.0001", true, "RX frequency is out of range [402-512] MHz", 8},
      {1, "000.0000", true},
      {1, "450.0000", false},
      {2, "000.0000", true, "You cannot select RX tone", 9},
      {2, "000.0000", false},
      {2, "450.0000", true},
      {2, "512.0001", true},
      {3, "401.9999", false, "TX frequency is out of range [402-512] MHz", 10},
      {3, "000.0000", true},
      {3, "455.5000", false},
      {4, "000.0000", true, "You cannot select TX tone", 11},
      {4, "___.____", true, "You cannot select TX tone", 11},
      {4, "455.5000", true},
      {4, "000.0000", false},
      {5, "000.0000", true},
      {-1, "512.0001", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " \"" + c.frequencyText + "\" tone " +
                 (c.toneChosen ? "chosen" : "OFF"));
    // The closing Enter is queued just for cases that expect a box. A spare key would stay in the
    // script and fail the ScriptEmpty check.
    if (c.message != nullptr) {
      term.Then([&] { EXPECT_EQ(RowWith(screen(), c.message, c.boxTop, c.boxTop), c.boxTop); });
      term.Key(keys::Enter);
    }
    // Starts false because an exception inside the macro skips the assignment.
    bool refused = false;
    // A box shown where none is due waits for a key the script does not hold.
    EXPECT_NO_THROW(
        refused = RefuseChannelRow(ui, c.row, c.frequencyText, c.toneChosen, state.Data.Band));
    EXPECT_EQ(refused, c.message != nullptr);
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(RowWith(screenAfter(), "You cannot select"), 0) << "the box is closed";
    EXPECT_EQ(RowWith(screenAfter(), "is out of range"), 0) << "the box is closed";
  }
}

class GoToChannel : public SessionTest {};

TEST_F(GoToChannel, ValidEntryWithEnterSetsTheCurrentChannel) {
  state.CurrentChannel = 3;
  term.Then([&] { EXPECT_EQ(screen().Text(GoToFieldRow, 25, 45), "Go to channel [1..16]"); });
  term.Type("16");
  term.Key(keys::Enter);
  EXPECT_EQ(GoToChannelDialog(session()), 1);
  EXPECT_EQ(state.CurrentChannel, 16);
  EXPECT_EQ(RowWith(screenAfter(), "Go to channel"), 0) << "the dialog is closed";
}

TEST_F(GoToChannel, BadEntriesKeepTheDialogOpen) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {{"0", "Invalid Channel"},
                        {"17", "Invalid Channel"},
                        {"000", "Invalid Channel"},
                        {"99", "Invalid Channel"},
                        {"", "Invalid Input"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    state.CurrentChannel = 3;
    term.Type(c.typed);
    term.Key(keys::Enter);
    term.Then([&] { EXPECT_TRUE(ShowsEntryMessage(screen(), c.message)); });
    term.Key(keys::Enter);  // the message's "Cancel"
    term.Then([&] {
      EXPECT_FALSE(ShowsEntryMessage(screen(), c.message));
      EXPECT_EQ(RowWith(screen(), "Go to channel [1..16]"), GoToFieldRow);
    });
    term.Key(keys::Escape);
    EXPECT_EQ(GoToChannelDialog(session()), 0);
    EXPECT_EQ(state.CurrentChannel, 3);
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

// Focus runs in a ring of three stops: field, OK, Cancel and back to the field. Each case types a
// valid channel other than 3, so a final 3 proves that the entry was dropped, and the typed number
// proves that it was taken.
TEST_F(GoToChannel, KeysAndClicksThatLeave) {
  struct Case {
    const char* name;
    std::function<void(ui::HeadlessTerminal&)> script;
    ui::i16 result;
    std::int16_t channel;
  };
  const Case cases[] = {
      {"Escape",
       [](auto& t) {
         t.Type("5");
         t.Key(keys::Escape);
       },
       0, 3},
      {"click OK",
       [](auto& t) {
         t.Type("7");
         t.Click(GoToButtonRow, GoToOkColumn);
       },
       1, 7},
      {"click Cancel",
       [](auto& t) {
         t.Type("7");
         t.Click(GoToButtonRow, GoToCancelColumn);
       },
       0, 3},
      {"Tab to OK, Enter",
       [](auto& t) {
         t.Type("8");
         t.Key(keys::Tab);
         t.Key(keys::Enter);
       },
       1, 8},
      {"Tab to Cancel, Enter",
       [](auto& t) {
         t.Type("8");
         t.Key(keys::Tab);
         t.Key(keys::Tab);
         t.Key(keys::Enter);
       },
       0, 3},
      {"Tab round to the field",
       [](auto& t) {
         for (int i = 0; i < 3; ++i) t.Key(keys::Tab);
         t.Type("9");
         t.Key(keys::Enter);
       },
       1, 9},
      {"Shift-Tab back from Cancel",
       [](auto& t) {
         t.Key(keys::Tab);
         t.Key(keys::Tab);
         t.Key(keys::ShiftTab);
         t.Key(keys::ShiftTab);
         t.Type("4");
         t.Key(keys::Enter);
       },
       1, 4},
      {"Shift-Tab in the field does nothing",
       [](auto& t) {
         // The ring does not run backwards past the field. If this key moved to Cancel, the 2
         // would not reach the field and Enter would give 0 instead of 1.
         t.Key(keys::ShiftTab);
         t.Type("2");
         t.Key(keys::Enter);
       },
       1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.CurrentChannel = 3;
    c.script(term);
    EXPECT_EQ(GoToChannelDialog(session()), c.result);
    EXPECT_EQ(state.CurrentChannel, c.channel);
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

// Supplies the keys for a copy and the values in hand. When the source is the current channel the
// dialog copies those values; for any other source it copies the stored entry.
class CopyChannel : public SessionTest {
 protected:
  // Types both entries: the source, Down to the destination, then OK.
  void ScriptCopy(const std::string& source, const std::string& destination) {
    term.Type(source);
    // Down checks the source before it moves on. A source outside 1..16 would stop here with a
    // message, and the keys after it would go to that box.
    term.Key(keys::Down);
    term.Type(destination);
    term.Key(keys::Enter);
  }
  static ChannelInHand InHand(const char* rx, const char* tx, std::int16_t rxIndex = 0,
                              std::int16_t txIndex = 0) {
    ChannelInHand inHand;
    inHand.RxFrequencyText = rx;
    inHand.TxFrequencyText = tx;
    inHand.RxToneIndex = rxIndex;
    inHand.TxToneIndex = txIndex;
    // The kinds are derived from the positions so that the two cannot disagree: position 5 gives
    // Ctcss and position 0 gives NoTone, as ResultsOfCopies expects.
    inHand.RxToneKind = data::ToneKindForIndex(rxIndex);
    inHand.TxToneKind = data::ToneKindForIndex(txIndex);
    return inHand;
  }
};

// Source 3 is the current channel, so its frequencies travel as text and must come back as the
// same numbers. Comparing whole entries also pins the DCS kinds and the power flag, which a copy
// made from inside the editor does not carry over.
TEST_F(CopyChannel, MenuCopyOfTheCurrentChannelStoresItsRealValues) {
  for (const data::ChannelEntry& entry : {Programmed, WithDcs}) {
    ResetProgrammingData(state);
    state.CurrentChannel = 3;
    state.Data.Channel(3) = entry;
    term.Then([&] {
      EXPECT_EQ(screen().Text(CopySourceRow, 21, 46), "Copy from CHANNEL  [1..16]");
      EXPECT_EQ(screen().Text(CopyDestinationRow, 21, 46), "     to   CHANNEL  [1..16]");
    });
    ScriptCopy("3", "7");
    CopyCurrentChannel(session());
    EXPECT_EQ(state.Data.Channel(7), entry) << "frequencies read back past the sign blank";
    EXPECT_EQ(state.Data.Channel(3), entry);
    EXPECT_EQ(RowWith(screenAfter(), "Copy from CHANNEL"), 0) << "the dialog is closed";
  }
}

TEST_F(CopyChannel, MenuCopyRefusesTheCurrentChannelOutOfBandOnly) {
  struct Case {
    std::int16_t band;
    const char* message;
  };
  for (const Case& c : {Case{data::Uhf, "RX frequency is out of range [402-512] MHz"},
                        Case{data::Vhf, "RX frequency is out of range [138-175] MHz"}}) {
    SCOPED_TRACE(c.message);
    ResetProgrammingData(state);
    state.Data.Band = c.band;
    state.CurrentChannel = 3;
    state.Data.Channel(3) = OutOfUhf;
    // Picks a receive value outside the band under test: 300.0 lies below 402, and 450.0 lies
    // above 175. In the second case the transmit 455.0 is out of band too, yet the receive side is
    // the one reported.
    state.Data.Channel(3).RxFrequency = c.band == data::Uhf ? 300.0 : 450.0;
    state.Data.Channel(4) = state.Data.Channel(3);
    ScriptCopy("3", "7");
    term.Then([&] { EXPECT_EQ(RowWith(screen(), c.message, 8, 11, 31, 77), 8); });
    term.Key(keys::Enter);
    CopyCurrentChannel(session());
    EXPECT_EQ(state.Data.Channel(7), data::ChannelEntry{}) << "refused";

    // Another channel with the same stored values is copied unchecked.
    ScriptCopy("4", "7");
    CopyCurrentChannel(session());
    EXPECT_EQ(state.Data.Channel(7), state.Data.Channel(4));
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

// The result tells the caller whether the current channel was overwritten: 1 when the destination
// is channel 5, otherwise 0, whatever the source was.
TEST_F(CopyChannel, ResultsOfCopies) {
  struct Case {
    const char* name;
    const char* source;
    const char* destination;
    ui::i16 result;
    // The destination's expected contents.
    std::function<data::ChannelEntry(const data::ProgramState&)> expected;
  };
  // Transmit 455.0 without a tone differs from the stored 455.5 with tone 6, so a copy that read
  // channel 5 instead of the values in hand would be caught. The power flag comes out 0 although
  // the stored one is 1.
  const data::ChannelEntry fromHand{450.0125, 455.0, 5, 0, data::Ctcss, data::NoTone, 0};
  const Case cases[] = {
      {"values in hand elsewhere", "5", "9", 0, [&](auto&) { return fromHand; }},
      {"values in hand onto themselves", "5", "5", 1, [&](auto&) { return fromHand; }},
      {"another channel onto the current one", "2", "5", 1,
       [](auto& s) { return s.Data.Channel(2); }},
      {"another channel elsewhere", "2", "7", 0, [](auto& s) { return s.Data.Channel(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgrammingData(state);
    state.CurrentChannel = 5;
    state.Data.Channel(2) = WithDcs;
    state.Data.Channel(5) = Programmed;
    const data::ProgrammingData before = state.Data;
    ScriptCopy(c.source, c.destination);
    // No row has the number 7, so an unwanted write of a row number would show.
    ui::i16 focusField = 7;
    EXPECT_EQ(CopyChannelDialog(session(), InHand("450.0125", "455.0000", 5, 0), focusField),
              c.result);
    EXPECT_EQ(focusField, 7) << "set only on a refusal";
    const int destination = std::stoi(c.destination);
    // The expected entry is read after the copy. That works because channel 2, which the lambdas
    // read, is not a destination in this table.
    EXPECT_EQ(state.Data.Channel(destination), c.expected(state));
    for (int channel = 1; channel <= data::ChannelCount; ++channel) {
      if (channel != destination) {
        EXPECT_EQ(state.Data.Channel(channel), before.Channel(channel)) << channel;
      }
    }
  }
}

// A refusal gives 2 and puts the row to correct into focusField: 1 and 3 for the frequencies, 2
// and 4 for the tones. Unlike a bad channel number, it closes the dialog, so the caller can bring
// the focus to that row.
TEST_F(CopyChannel, RefusalsOfTheValuesInHand) {
  struct Case {
    ChannelInHand inHand;
    const char* message;  // its first line
    int boxTop, boxBottom, boxLeft, boxRight;
    ui::i16 focusField;
  };
  // The second case has both frequencies out of band and reports the receive one, so that side is
  // checked first and ends the checking. The tone cases choose position 4 while the frequency on
  // the same side is zero or still the blank template.
  const Case cases[] = {
      {InHand("512.0001", "455.0000"), "RX frequency is out of range [402-512] MHz", 8, 11, 31, 77,
       1},
      {InHand("512.0001", "401.9999"), "RX frequency is out of range [402-512] MHz", 8, 11, 31, 77,
       1},
      {InHand("450.0000", "401.9999"), "TX frequency is out of range [402-512] MHz", 10, 13, 31, 77,
       3},
      {InHand("000.0000", "455.0000", 4, 0), "You cannot select RX tone", 9, 13, 31, 68, 2},
      {InHand("___.____", "455.0000", 4, 0), "You cannot select RX tone", 9, 13, 31, 68, 2},
      {InHand("450.0000", "000.0000", 0, 4), "You cannot select TX tone", 11, 15, 31, 68, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(" / ") + c.inHand.RxFrequencyText);
    ResetProgrammingData(state);
    state.CurrentChannel = 5;
    ScriptCopy("5", "9");
    term.Then([&] {
      EXPECT_EQ(RowWith(screen(), c.message, c.boxTop, c.boxBottom, c.boxLeft, c.boxRight),
                c.boxTop);
    });
    term.Key(keys::Enter);
    ui::i16 focusField = 0;
    EXPECT_EQ(CopyChannelDialog(session(), c.inHand, focusField), 2);
    EXPECT_EQ(focusField, c.focusField);
    EXPECT_EQ(state.Data.Channel(9), data::ChannelEntry{});
    EXPECT_EQ(RowWith(screenAfter(), "Copy from CHANNEL"), 0) << "the dialog is closed";
    EXPECT_TRUE(term.ScriptEmpty());
  }
  // The second line of a tone refusal.
  ScriptCopy("5", "9");
  term.Then([&] { EXPECT_EQ(RowWith(screen(), "while TX frequency equals zero", 11, 15), 12); });
  term.Key(keys::Enter);
  ui::i16 focusField = 0;
  CopyChannelDialog(session(), InHand("450.0000", "000.0000", 0, 4), focusField);
}

TEST_F(CopyChannel, EntryMessagesKeepTheDialogOpen) {
  state.CurrentChannel = 5;
  state.Data.Channel(2) = Programmed;
  const data::ProgrammingData before = state.Data;
  // Both attributes are read from the first dialog instead of being fixed here. The first Then
  // fills them in, so it has to be queued ahead of the steps that call focusIsOn.
  std::uint8_t focused = 0;
  std::uint8_t unfocused = 0;
  const auto focusIsOn = [&](int row) {
    const int other = row == CopySourceRow ? CopyDestinationRow : CopySourceRow;
    return screen().At(row, CopyFieldColumn).Attribute == focused &&
           screen().At(other, CopyFieldColumn).Attribute == unfocused;
  };
  term.Then([&] {
    focused = screen().At(CopySourceRow, CopyFieldColumn).Attribute;
    unfocused = screen().At(CopyDestinationRow, CopyFieldColumn).Attribute;
    EXPECT_NE(focused, unfocused) << "the focused field is marked";
  });

  // Down refuses a bad source and keeps the focus there.
  term.Type("20");
  term.Key(keys::Down);
  term.Then([&] { EXPECT_TRUE(ShowsEntryMessage(screen(), "Invalid Channel")); });
  term.Key(keys::Enter);
  term.Then([&] { EXPECT_TRUE(focusIsOn(CopySourceRow)); });
  term.Key(keys::Escape);
  ui::i16 focusField = 0;
  EXPECT_EQ(CopyChannelDialog(session(), InHand("000.0000", "000.0000"), focusField), 0);
  EXPECT_EQ(state.Data, before);

  // OK with an empty destination; then Down to it, and a click on OK copies.
  term.Type("2");
  // Enter in the source field acts as OK at once. Source 2 is valid, so the message is about the
  // empty destination.
  term.Key(keys::Enter);
  term.Then([&] { EXPECT_TRUE(ShowsEntryMessage(screen(), "Invalid Input")); });
  term.Key(keys::Enter);
  term.Key(keys::Down);
  term.Then([&] { EXPECT_TRUE(focusIsOn(CopyDestinationRow)); });
  term.Type("8");
  term.Click(CopyButtonRow, CopyOkColumn);
  EXPECT_EQ(CopyChannelDialog(session(), InHand("000.0000", "000.0000"), focusField), 0);
  EXPECT_EQ(state.Data.Channel(8), Programmed);

  // Up from a bad destination keeps the focus there; a click moves it.
  term.Click(CopyDestinationRow, CopyFieldColumn);
  // The click before this entered the destination although the source is empty: a click does not
  // check the field it leaves, while Up and Down do.
  term.Type("0");
  term.Key(keys::Up);
  term.Then([&] { EXPECT_TRUE(ShowsEntryMessage(screen(), "Invalid Channel")); });
  term.Key(keys::Enter);
  term.Then([&] { EXPECT_TRUE(focusIsOn(CopyDestinationRow)); });
  term.Click(CopySourceRow, CopyFieldColumn);
  term.Then([&] { EXPECT_TRUE(focusIsOn(CopySourceRow)); });
  term.Key(keys::Escape);
  EXPECT_EQ(CopyChannelDialog(session(), InHand("000.0000", "000.0000"), focusField), 0);
  EXPECT_EQ(focusField, 0);
  EXPECT_TRUE(term.ScriptEmpty());
}

// The entry 2 to 7 is complete and valid in each script, so Escape or Cancel is the one thing that
// prevents the copy.
TEST_F(CopyChannel, GivingUpCopiesNothing) {
  const std::function<void(ui::HeadlessTerminal&)> scripts[] = {
      [](auto& t) {
        t.Type("2");
        t.Key(keys::Down);
        t.Type("7");
        t.Key(keys::Escape);
      },
      [](auto& t) {
        t.Type("2");
        t.Key(keys::Down);
        t.Type("7");
        t.Click(CopyButtonRow, CopyCancelColumn);
      },
      [](auto& t) {
        t.Type("2");
        t.Key(keys::Down);
        t.Type("7");
        t.Key(keys::Tab);
        t.Key(keys::Tab);
        t.Key(keys::Enter);
      },
  };
  state.CurrentChannel = 5;
  state.Data.Channel(2) = Programmed;
  const data::ProgrammingData before = state.Data;
  for (const auto& script : scripts) {
    script(term);
    ui::i16 focusField = 3;
    EXPECT_EQ(CopyChannelDialog(session(), InHand("450.0000", "000.0000"), focusField), 0);
    EXPECT_EQ(focusField, 3);
    EXPECT_EQ(state.Data, before);
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

class ClearQuestions : public SessionTest {
 protected:
  void Fill() {
    for (int channel = 1; channel <= data::ChannelCount; ++channel) {
      state.Data.Channel(channel) = Programmed;
    }
    // Away from 1, because clearing everything moves to channel 1, while clearing one channel must
    // stay where it is.
    state.CurrentChannel = 12;
  }
};

TEST_F(ClearQuestions, ClearAllAsksAndKeepsEverythingUnlessOk) {
  // The question opens with OK focused, so a single Tab leads to Cancel.
  const std::function<void(ui::HeadlessTerminal&)> refusals[] = {
      [](auto& t) { t.Key(keys::Escape); },
      [](auto& t) {
        t.Key(keys::Tab);
        t.Key(keys::Enter);
      },
  };
  Fill();
  const data::ProgramState before = state;
  for (const auto& script : refusals) {
    term.Then([&] {
      EXPECT_EQ(
          RowWith(screen(), "Do you really want to erase data of all channels ?", 8, 11, 13, 67),
          8);
    });
    script(term);
    EXPECT_EQ(ConfirmAndClearAll(session()), 0);
    EXPECT_EQ(state.Data, before.Data);
    EXPECT_EQ(state.CurrentChannel, 12);
  }
  EXPECT_EQ(RowWith(screen(), "....Erasing data...."), 0);

  term.Key(keys::Enter);
  EXPECT_EQ(ConfirmAndClearAll(session()), 1);
  for (int channel = 1; channel <= data::ChannelCount; ++channel) {
    EXPECT_EQ(state.Data.Channel(channel), data::ChannelEntry{}) << channel;
  }
  EXPECT_EQ(state.CurrentChannel, 1);
  // The status box was shown while clearing, and is closed again.
  bool statusShown = false;
  // The status box takes no key, so the recorded frames are searched instead of queueing a check.
  // Both lines must stand in the same frame.
  for (const ui::Screen& frame : term.frames) {
    if (RowWith(frame, "....Erasing data....", 7, 7) == 7 &&
        RowWith(frame, "Please Wait", 8, 8) == 8) {
      statusShown = true;
    }
  }
  EXPECT_TRUE(statusShown);
  EXPECT_EQ(RowWith(screenAfter(), "....Erasing data...."), 0);
}

TEST_F(ClearQuestions, ClearChannelAsksForTheCurrentChannel) {
  Fill();
  term.Then([&] {
    EXPECT_EQ(RowWith(screen(), "Do you really want to erase data of CHANNEL 12 ?", 8, 8, 15, 65),
              8);
  });
  term.Key(keys::Escape);
  EXPECT_EQ(ConfirmAndClearChannel(session()), 0);
  EXPECT_EQ(state.Data.Channel(12), Programmed);

  term.Key(keys::Enter);
  EXPECT_EQ(ConfirmAndClearChannel(session()), 1);
  EXPECT_EQ(state.Data.Channel(12), data::ChannelEntry{});
  // The neighbours on both sides guard against an index that is off by one.
  EXPECT_EQ(state.Data.Channel(11), Programmed);
  EXPECT_EQ(state.Data.Channel(13), Programmed);
  EXPECT_EQ(state.CurrentChannel, 12);
}

}  // namespace
}  // namespace rk570::editing
