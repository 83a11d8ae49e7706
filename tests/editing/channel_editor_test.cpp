// The channel data editor driven by keys and clicks, read back from the
// screen and from the stored channels.
#include "editing/channel_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "editing/commands.h"
#include "support/test_session.h"

namespace rk570::editing {
namespace {

using rk570::testing::RowWith;
using rk570::testing::SessionTest;
namespace keys = ui::keys;

// The window interior starts at screen row 5, column 3: interior row r is
// screen row r + 4 and interior column c is screen column c + 2.
constexpr int TitleRow = 4;
constexpr int ChannelRow = 5;
constexpr int LabelColumn = 5;
constexpr int FieldColumn = 36;  // frequency texts
constexpr int ToneColumn = 35;   // tone selectors, eight columns wide
constexpr int ButtonRow1 = 13;
constexpr int ButtonRow2 = 14;

// Fields count from 1 in the order receive frequency, receive tone, transmit frequency, transmit
// tone, which puts them on screen rows 7 to 10.
constexpr int RowOfField(int field) { return field + 6; }

struct ButtonAt {
  const char* text;
  int row;
  int column;
};
// The order matters: the helpers take a button's number in the Tab ring, from 1 for OK to 8 for
// Copy, and subtract one to index this table. The column is that of the opening bracket.
const ButtonAt Buttons[] = {
    {"< OK >", ButtonRow1, 7},
    {"< Cancel >", ButtonRow1, 17},
    {"< Help >", ButtonRow1, 31},
    {"< Clear >", ButtonRow1, 43},
    {"< Home: Goto Ch. >", ButtonRow1, 56},
    {"< Page Up: Previous Ch. >", ButtonRow2, 7},
    {"< Page Down: Next Ch. >", ButtonRow2, 35},
    {"< End: Copy >", ButtonRow2, 61},
};

constexpr std::uint8_t Reversed = ui::MakeAttribute(7, 0);
constexpr std::uint8_t Normal = ui::MakeAttribute(0, 7);

// Tone positions 5 and 6 show as 79.7 and 82.5. The power flag is set because the editor has no
// row for it, so a commit that dropped it would show.
const data::ChannelEntry Programmed{450.0, 455.0, 5, 6, data::Ctcss, data::Ctcss, 1};

// Reads the editor back from the screen by field and button number. The script has to end with a
// key or click that closes the editor, because Run returns only then. Checks inside Then see the
// open window; checks after Run see the stored channels.
class ChannelEditor : public SessionTest {
 protected:
  void Run() { RunChannelEditor(session()); }

  std::string Frequency(int field) const {
    return screen().Text(RowOfField(field), FieldColumn, FieldColumn + 7);
  }
  // The text fills all eight columns, blanks included, so comparing it whole also catches remains
  // of a wider text drawn before.
  std::string Tone(int field) const {
    return screen().Text(RowOfField(field), ToneColumn, ToneColumn + 7);
  }
  std::string ChannelLine() const { return screen().Text(ChannelRow, 5, 16); }
  bool LabelReversed(int field) const {
    return screen().At(RowOfField(field), LabelColumn).Attribute == Reversed;
  }
  // The row whose label is reversed; 0 when none is, -1 when several are.
  int FocusedRow() const {
    // This finds the marked row, which is not proof of focus: a clicked button takes the focus and
    // leaves the mark behind. With rows 2 and 4 marked, found goes from 2 to -1, and a further
    // marked row keeps it at -1.
    int found = 0;
    for (int field = 1; field <= 4; ++field) {
      if (!LabelReversed(field)) continue;
      found = found == 0 ? field : -1;
    }
    return found;
  }
  // A highlighted button is not necessarily the focused one. When the editor opens, OK is
  // highlighted while row 1 has the focus; Enter pressed in a row acts on the highlighted button.
  bool Highlighted(int button) const {
    const ButtonAt& b = Buttons[button - 1];
    return ui::ForegroundOf(screen().At(b.row, b.column).Attribute) == ui::White;
  }
  bool ShowsText(std::string_view text) const { return RowWith(screen(), text) != 0; }
  void ClickButton(int button) {
    const ButtonAt& b = Buttons[button - 1];
    term.Click(b.row, b.column + 2);
  }
  void ClickField(int field) { term.Click(RowOfField(field), FieldColumn); }
  void Repeat(ui::Key key, int times) {
    for (int i = 0; i < times; ++i) term.Key(key);
  }
};

TEST_F(ChannelEditor, DrawsTheWindowAtTheCurrentChannel) {
  state.CurrentChannel = 7;
  state.Data.Channel(7) = Programmed;
  term.Then([&] {
    EXPECT_EQ(screen().Text(TitleRow, 33, 44), "CHANNEL DATA");
    EXPECT_EQ(ChannelLine(), "CHANNEL 7   ");
    EXPECT_EQ(screen().Text(7, 5, 33), "RX Frequency                :");
    EXPECT_EQ(screen().Text(8, 5, 33), "RX Tone            [+/-]    :");
    EXPECT_EQ(screen().Text(9, 5, 33), "TX Frequency                :");
    EXPECT_EQ(screen().Text(10, 5, 33), "TX Tone            [+/-]    :");
    EXPECT_EQ(Frequency(1), "450.0000");
    EXPECT_EQ(Tone(2), " 79.7   ");
    EXPECT_EQ(Frequency(3), "455.0000");
    EXPECT_EQ(Tone(4), " 82.5   ");
    for (const ButtonAt& b : Buttons) {
      EXPECT_EQ(screen().Text(b.row, b.column, b.column + static_cast<int>(strlen(b.text)) - 1),
                b.text);
    }
    EXPECT_TRUE(Highlighted(1));
    for (int button = 2; button <= 8; ++button) EXPECT_FALSE(Highlighted(button)) << button;
    // The focus starts on the receive frequency: label and text reversed.
    EXPECT_EQ(FocusedRow(), 1);
    EXPECT_EQ(screen().At(RowOfField(1), FieldColumn).Attribute, Reversed);
    EXPECT_EQ(screen().At(RowOfField(2), ToneColumn + 1).Attribute, Normal);
  });
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(RowWith(ui.screen(), "CHANNEL DATA"), 0) << "the window is closed";
  EXPECT_EQ(state.CurrentChannel, 7);
}

TEST_F(ChannelEditor, PagingWrapsAroundAndCommitsTheChannelLeft) {
  state.Data.Channel(16) = Programmed;
  // The seven digits fill the places around the decimal point, giving 450.0125. Page Up stores
  // that in channel 1 before it shows channel 16, and the check in mid-run sees both.
  term.Type("4500125");
  term.Key(keys::PageUp);
  term.Then([&] {
    EXPECT_EQ(ChannelLine(), "CHANNEL 16  ");
    EXPECT_EQ(Frequency(1), "450.0000");
    EXPECT_EQ(state.Data.Channel(1).RxFrequency, 450.0125);
    EXPECT_EQ(FocusedRow(), 1);
  });
  term.Type("4600000");
  term.Key(keys::PageDown);
  term.Then([&] {
    EXPECT_EQ(ChannelLine(), "CHANNEL 1   ");
    EXPECT_EQ(Frequency(1), "450.0125");
  });
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(state.Data.Channel(16).RxFrequency, 460.0);
  EXPECT_EQ(state.Data.Channel(16).TxFrequency, 455.0) << "the rest of channel 16 as it was";
  EXPECT_EQ(state.Data.Channel(16).RxToneIndex, 5);
  EXPECT_EQ(state.Data.Channel(16).HighPower, 1) << "the power flag is never touched";
  EXPECT_EQ(state.CurrentChannel, 1);
}

TEST_F(ChannelEditor, OutOfBandReceiveFrequencyIsRefusedByPageDownButNotByDown) {
  struct Case {
    std::int16_t band;
    const char* typed;
    const char* message;
  };
  // The typed values are one step above the upper limits, 512.0001 and 175.0001. The third case
  // shows that the VHF limits apply to a band number that is neither of the two named ones, so
  // 450.0 is refused there.
  const Case cases[] = {
      {data::Uhf, "5120001", "RX frequency is out of range [402-512] MHz"},
      {data::Vhf, "1750001", "RX frequency is out of range [138-175] MHz"},
      {7, "4500000", "RX frequency is out of range [138-175] MHz"},  // any other band is VHF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    state.Data.Band = c.band;
    state.CurrentChannel = 1;
    state.Data.Channel(1) = {};
    term.Type(c.typed);
    term.Key(keys::PageDown);
    term.Then([&] { EXPECT_EQ(RowWith(screen(), c.message, 8, 8, 31, 77), 8); });
    term.Key(keys::Enter);  // the message's "OK"
    term.Then([&] {
      EXPECT_FALSE(ShowsText(c.message));
      EXPECT_EQ(ChannelLine(), "CHANNEL 1   ");
      EXPECT_EQ(FocusedRow(), 1);
    });
    // Down leaves the row without a word.
    term.Key(keys::Down);
    term.Then([&] {
      EXPECT_FALSE(ShowsText("out of range"));
      EXPECT_EQ(FocusedRow(), 2);
    });
    // Escape closes the editor while the bad text is still in row 1, without a message and without
    // storing it.
    term.Key(keys::Escape);
    Run();
    EXPECT_EQ(state.Data.Channel(1), data::ChannelEntry{}) << "nothing was committed";
    EXPECT_EQ(state.CurrentChannel, 1);
  }
}

TEST_F(ChannelEditor, TransmitFrequencyOutOfBandIsRefusedWithItsRowFocused) {
  state.Data.Channel(1) = Programmed;
  term.Key(keys::Down);
  term.Key(keys::Down);
  // Row 3 now holds 300.0, below the 402 limit, while the receive side stays valid. The refusal
  // therefore names the transmit side, and its box opens at row 10, level with row 3's field.
  term.Type("3000000");
  term.Key(keys::Enter);  // OK
  term.Then([&] {
    EXPECT_EQ(RowWith(screen(), "TX frequency is out of range [402-512] MHz", 10, 10, 31, 77), 10);
  });
  term.Key(keys::Enter);
  term.Then([&] { EXPECT_EQ(FocusedRow(), 3); });
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(state.Data.Channel(1), Programmed);
}

// OK clicked with a refused row keeps the focus on OK; the refused row is
// marked all the same, its frequency text reversed with its label.
TEST_F(ChannelEditor, ARefusalOfAClickedOkMarksTheRefusedRowWhileOkKeepsTheFocus) {
  state.Data.Channel(1) = Programmed;
  term.Type("5120001");
  ClickButton(1);
  term.Then([&] { EXPECT_EQ(RowWith(screen(), "RX frequency is out of range", 8, 8, 31, 77), 8); });
  term.Key(keys::Enter);  // the message's "OK"
  term.Then([&] {
    EXPECT_EQ(FocusedRow(), 1);
    EXPECT_EQ(Frequency(1), "512.0001");
    EXPECT_EQ(screen().At(RowOfField(1), FieldColumn).Attribute, Reversed);
    EXPECT_EQ(screen().At(RowOfField(1), FieldColumn + 7).Attribute, Reversed);
    EXPECT_TRUE(Highlighted(1));
  });
  term.Type("4");  // OK holds the focus: nothing is typed into the row
  // Tab goes on from the clicked OK to Cancel and not from the marked row. Leaving also takes the
  // mark away, so no row is reversed afterwards.
  term.Key(keys::Tab);
  term.Then([&] {
    EXPECT_EQ(Frequency(1), "512.0001");
    EXPECT_EQ(FocusedRow(), 0);
    EXPECT_EQ(screen().At(RowOfField(1), FieldColumn).Attribute, Normal);
    EXPECT_TRUE(Highlighted(2));
  });
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(state.Data.Channel(1), Programmed);
}

// Shift-Tab from a clicked OK brings the focus to the first row; the mark of
// the refused row goes, so only one row is marked.
TEST_F(ChannelEditor, ShiftTabFromAClickedOkTakesTheMarkFromTheRefusedRow) {
  state.Data.Channel(1) = Programmed;
  term.Key(keys::Down);
  term.Key(keys::Down);
  term.Type("3000000");
  ClickButton(1);
  term.Key(keys::Enter);  // the message's "OK"
  term.Then([&] {
    EXPECT_EQ(FocusedRow(), 3);
    EXPECT_EQ(screen().At(RowOfField(3), FieldColumn).Attribute, Reversed);
  });
  // Going back from OK leads to row 1 and not to the refused row 3, so the mark has to be moved
  // and not just added to.
  term.Key(keys::ShiftTab);
  term.Then([&] {
    EXPECT_EQ(FocusedRow(), 1);
    EXPECT_EQ(screen().At(RowOfField(1), FieldColumn).Attribute, Reversed);
    EXPECT_EQ(screen().At(RowOfField(3), FieldColumn).Attribute, Normal);
  });
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(state.Data.Channel(1), Programmed);
}

TEST_F(ChannelEditor, AnEmptyReceiveFrequencyCommitsAnEmptyChannel) {
  // The transmit side is out of band and has a tone: none of it is checked.
  state.Data.Channel(1) = {450.0, 600.0, 5, 6, data::Ctcss, data::DcsInvert, 1};
  // A receive frequency of zero means an unused channel. The commit then empties both frequencies
  // and both tones instead of checking them, so the transmit 600.0 raises no message. The power
  // flag is left as it was.
  term.Type("0000000");
  term.Key(keys::Enter);  // OK
  Run();
  const data::ChannelEntry& channel = state.Data.Channel(1);
  EXPECT_EQ(channel.RxFrequency, 0.0);
  EXPECT_EQ(channel.TxFrequency, 0.0);
  EXPECT_EQ(channel.RxToneIndex, 0);
  EXPECT_EQ(channel.TxToneIndex, 0);
  EXPECT_EQ(channel.RxToneKind, data::NoTone);
  EXPECT_EQ(channel.TxToneKind, data::NoTone);
  EXPECT_EQ(channel.HighPower, 1);
  EXPECT_FALSE(ShowsText("out of range"));
}

TEST_F(ChannelEditor, TabOnAReceiveToneWithoutReceiveFrequencyIsRefused) {
  term.Key(keys::Down);
  // The channel is empty, so its receive frequency is zero, and one step moves the tone from OFF
  // to position 1, shown as 67.0. Stepping is allowed; the refusal comes when Tab tries to leave
  // the row.
  term.Type("+");
  term.Key(keys::Tab);
  term.Then([&] {
    EXPECT_EQ(RowWith(screen(), "You cannot select RX tone", 9, 9, 31, 68), 9);
    EXPECT_EQ(RowWith(screen(), "while RX frequency equals zero", 10, 10, 31, 68), 10);
  });
  term.Key(keys::Enter);
  term.Then([&] {
    EXPECT_EQ(FocusedRow(), 2) << "the focus stays on the tone row";
    EXPECT_EQ(Tone(2), " 67.0   ");
    EXPECT_EQ(screen().At(RowOfField(2), ToneColumn + 1).Attribute, Reversed);
  });
  // The focus really stayed: "+" still steps the tone.
  term.Type("+");
  term.Then([&] { EXPECT_EQ(Tone(2), " 71.9   "); });
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(state.Data.Channel(1), data::ChannelEntry{});
}

TEST_F(ChannelEditor, TransmitToneWithoutTransmitFrequencyIsRefusedByEveryCommit) {
  struct Case {
    const char* name;
    std::function<void(ui::HeadlessTerminal&)> commit;
  };
  const Case cases[] = {
      {"OK", [](auto& t) { t.Key(keys::Enter); }},
      {"Goto", [](auto& t) { t.Key(keys::Home); }},
      {"Previous", [](auto& t) { t.Key(keys::PageUp); }},
      {"Next", [](auto& t) { t.Key(keys::PageDown); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.CurrentChannel = 3;
    state.Data.Channel(3) = Programmed;
    term.Key(keys::Down);
    term.Key(keys::Down);
    // Zero passes as a transmit frequency and the row may be left with it. The fault is that tone
    // 6 remains chosen on that side, which is why the commit sends the focus to row 4 and not to
    // row 3.
    term.Type("0000000");
    term.Key(keys::Up);  // back to the receive tone: the refusal has to move the focus
    c.commit(term);
    term.Then([&] {
      EXPECT_EQ(RowWith(screen(), "You cannot select TX tone", 11, 11, 31, 68), 11);
      EXPECT_EQ(RowWith(screen(), "while TX frequency equals zero", 12, 12, 31, 68), 12);
      EXPECT_FALSE(ShowsText("Go to channel"));
    });
    term.Key(keys::Enter);
    term.Then([&] {
      EXPECT_EQ(FocusedRow(), 4);
      EXPECT_EQ(ChannelLine(), "CHANNEL 3   ");
    });
    term.Key(keys::Escape);
    Run();
    EXPECT_EQ(state.Data.Channel(3), Programmed);
    EXPECT_EQ(state.CurrentChannel, 3);
  }
}

TEST_F(ChannelEditor, LeavingTheReceiveRowsWithDownFillsTheTransmitSide) {
  term.Type("4500125");
  term.Key(keys::Down);
  term.Then([&] {
    EXPECT_EQ(Frequency(3), "450.0125");
    EXPECT_EQ(FocusedRow(), 2);
  });
  // Eight steps from OFF reach position 8, shown as 88.5. Leaving the row copies it to the
  // transmit tone, which was still OFF. Row 4 must be redrawn unmarked, since the focus goes to
  // row 3.
  Repeat('+', 8);
  term.Key(keys::Down);
  term.Then([&] {
    EXPECT_EQ(Tone(2), " 88.5   ");
    EXPECT_EQ(Tone(4), " 88.5   ");
    EXPECT_EQ(screen().At(RowOfField(4), ToneColumn + 1).Attribute, Normal);
    EXPECT_EQ(FocusedRow(), 3);
  });
  term.Key(keys::Enter);  // OK
  Run();
  const data::ChannelEntry expected{450.0125, 450.0125, 8, 8, data::Ctcss, data::Ctcss, 0};
  EXPECT_EQ(state.Data.Channel(1), expected);
}

TEST_F(ChannelEditor, TheFillLooksAtTheLoadedTransmitFrequencyOnly) {
  // A channel with a transmit frequency keeps it; one without gets the copy
  // even over a transmit text typed before.
  state.Data.Channel(1) = Programmed;
  // The transmit frequency is zero but the transmit tone is not, so the two fills can be told
  // apart: the frequency gets the receive value, while the tone keeps position 3.
  state.Data.Channel(2) = {450.0, 0.0, 0, 3, data::NoTone, data::Ctcss, 0};
  term.Type("4600000");
  term.Key(keys::Down);
  term.Then([&] { EXPECT_EQ(Frequency(3), "455.0000"); });
  term.Key(keys::Up);
  term.Key(keys::PageDown);
  ClickField(3);
  // This 470.0 is in the field but was not loaded with the channel. Leaving row 1 still finds the
  // loaded value zero and writes 450.0 over it. Up from row 1 also wraps to row 4.
  term.Type("4700000");
  ClickField(1);
  term.Key(keys::Up);  // leaving row 1 upwards fills too
  term.Then([&] {
    EXPECT_EQ(Frequency(3), "450.0000");
    EXPECT_EQ(FocusedRow(), 4);
  });
  term.Key(keys::Up);
  term.Key(keys::Up);
  term.Key(keys::Up);  // leaving the receive tone while a transmit tone is set
  term.Then([&] { EXPECT_EQ(Tone(4), " 74.4   "); });
  ClickButton(1);  // OK (Enter would act on Page Down, the button used last)
  Run();
  EXPECT_EQ(state.Data.Channel(1).RxFrequency, 460.0);
  EXPECT_EQ(state.Data.Channel(1).TxFrequency, 455.0);
  EXPECT_EQ(state.Data.Channel(2).TxFrequency, 450.0);
  EXPECT_EQ(state.Data.Channel(2).TxToneIndex, 3);
}

// Page Down stores channel 1 at once, and giving up afterwards does not undo that. What is dropped
// is the 460.0 typed into channel 2, and the editor's channel number stays at 2.
TEST_F(ChannelEditor, CancelAfterPageDownKeepsOnlyThePagedCommit) {
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Escape", [this] { term.Key(keys::Escape); }},
      {"click Cancel", [this] { ClickButton(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.CurrentChannel = 1;
    state.Data.Channel(1) = {};
    state.Data.Channel(2) = Programmed;
    term.Type("4500000");
    term.Key(keys::PageDown);
    term.Type("4600000");
    c.leave();
    Run();
    EXPECT_EQ(state.Data.Channel(1).RxFrequency, 450.0);
    EXPECT_EQ(state.Data.Channel(2), Programmed);
    EXPECT_EQ(state.CurrentChannel, 2);
  }
}

TEST_F(ChannelEditor, TabAfterAShortcutKeyGoesToThatKeysButton) {
  state.Data.Channel(1) = Programmed;
  term.Key(keys::PageDown);
  term.Key(keys::Tab);
  term.Then([&] {
    EXPECT_TRUE(Highlighted(7));
    EXPECT_FALSE(Highlighted(1));
    EXPECT_EQ(FocusedRow(), 0);
  });
  // Enter on the focused button pages from channel 2 to 3 and puts the focus back into a row,
  // which the next Tab starts from. Channel 2 is empty and is committed as such without a message.
  term.Key(keys::Enter);  // Next again
  term.Then([&] { EXPECT_EQ(ChannelLine(), "CHANNEL 3   "); });
  // The shortcut is used up: Tab from the row now goes to OK.
  term.Key(keys::Tab);
  term.Then([&] { EXPECT_TRUE(Highlighted(1)); });
  term.Key(keys::Tab);  // Cancel
  term.Key(keys::Enter);
  Run();
  EXPECT_EQ(state.CurrentChannel, 3);
}

TEST_F(ChannelEditor, GotoCancelledLeavesTheChannelUncommitted) {
  state.Data.Channel(1) = Programmed;
  term.Type("4600000");
  term.Key(keys::Down);
  term.Key(keys::Down);
  // Home opens the dialog before anything is stored. After Escape the typed 460.0 is still on
  // screen, channel 1 is unchanged in the data, and the focus is on row 1 although it was on row
  // 3.
  term.Key(keys::Home);
  term.Then([&] { EXPECT_TRUE(ShowsText("Go to channel [1..16]")); });
  term.Key(keys::Escape);  // gives the dialog up
  term.Then([&] {
    EXPECT_FALSE(ShowsText("Go to channel"));
    EXPECT_EQ(FocusedRow(), 1);
    EXPECT_EQ(Frequency(1), "460.0000");
    EXPECT_EQ(state.Data.Channel(1), Programmed);
  });
  // This time a channel is chosen, and that is the moment channel 1 is committed with 460.0.
  term.Key(keys::Home);
  term.Type("12");
  term.Key(keys::Enter);
  term.Then([&] {
    EXPECT_EQ(ChannelLine(), "CHANNEL 12  ");
    EXPECT_EQ(Frequency(1), "000.0000");
    EXPECT_EQ(FocusedRow(), 1);
  });
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(state.Data.Channel(1).RxFrequency, 460.0);
  EXPECT_EQ(state.CurrentChannel, 12);
}

TEST_F(ChannelEditor, DcsTonesShowTheirPositionAndAreCommittedAsCtcss) {
  // The selector works by position and takes no notice of the kind: position 5 shows 79.7 even for
  // a DCS entry. Paging past a channel stores it again, so its kinds become Ctcss, or NoTone at
  // position 0, while the positions stay, even 50, which has no text.
  state.Data.Channel(1) = {450.0, 455.0, 5, 50, data::DcsInvert, data::DcsNonInvert, 1};
  state.Data.Channel(2) = {450.0, 455.0, 0, 38, data::DcsInvert, data::DcsInvert, 0};
  term.Then([&] {
    EXPECT_EQ(Tone(2), " 79.7   ");
    EXPECT_EQ(Tone(4), "        ") << "no text above position 38";
  });
  term.Key(keys::PageDown);
  term.Then([&] { EXPECT_EQ(Tone(4), " 250.3  "); });
  term.Key(keys::PageDown);
  term.Key(keys::Escape);
  Run();
  const data::ChannelEntry first{450.0, 455.0, 5, 50, data::Ctcss, data::Ctcss, 1};
  const data::ChannelEntry second{450.0, 455.0, 0, 38, data::NoTone, data::Ctcss, 0};
  EXPECT_EQ(state.Data.Channel(1), first);
  EXPECT_EQ(state.Data.Channel(2), second);
}

TEST_F(ChannelEditor, ToneSelectorsStepWithWrapAndRedrawInReverse) {
  state.Data.Channel(1) = {450.0, 455.0, 11, 50, data::Ctcss, data::Ctcss, 0};
  term.Key(keys::Down);
  term.Type("+");
  term.Then([&] {
    EXPECT_EQ(Tone(2), " 100.0  ");
    for (int column = ToneColumn; column <= ToneColumn + 6; ++column) {
      EXPECT_EQ(screen().At(RowOfField(2), column).Attribute, Reversed) << column;
    }
  });
  term.Type("-");
  term.Then([&] { EXPECT_EQ(Tone(2), " 97.4   ") << "the wider text leaves nothing behind"; });
  // Position 11 shows 97.4, so eleven steps down end at 0, which is OFF. One more step wraps to
  // position 38, the last one with a text.
  Repeat('-', 11);
  term.Then([&] { EXPECT_EQ(Tone(2), " OFF    "); });
  term.Type("-");
  term.Then([&] {
    EXPECT_EQ(Tone(2), " 250.3  ");
    EXPECT_EQ(screen().At(RowOfField(2), ToneColumn + 2).Attribute, Reversed);
  });
  term.Type("+");
  term.Then([&] { EXPECT_EQ(Tone(2), " OFF    "); });
  // Position 50 shows nothing; "+" wraps it to OFF, "-" goes to 49, still nothing.
  term.Key(keys::Down);
  term.Key(keys::Down);
  term.Type("-");
  term.Then([&] { EXPECT_EQ(Tone(4), "        "); });
  // From 49 the step lands on OFF and not back on 50, just as it did from 38. Positions above the
  // last text can be loaded, but stepping up does not walk through them.
  term.Type("+");
  term.Then([&] { EXPECT_EQ(Tone(4), " OFF    "); });
  term.Key(keys::Enter);
  Run();
  EXPECT_EQ(state.Data.Channel(1).RxToneIndex, 0);
  EXPECT_EQ(state.Data.Channel(1).TxToneIndex, 0);
  EXPECT_EQ(state.Data.Channel(1).TxToneKind, data::NoTone);
}

TEST_F(ChannelEditor, StepAndArrowKeysDoNothingWhileAButtonHasTheFocus) {
  struct Case {
    const char* name;
    std::function<void()> toButton;
    int button;
    int markedRow;
  };
  const Case cases[] = {
      {"Tab from the tone row", [this] { term.Key(keys::Tab); }, 1, 0},
      // A click moves the focus to the button but leaves the row marked.
      {"Help clicked from the tone row",
       [this] {
         ClickButton(3);
         term.Key(keys::Enter);  // closes the help
       },
       3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.Data.Channel(1) = Programmed;
    term.Key(keys::Down);
    c.toButton();
    // The steps add up to one upwards, and the arrows after them to one row down. If the keys
    // worked here, the tone would read 82.5 and the mark would move, so the checks cannot pass by
    // the keys cancelling out.
    term.Type("+-+");
    term.Key(keys::Down);
    term.Key(keys::Down);
    term.Key(keys::Up);
    term.Then([&] {
      EXPECT_EQ(Tone(2), " 79.7   ");
      EXPECT_EQ(FocusedRow(), c.markedRow);
      EXPECT_TRUE(Highlighted(c.button));
    });
    ClickButton(1);
    Run();
    EXPECT_EQ(state.Data.Channel(1), Programmed);
  }
}

TEST_F(ChannelEditor, AClickedFieldTakesTheMarkFromTheRowAButtonClickLeft) {
  state.Data.Channel(1) = Programmed;
  ClickField(2);
  ClickButton(3);         // Help: the tone row stays marked under the button focus
  term.Key(keys::Enter);  // closes the help
  term.Then([&] {
    EXPECT_EQ(FocusedRow(), 2);
    EXPECT_TRUE(Highlighted(3));
  });
  ClickField(4);
  term.Then([&] { EXPECT_EQ(FocusedRow(), 4); });
  term.Key(keys::Escape);
  Run();
}

TEST_F(ChannelEditor, TabFromTheCopyButtonAfterEndLeavesNoRowAndArrowsBringOneBack) {
  state.Data.Channel(1) = Programmed;
  term.Key(keys::End);
  term.Key(keys::Escape);  // gives the copy dialog up
  // Help is button 3, yet the next Tab does not go on to button 4. The End pressed earlier is
  // still pending and takes precedence, so the ring continues after button 8 and wraps to OK.
  ClickButton(3);          // Help
  term.Key(keys::Enter);
  term.Key(keys::Tab);  // the pending End continues the ring after button 8
  term.Then([&] {
    EXPECT_EQ(FocusedRow(), 0);
    EXPECT_TRUE(Highlighted(1));
  });
  // Down brings row 1 back although OK is highlighted. After a plain Tab from a row to OK, as in
  // StepAndArrowKeysDoNothingWhileAButtonHasTheFocus, the arrows do nothing.
  term.Key(keys::Down);
  term.Then([&] { EXPECT_EQ(FocusedRow(), 1); });
  term.Key(keys::Enter);  // OK
  Run();
  EXPECT_EQ(state.Data.Channel(1), Programmed);
  EXPECT_EQ(RowWith(ui.screen(), "CHANNEL DATA"), 0);
}

// End, Escape, Tab, Enter (the copy button again), Escape: no row and no
// button has the focus. Tab then refuses nothing, whatever the transmit tone,
// and moves on as Tab does: OK, then Cancel.
TEST_F(ChannelEditor, TabWithNoRowAndNoButtonFocusedRefusesNothingAndMovesOn) {
  // The three positions are no tone, one from the middle and the last with a text. The frequencies
  // are valid, so a refusal of any of them would come from the missing focus.
  for (const std::int16_t txTone : {std::int16_t{0}, std::int16_t{6}, std::int16_t{38}}) {
    SCOPED_TRACE("transmit tone position " + std::to_string(txTone));
    const data::ChannelEntry channel{
        450.0, 455.5, 0, txTone, data::NoTone, data::ToneKindForIndex(txTone), 1};
    state.Data.Channel(1) = channel;
    term.Key(keys::End);
    term.Key(keys::Escape);  // gives the copy dialog up
    term.Key(keys::Tab);     // to the copy button
    term.Key(keys::Enter);   // the copy dialog again
    term.Key(keys::Escape);
    term.Then([&] {
      EXPECT_EQ(FocusedRow(), 0);
      EXPECT_TRUE(Highlighted(8)) << "the button used last, without the focus";
    });
    term.Key(keys::Tab);
    term.Then([&] {
      EXPECT_EQ(RowWith(screen(), "You cannot select"), 0);
      EXPECT_TRUE(Highlighted(1));
      EXPECT_FALSE(Highlighted(8));
    });
    term.Key(keys::Tab);
    term.Then([&] {
      EXPECT_EQ(RowWith(screen(), "You cannot select"), 0);
      EXPECT_TRUE(Highlighted(2));
      EXPECT_FALSE(Highlighted(1));
    });
    term.Key(keys::Enter);  // Cancel
    Run();
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(state.Data.Channel(1), channel);
    EXPECT_EQ(RowWith(ui.screen(), "CHANNEL DATA"), 0);
  }
}

TEST_F(ChannelEditor, PlusInAFrequencyFieldChangesNoTone) {
  state.Data.Channel(1) = Programmed;
  term.Type("+-");
  term.Key(keys::Down);
  term.Key(keys::Down);
  term.Type("+-");
  term.Then([&] {
    EXPECT_EQ(FocusedRow(), 3);
    EXPECT_EQ(Tone(2), " 79.7   ");
    EXPECT_EQ(Tone(4), " 82.5   ");
  });
  // The commit must store the channel unchanged, so the signs typed into rows 1 and 3 have not
  // entered the frequency texts either.
  term.Key(keys::Enter);
  Run();
  EXPECT_EQ(state.Data.Channel(1), Programmed);
}

TEST_F(ChannelEditor, FieldsAndButtonsAnswerTheMouse) {
  state.Data.Channel(2) = Programmed;
  term.Type("5120001");
  ClickField(3);  // no validation on a click
  term.Then([&] {
    EXPECT_FALSE(ShowsText("out of range"));
    EXPECT_EQ(FocusedRow(), 3);
  });
  ClickField(1);
  // Typing after the click starts at the front of the field and replaces 512.0001 by 440.0.
  // Without this the click on Next would be refused.
  term.Type("4400000");
  ClickButton(7);  // Next
  term.Then([&] {
    EXPECT_EQ(ChannelLine(), "CHANNEL 2   ");
    EXPECT_EQ(state.Data.Channel(1).RxFrequency, 440.0);
    EXPECT_TRUE(Highlighted(7));
    EXPECT_FALSE(Highlighted(1));
  });
  ClickField(2);
  term.Type("+");
  // Clicking a paging button commits just as its key does: the step from 5 to 6 made in channel 2
  // is stored before channel 1 appears.
  ClickButton(6);  // Previous
  term.Then([&] {
    EXPECT_EQ(ChannelLine(), "CHANNEL 1   ");
    EXPECT_EQ(state.Data.Channel(2).RxToneIndex, 6);
  });
  ClickButton(3);  // Help
  term.Then([&] { EXPECT_EQ(state.HelpTopic, 2); });
  term.Key(keys::Enter);  // closes the help
  term.Then([&] { EXPECT_TRUE(ShowsText("CHANNEL DATA")); });
  ClickButton(1);  // OK
  Run();
  EXPECT_EQ(state.Data.Channel(1).RxFrequency, 440.0);
  EXPECT_EQ(RowWith(ui.screen(), "CHANNEL DATA"), 0);
}

TEST_F(ChannelEditor, ClearEmptiesTheChannelOnScreenAfterTheQuestion) {
  state.CurrentChannel = 5;
  state.Data.Channel(5) = Programmed;
  ClickButton(4);
  term.Then([&] { EXPECT_TRUE(ShowsText("Do you really want to erase data of CHANNEL 5 ?")); });
  term.Key(keys::Escape);  // no
  term.Then([&] { EXPECT_EQ(Frequency(1), "450.0000"); });
  ClickButton(4);
  term.Key(keys::Enter);  // yes
  term.Then([&] {
    EXPECT_EQ(Frequency(1), "000.0000");
    EXPECT_EQ(Tone(2), " OFF    ");
    EXPECT_EQ(FocusedRow(), 1);
  });
  // Clearing is done once the question is answered, so leaving with Escape does not bring the
  // channel back. It also resets the power flag, which an empty commit keeps.
  term.Key(keys::Escape);
  Run();
  EXPECT_EQ(state.Data.Channel(5), data::ChannelEntry{});
}

TEST_F(ChannelEditor, CopyTakesTheValuesOnScreenWithoutCommittingThem) {
  state.Data.Channel(1) = Programmed;
  term.Type("4600000");
  // Channel 1 still holds 450.0 in the data, so the 460.0 found in channel 9 can only come from
  // the screen.
  term.Key(keys::End);
  term.Type("1");
  term.Key(keys::Down);
  term.Type("9");
  term.Key(keys::Enter);
  term.Then([&] {
    EXPECT_EQ(ChannelLine(), "CHANNEL 1   ");
    EXPECT_EQ(Frequency(1), "460.0000");
  });
  // A copy onto the channel on screen shows the copied values.
  term.Key(keys::End);
  term.Type("4");
  term.Key(keys::Down);
  term.Type("1");
  term.Key(keys::Enter);
  term.Then([&] { EXPECT_EQ(Frequency(1), "000.0000"); });
  term.Key(keys::Escape);
  Run();
  // The power flag is 0 although channel 1 had 1, because the values on screen do not include it.
  const data::ChannelEntry copied{460.0, 455.0, 5, 6, data::Ctcss, data::Ctcss, 0};
  EXPECT_EQ(state.Data.Channel(9), copied);
  EXPECT_EQ(state.Data.Channel(1), data::ChannelEntry{}) << "channel 4 was copied onto it";
}

}  // namespace
}  // namespace rk570::editing
