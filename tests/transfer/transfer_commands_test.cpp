// The Program and Read commands on a scripted terminal, an in-memory serial
// line and a manual clock: a full run of 100 passes takes no time, and a
// radio that never answers gives up after its ticks without anyone waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/serial_trace.h"
#include "shell/main_menu.h"
#include "shell/menu_numbers.h"
#include "simulator/pty_radio_server.h"
#include "support/headless_terminal.h"
#include "support/manual_clock.h"
#include "support/printer_memory.h"
#include "support/recording_backups.h"
#include "support/recording_jobs.h"
#include "support/serial_port_fake.h"
#include "support/stalled_fifo.h"
#include "support/temp_directory.h"
#include "support/test_session.h"
#include "transfer/commands.h"
#include "transfer/data_check.h"
#include "transfer/model_choice.h"
#include "transfer/program_radio.h"
#include "transfer/transfer_block.h"

namespace rk570::transfer {
namespace {

using pc::TickLength;
using pc::TimePoint;
using ui::keys::Enter;
using ui::keys::Escape;

constexpr std::size_t BoxBytes = 38;  // the interface box's three lines
constexpr std::size_t PromptAt = BoxBytes + 10 * TransferBlockSize;

// Keeps every frame: a status box is on the screen only between two reads.
using rk570::testing::RecordingTerminal;
using rk570::testing::RowWith;

// Transfer/Read as the menu runs it: the band marks follow the read.
void ReadFromTheMenu(Session& session) {
  shell::DispatchMenuChoice(session, shell::menus::Transfer, shell::transfer_entries::Read);
}

long TickChanges(TimePoint from, TimePoint to) {
  return static_cast<long>(to.time_since_epoch() / TickLength -
                           from.time_since_epoch() / TickLength);
}

class TransferTest : public rk570::testing::SessionTest {
 protected:
  TransferTest() {
    state.SelectedPort = 1;
    state.Ports.First = {"/dev/ttyS0", "", true};
    state.Ports.Second = {"/dev/ttyS1", "", false};
    data::ChannelEntry& c1 = state.Data.Channel(1);
    c1.RxFrequency = 450.0125;
    c1.TxFrequency = 455.0125;
    c1.TxToneIndex = 5;
    c1.TxToneKind = data::Ctcss;
    state.Data.Channel(2).RxFrequency = 451.0;
    state.Data.Common.TimeOutTime = 2.5;
    session().hooks = shell::MenuCommandHooks();  // the editor after a failed check
  }

  // The radio bytes (after the box lines).
  std::vector<std::uint8_t> RadioBytes() const {
    const std::vector<std::uint8_t> all = line.SentBytes();
    return {all.begin() + static_cast<long>(std::min(all.size(), BoxBytes)), all.end()};
  }
  // Keys for the model box, the deactivate box and the last box before sending.
  void ConfirmBoxes() {
    term.Key(Enter);
    term.Key(Enter);
    term.Key(Enter);
  }
};

// --- Program ---

TEST_F(TransferTest, ProgramSendsAllPassesOfTheImageAtTheRadioSettings) {
  const data::ProgrammingData before = state.Data;
  ConfirmBoxes();
  bool statusShown = false;
  line.onWrite = [&](std::size_t count) {
    if (count == PromptAt) term.Key(Enter);  // "OK" at the prompt
    if (count == PromptAt + 5000) statusShown = RowWith(term.screen(), "< ESC: Abort >") != 0;
  };
  EXPECT_FALSE(Completes(ProgramCommand));  // ends waiting in the result box
  EXPECT_NE(RowWith(term.screen(), "If the LED is blinking, programming was successful."), 0);
  EXPECT_NE(RowWith(term.screen(), "If the LED is not blinking, programming has failed."), 0);
  EXPECT_TRUE(statusShown);
  EXPECT_TRUE(AnyFrameShows(term, "....Programming...."));
  EXPECT_EQ(term.beeps(), 1);

  // Taken apart by the simulator's own parser: 100 passes of the image.
  const std::vector<std::uint8_t> bytes = RadioBytes();
  ASSERT_EQ(bytes.size(), 84000u);
  simulator::RadioSimulator radio(RadioImage{}, [](const std::string&) {});
  for (std::string_view l : InterfaceBoxLines) {
    for (char c : l) radio.Receive(static_cast<std::uint8_t>(c), 0, {4800, 1});
  }
  for (std::uint8_t b : bytes) radio.Receive(b, 0, {9600, 2});
  EXPECT_EQ(radio.CompletedPasses(), 100);
  EXPECT_EQ(radio.FramingErrors(), 0);
  EXPECT_TRUE(radio.PassesAgree());
  EXPECT_EQ(radio.Stored(),
            BuildRadioImage(before, SearchReferenceFrequency(before).referenceFrequency));

  // Every radio byte at 9600 8E2; paced from the start and again after the prompt.
  for (std::size_t i = BoxBytes; i < line.sent.size(); ++i) ASSERT_EQ(line.sent[i].setting, 1);
  const auto& sent = line.sent;
  // A run's first group leaves (on this clock, exactly) when its last byte
  // is due: that gives the run's start, from which byte k is due after k
  // paces and leaves at most the rest of its group later.
  const auto checkRun = [&](std::size_t first, std::size_t count, std::size_t step) {
    const pc::TimePoint origin =
        sent[first].time - static_cast<long>(PacedBytesPerWrite - 1) * BytePacing;
    for (std::size_t k = 0; k < count; k += step) {
      const pc::Duration due = static_cast<long>(k) * BytePacing;
      ASSERT_GE(sent[first + k].time - origin, due) << first << " " << k;
      ASSERT_LT(sent[first + k].time - origin, due + PacedBytesPerWrite * BytePacing)
          << first << " " << k;
    }
  };
  checkRun(BoxBytes, 350, 1);
  checkRun(PromptAt, 83650, 997);
  // Drained before the prompt and before the result box.
  ASSERT_EQ(line.drains.size(), 2u);
  EXPECT_EQ(line.drains[0], sent[PromptAt - 1].time);
  EXPECT_GE(line.drains[1], sent.back().time);
  EXPECT_EQ(state.Data, before);
  EXPECT_EQ(line.openPorts, 0);
}

TEST_F(TransferTest, ProgramStopsOnEscapeOrCancelAndStillShowsTheResult) {
  struct Case {
    const char* what;
    std::function<void(TransferTest&)> script;
    std::size_t radioBytes;
  };
  const Case cases[] = {
      {"Escape after block 1", [](TransferTest& t) { t.term.Key(Escape); }, 35},
      {"Cancel at the prompt",
       [](TransferTest& t) {
         t.line.onWrite = [&t](std::size_t n) {
           if (n == PromptAt) t.term.Key(Escape);  // Escape is the box's "Cancel"
         };
       },
       350},
      {"Escape after the prompt",
       [](TransferTest& t) {
         t.line.onWrite = [&t](std::size_t n) {
           if (n == PromptAt) t.term.Key(Enter);
           if (n == PromptAt + 35 * 30) t.term.Key(Escape);
         };
       },
       350 + 35 * 30},
      {"other keys do nothing",
       [](TransferTest& t) {
         for (int k = 0; k < 9; ++k) t.term.Key('a');
         t.line.onWrite = [&t](std::size_t n) {
           if (n == PromptAt) t.term.Key(Escape);
         };
       },
       350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line.sent.clear();
    line.onWrite = nullptr;
    term.frames.clear();
    const int beeps = term.beeps();
    ConfirmBoxes();
    c.script(*this);
    EXPECT_FALSE(Completes(ProgramCommand));
    EXPECT_EQ(RadioBytes().size(), c.radioBytes);
    EXPECT_NE(RowWith(term.screen(), "If the LED is blinking, programming was successful."), 0);
    EXPECT_EQ(term.beeps(), beeps + 1);
    EXPECT_EQ(AnyFrameShows(term, "....Programming...."), c.radioBytes > 350);
    EXPECT_EQ(AnyFrameShows(term, "Key Lock and Monitor"), c.radioBytes >= 350);
    ui.InitWindowTables();
  }
}

TEST_F(TransferTest, ProgramEndsWithTheReasonWhenThePortFails) {
  const data::ProgrammingData before = state.Data;
  ConfirmBoxes();
  line.failAfterWrites = static_cast<long>(PromptAt + 700);
  line.onWrite = [&](std::size_t n) {
    if (n == PromptAt) term.Key(Enter);
  };
  EXPECT_FALSE(Completes(ProgramCommand));
  EXPECT_NE(RowWith(term.screen(), "The COM port failed"), 0);
  EXPECT_NE(RowWith(term.screen(), "/dev/ttyS0: Input/output error"), 0);
  EXPECT_EQ(RowWith(term.screen(), "If the LED is blinking"), 0);
  EXPECT_EQ(RowWith(term.screen(), "....Programming...."), 0);
  EXPECT_EQ(state.Data, before);
}

TEST_F(TransferTest, CtrlZWhileTheRadioIsProgrammedIsIgnored) {
  ConfirmBoxes();
  line.onWrite = [&](std::size_t count) {
    if (count == PromptAt) term.Key(Enter);
    if (count == PromptAt + 3 * TransferBlockSize) term.Key(ui::keys::CtrlZ);
  };
  EXPECT_FALSE(Completes(ProgramCommand));  // ends waiting in the result box
  EXPECT_EQ(term.suspends(), 0);
  EXPECT_EQ(RadioBytes().size(), 84000u);
  EXPECT_NE(RowWith(term.screen(), "If the LED is blinking, programming was successful."), 0);
}

TEST_F(TransferTest, NoPortRefusesAndTellsWhyWhenKnown) {
  state.SelectedPort = 0;
  term.Key(Enter);
  EXPECT_TRUE(Completes(ProgramCommand));
  ASSERT_FALSE(term.frames.empty());
  const ui::Screen& plain = term.frames.back();
  EXPECT_NE(plain.Text(6, 22, 58).find("COM port is unavailable"), std::string::npos);
  EXPECT_NE(plain.Text(9, 22, 58).find("< Cancel >"), std::string::npos);

  // A reason that names its device is shown as it is; one too long for a
  // line goes on over two.
  state.Ports.First.Problem =
      "/dev/ttyS0: Permission denied (the user must be allowed to use serial ports, e.g. the "
      "dialout group)";
  state.Ports.Second.Problem = "no serial controller behind this port";
  term.Key(Enter);
  EXPECT_TRUE(Completes(ReadCommand));
  const ui::Screen& told = term.frames.back();
  const int first = RowWith(told, "COM port is unavailable");
  ASSERT_GT(first, 0);
  EXPECT_NE(told.RowText(first + 1).find(
                "/dev/ttyS0: Permission denied (the user must be allowed to use serial"),
            std::string::npos);
  EXPECT_NE(told.RowText(first + 2).find(" ports, e.g. the dialout group)"), std::string::npos);
  EXPECT_NE(told.RowText(first + 3).find("/dev/ttyS1: no serial controller behind this port"),
            std::string::npos);
  EXPECT_NE(told.RowText(first + 6).find("< Cancel >"), std::string::npos);
  EXPECT_TRUE(serial.opened.empty());
  EXPECT_TRUE(line.sent.empty());
}

TEST_F(TransferTest, APortThatCannotBeOpenedAtTransferTimeIsUnavailable) {
  serial.missing["/dev/ttyS0"] = "in use by another program";
  term.Key(Enter);  // model
  term.Key(Enter);  // deactivate
  term.Key(Enter);  // the unavailable box
  EXPECT_TRUE(Completes(ProgramCommand));
  EXPECT_TRUE(AnyFrameShows(term, "/dev/ttyS0: in use by another program"));
  EXPECT_TRUE(line.sent.empty());
}

// A reason of many lines is cut to the rows the screen has: the box is
// shown and answered, never left out.
TEST_F(TransferTest, AReasonTooLongForTheScreenIsCutToFit) {
  serial.missing["/dev/ttyS0"] = std::string(2000, 'x');
  term.Key(Enter);  // model
  term.Key(Enter);  // deactivate
  term.Key(Enter);  // the unavailable box
  EXPECT_TRUE(Completes(ProgramCommand));
  EXPECT_TRUE(AnyFrameShows(term, "COM port is unavailable"));
  EXPECT_TRUE(AnyFrameShows(term, std::string(60, 'x')));
  EXPECT_TRUE(term.ScriptEmpty());
  EXPECT_TRUE(line.sent.empty());
}

TEST_F(TransferTest, ABarInADeviceNameDoesNotBreakTheBox) {
  // A "|" would split the box into more lines than it has rows, and the box
  // would not be shown at all.
  state.Ports.First.Device = "/tmp/a|b";
  serial.missing["/tmp/a|b"] = "no such device";
  term.Key(Enter);  // model
  term.Key(Enter);  // deactivate
  term.Key(Enter);  // the unavailable box
  EXPECT_TRUE(Completes(ReadCommand));
  EXPECT_TRUE(AnyFrameShows(term,
                            "/tmp/a\xB3"
                            "b: no such device"));

  state.SelectedPort = 0;
  state.Ports.First.Problem = "/tmp/a|b: no such device";
  state.Ports.Second.Problem = "in|use";
  term.Key(Enter);
  EXPECT_TRUE(Completes(ProgramCommand));
  const ui::Screen& told = term.frames.back();
  const int first = RowWith(told, "COM port is unavailable");
  ASSERT_GT(first, 0);
  EXPECT_NE(told.RowText(first + 1).find("/tmp/a\xB3"
                                         "b: no such device"),
            std::string::npos);
  EXPECT_NE(told.RowText(first + 2).find("/dev/ttyS1: in\xB3"
                                         "use"),
            std::string::npos);
  EXPECT_NE(told.RowText(first + 5).find("< Cancel >"), std::string::npos);
}

TEST_F(TransferTest, CancelBeforeSendingSendsNothingMoreThanTheBoxLines) {
  // Cancel in the deactivate box: nothing opened. Cancel in the last box:
  // the box has had its lines.
  term.Key(Enter);
  term.Key(Escape);
  EXPECT_TRUE(Completes(ProgramCommand));
  EXPECT_TRUE(serial.opened.empty());
  term.Key(Enter);
  term.Key(Enter);
  term.Key(Escape);
  EXPECT_TRUE(Completes(ProgramCommand));
  EXPECT_EQ(line.sent.size(), BoxBytes);
  EXPECT_EQ(line.openPorts, 0);
}

TEST_F(TransferTest, AFailedCheckOpensTheEditorWithoutAskingForTheModel) {
  for (int c = 1; c <= data::ChannelCount; ++c) data::ClearChannel(state.Data, c);
  state.CurrentChannel = 7;                 // the check moves it to the channel at fault
  term.Key(Enter);                          // the check's message
  EXPECT_FALSE(Completes(ProgramCommand));  // ends waiting in the channel editor
  EXPECT_NE(RowWith(term.screen(), "CHANNEL DATA"), 0);
  EXPECT_NE(RowWith(term.screen(), "CHANNEL 1 "), 0);
  EXPECT_EQ(RowWith(term.screen(), "At least one channel must be programmed"), 0);
  EXPECT_TRUE(AnyFrameShows(term, "At least one channel must be programmed"));
  EXPECT_FALSE(AnyFrameShows(term, "Select Model"));
  EXPECT_EQ(state.CurrentChannel, 1);
  EXPECT_TRUE(serial.opened.empty());
}

// The model box sets the model from its answer, whatever the model was.
TEST_F(TransferTest, TheModelBoxSetsTheModelFromTheAnswer) {
  const struct {
    const char* what;
    ui::i16 before;
    std::vector<ui::Key> keys;
    ui::i16 after;
  } cases[] = {
      {"Enter on P1/P2", data::P3, {Enter}, data::P1P2},
      {"Tab to P3", data::P1P2, {ui::keys::Tab, Enter}, data::P3},
      {"Escape", data::P3, {Escape}, data::P1P2},
      {"Escape from P3", data::P3, {ui::keys::Tab, Escape}, data::P1P2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    state.Data.Model = c.before;
    for (ui::Key k : c.keys) term.Key(k);
    ChooseModelVariant(session());
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(state.Data.Model, c.after);
    EXPECT_TRUE(AnyFrameShows(term, "Select Model: RK570 P1/P2 or RK570 P3"));
    term.frames.clear();
  }
}

// --- Read ---

class ReadTest : public TransferTest {
 protected:
  // An image of a VHF radio, and the data it decodes to.
  ReadTest() {
    radioData.Band = data::Vhf;
    radioData.Channel(1).RxFrequency = 150.0125;
    radioData.Channel(1).TxFrequency = 150.0125;
    radioData.Channel(3).RxFrequency = 160.5;
    radioData.Channel(3).TxFrequency = 161.0;
    radioData.Common.TimeOutTime = 1.5;
    image = BuildRadioImage(radioData, SearchReferenceFrequency(radioData).referenceFrequency);
    std::int16_t current = 1;
    expected = state.Data;
    DecodeRadioImage(image, expected, current);
    for (int block = 1; block <= BlocksPerImage; ++block) {
      const TransferBlock b = MakeTransferBlock(image, block);
      wire.insert(wire.end(), b.begin(), b.end());
    }
  }
  // Model, deactivate, then the radio starts to send while the last box is
  // open, and the user confirms it.
  void ScriptRead(std::vector<std::uint8_t> bytes) {
    term.Key(Enter);
    term.Key(Enter);
    term.Then([this, bytes] {
      waitBegan = clock.Now();
      line.Deliver(bytes, clock.Now() + TickLength);
    });
    term.Key(Enter);
  }

  data::ProgrammingData radioData;
  RadioImage image{};
  data::ProgrammingData expected;
  std::vector<std::uint8_t> wire;
  TimePoint waitBegan{};
};

TEST_F(ReadTest, ReadDecodesTheImageIntoTheData) {
  state.Data.Channel(9).RxFrequency = 455.0;  // gone after the read
  state.CurrentChannel = 7;
  ui.SetMenuEntryState(2, 1, ui::menu::Checked);
  ScriptRead(wire);
  EXPECT_TRUE(Completes(ReadFromTheMenu));
  EXPECT_EQ(ui.MenuEntryState(2, 2), ui::menu::Checked);  // the band marks follow the radio
  EXPECT_EQ(ui.MenuEntryState(2, 1), ui::menu::Enabled);
  EXPECT_EQ(state.Data, expected);
  EXPECT_EQ(state.Data.Band, data::Vhf);
  EXPECT_DOUBLE_EQ(state.Data.Channel(1).RxFrequency, 150.0125);
  EXPECT_DOUBLE_EQ(state.Data.Channel(3).RxFrequency, 160.5);
  EXPECT_DOUBLE_EQ(state.Data.Channel(3).TxFrequency, 161.0);
  EXPECT_DOUBLE_EQ(state.Data.Common.TimeOutTime, 1.5);
  EXPECT_DOUBLE_EQ(state.Data.Channel(9).RxFrequency, 0.0);
  EXPECT_EQ(state.CurrentChannel, 1);
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_TRUE(AnyFrameShows(term, "....Reading...."));
  EXPECT_TRUE(line.input.empty());
}

TEST_F(ReadTest, AStrayByteBeforeTheHeaderIsDropped) {
  std::vector<std::uint8_t> bytes{0x00};
  bytes.insert(bytes.end(), wire.begin(), wire.end());
  ScriptRead(bytes);
  EXPECT_TRUE(Completes(ReadCommand));
  EXPECT_EQ(state.Data, expected);
}

TEST_F(ReadTest, NoRadioFailsAfter501TicksWithRetryAndCancel) {
  const data::ProgramState before = state;
  ui.SetMenuEntryState(2, 1, ui::menu::Enabled);
  ui.SetMenuEntryState(2, 2, ui::menu::Enabled);
  ScriptRead({});
  std::vector<long> waits;
  const auto atFailureBox = [&] {
    EXPECT_NE(RowWith(term.screen(), "Communication failed"), 0);
    EXPECT_NE(RowWith(term.screen(), "< Retry >"), 0);
    EXPECT_NE(RowWith(term.screen(), "< Cancel >"), 0);
    waits.push_back(TickChanges(waitBegan, clock.Now()));
    waitBegan = clock.Now();
  };
  term.Then(atFailureBox);
  term.Key(Enter);  // Retry: the status box again, the wait again
  term.Then(atFailureBox);
  term.Key(Escape);  // Cancel
  EXPECT_TRUE(Completes(ReadFromTheMenu));
  EXPECT_EQ(waits, (std::vector<long>{501, 501}));
  EXPECT_GE(std::count_if(term.frames.begin(), term.frames.end(),
                          [](const ui::Screen& s) { return RowWith(s, "....Reading....") != 0; }),
            2);
  EXPECT_EQ(state.Data, before.Data);
  EXPECT_EQ(state.CurrentChannel, before.CurrentChannel);
  EXPECT_EQ(term.beeps(), 0);
  // The marks are set all the same, from the unchanged band.
  EXPECT_EQ(ui.MenuEntryState(2, 1), ui::menu::Checked);
  EXPECT_EQ(ui.MenuEntryState(2, 2), ui::menu::Enabled);
}

// The keyboard is not read while the program waits for the radio: what was
// typed then (Ctrl-Z, an Enter that would be "Retry") is dropped, and the box
// after the wait is answered only by keys that come after it.
TEST_F(ReadTest, KeysTypedDuringTheWaitDoNotReachTheFailureBox) {
  ScriptRead({});
  term.TypeAhead(ui::keys::CtrlZ);
  term.TypeAhead(Enter);
  term.Then([&] { EXPECT_NE(RowWith(term.screen(), "Communication failed"), 0); });
  term.Key(Escape);  // Cancel
  EXPECT_TRUE(Completes(ReadCommand));
  EXPECT_EQ(term.suspends(), 0);
  EXPECT_EQ(TickChanges(waitBegan, clock.Now()), 501) << "one wait: no Retry";
}

TEST_F(ReadTest, ARadioThatStopsHalfWayFailsTheReadAndRetryCanSucceed) {
  const data::ProgrammingData before = state.Data;
  ScriptRead({wire.begin(), wire.begin() + 400});
  term.Then([&] {
    EXPECT_NE(RowWith(term.screen(), "Communication failed"), 0);
    EXPECT_EQ(state.Data, before);  // nothing decoded from half an image
    line.Deliver(wire, clock.Now() + TickLength);
  });
  term.Key(Enter);  // Retry
  EXPECT_TRUE(Completes(ReadCommand));
  EXPECT_EQ(state.Data, expected);
  EXPECT_EQ(term.beeps(), 1);
}

TEST_F(ReadTest, APortFailureDuringTheReadIsShownAndChangesNothing) {
  const data::ProgrammingData before = state.Data;
  line.failReadsWhenEmpty = true;
  ScriptRead({wire.begin(), wire.begin() + 100});
  term.Key(Enter);
  EXPECT_TRUE(Completes(ReadCommand));
  EXPECT_TRUE(AnyFrameShows(term, "The COM port failed"));
  EXPECT_TRUE(AnyFrameShows(term, "/dev/ttyS0: Input/output error"));
  EXPECT_EQ(state.Data, before);
}

// --- Progress and backups ---

TEST_F(TransferTest, ProgrammingShowsThePassAndTimeLeftOnTheStatusBoxBorder) {
  ConfirmBoxes();
  line.onWrite = [&](std::size_t count) {
    if (count == PromptAt) term.Key(Enter);
  };
  EXPECT_FALSE(Completes(ProgramCommand));
  // The status box: interior rows 6 to 11, columns 20 to 60; its bottom
  // border is row 12.
  std::vector<std::string> shown;
  for (const ui::Screen& frame : term.frames) {
    if (RowWith(frame, "....Programming....") == 0) continue;
    EXPECT_EQ(RowWith(frame, "....Programming...."), 7);
    EXPECT_EQ(RowWith(frame, "< ESC: Abort >"), 9);
    EXPECT_EQ(frame.Text(11, 19, 19), "\xB3");  // the box keeps its size
    const std::string border = frame.Text(12, 20, 60);
    if (border.find("Pass") == std::string::npos) continue;
    if (shown.empty() || shown.back() != border) shown.push_back(border);
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.front().find(" Pass 1 of 100, 1:45 left "), std::string::npos) << shown.front();
  EXPECT_NE(shown.back().find(" Pass 100 of 100, 0:0"), std::string::npos) << shown.back();
  // Once a second over the 104.6 s of sending after the prompt.
  EXPECT_GE(shown.size(), 100u);
  EXPECT_LE(shown.size(), 106u);
}

TEST_F(TransferTest, ProgrammingKeepsACopyOfWhatItSends) {
  rk570::testing::RecordingBackups backups;
  session().backups = &backups;
  ConfirmBoxes();
  line.onWrite = [&](std::size_t count) {
    if (count == PromptAt) term.Key(Escape);  // "Cancel": the copy is kept all the same
  };
  EXPECT_FALSE(Completes(ProgramCommand));
  ASSERT_EQ(backups.saved.size(), 1u);
  EXPECT_EQ(backups.saved[0].first, data::BackupKind::Programmed);
  EXPECT_EQ(backups.saved[0].second, state.Data);
}

TEST_F(ReadTest, AReadIsKeptAsACopyAndAFailedCopyOnlyTellsSo) {
  for (const std::string failure : {"", "backups: No space left on device"}) {
    SCOPED_TRACE(failure);
    rk570::testing::RecordingBackups backups;
    backups.failure = failure;
    session().backups = &backups;
    state.Data.Channel(9).RxFrequency = 455.0;
    ScriptRead(wire);
    if (!failure.empty()) term.Key(Enter);  // the box about the copy
    EXPECT_TRUE(Completes(ReadCommand));
    EXPECT_EQ(state.Data, expected);  // the read goes on either way
    if (failure.empty()) {
      ASSERT_EQ(backups.saved.size(), 1u);
      EXPECT_EQ(backups.saved[0].first, data::BackupKind::Read);
      EXPECT_EQ(backups.saved[0].second, expected);
    } else {
      EXPECT_TRUE(AnyFrameShows(term, "The backup copy could not be written"));
      EXPECT_TRUE(AnyFrameShows(term, failure));
    }
    term.frames.clear();
  }
}

// A trace on a FIFO whose reader has stopped: the reads are done as ever,
// and the lines the trace left out are told once, in a box after the first.
TEST_F(ReadTest, ATraceThatTakesNothingIsToldOnceAfterTheTransfer) {
  rk570::testing::StalledFifo fifo(dir.PathOf("trace.fifo"));
  ASSERT_TRUE(fifo.ok());
  auto trace = pc::SerialTrace::Open(dir.PathOf("trace.fifo"), clock, 4096);
  ASSERT_TRUE(trace) << trace.error().Reason;
  pc::TracingSerialOpener traced(serial, **trace);
  Session tracedSession{state, ui, files, clock, memoryPrinter, traced};
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "the first read" : "the second read");
    state.Data = data::ProgrammingData{};
    ScriptRead(wire);
    if (first) {
      term.Then([&] {
        const int row = RowWith(screen(), "The serial trace could not be written in full");
        EXPECT_NE(row, 0);
        EXPECT_NE(screen().Text(row + 1, 1, 80).find(dir.PathOf("trace.fifo") + ": "),
                  std::string::npos);
        EXPECT_NE(screen().Text(row + 1, 1, 80).find(" lines left out"), std::string::npos);
      });
      term.Key(Enter);
    }
    try {
      ReadCommand(tracedSession);
    } catch (const ui::ScriptExhausted&) {
      ADD_FAILURE() << "the read waited for more input than the script holds";
    }
    EXPECT_TRUE(term.ScriptEmpty());
    EXPECT_EQ(state.Data, expected);
    EXPECT_EQ(RowWith(ui.screen(), "The serial trace could not be written in full"), 0);
  }
  EXPECT_NE((*trace)->Trouble(), "");
}

// --- The job record ---

TEST_F(TransferTest, EveryProgrammingRunLeavesOneJobLine) {
  struct Case {
    const char* what;
    std::function<void(TransferTest&)> script;
    data::JobResult result;
    bool recordFails;
  };
  const Case cases[] = {
      {"all passes",
       [](TransferTest& t) {
         t.line.onWrite = [&t](std::size_t n) {
           if (n == PromptAt) t.term.Key(Enter);
         };
       },
       data::JobResult::Sent, false},
      {"Escape", [](TransferTest& t) { t.term.Key(Escape); }, data::JobResult::Stopped, false},
      {"Cancel at the prompt",
       [](TransferTest& t) {
         t.line.onWrite = [&t](std::size_t n) {
           if (n == PromptAt) t.term.Key(Escape);
         };
       },
       data::JobResult::Stopped, false},
      {"the port fails",
       [](TransferTest& t) {
         t.line.failAfterWrites = static_cast<long>(PromptAt + 700);
         t.line.onWrite = [&t](std::size_t n) {
           if (n == PromptAt) t.term.Key(Enter);
         };
       },
       data::JobResult::Failed, false},
      {"the record cannot be written", [](TransferTest& t) { t.term.Key(Escape); },
       data::JobResult::Stopped, true},
  };
  state.FileName = "FLEET.DAT";
  const RadioImage image =
      BuildRadioImage(state.Data, SearchReferenceFrequency(state.Data).referenceFrequency);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rk570::testing::RecordingBackups backups;
    rk570::testing::RecordingJobs jobs;
    if (c.recordFails) jobs.failure = "backups/jobs.csv: No space left on device";
    session().backups = &backups;
    session().jobs = &jobs;
    line.sent.clear();
    line.onWrite = nullptr;
    line.failAfterWrites = -1;
    term.frames.clear();
    ConfirmBoxes();
    c.script(*this);
    if (c.recordFails) term.Key(Enter);  // the box about the record
    const TimePoint start = clock.Now();
    EXPECT_FALSE(Completes(ProgramCommand));
    EXPECT_EQ(AnyFrameShows(term, "The job record could not be written"), c.recordFails);
    if (c.recordFails) {
      EXPECT_TRUE(AnyFrameShows(term, jobs.failure));
      EXPECT_NE(RowWith(term.screen(), "If the LED is blinking"), 0);  // it goes on
      ui.InitWindowTables();
      continue;
    }
    ASSERT_EQ(jobs.entries.size(), 1u);
    const data::JobEntry& entry = jobs.entries[0];
    EXPECT_EQ(entry.Command, data::JobCommand::Program);
    EXPECT_EQ(entry.Port, "/dev/ttyS0");
    EXPECT_EQ(entry.File, "FLEET.DAT");
    EXPECT_EQ(entry.Image, std::vector<std::uint8_t>(image.begin(), image.end()));
    EXPECT_EQ(entry.Result, c.result);
    EXPECT_EQ(entry.Backup, "backups/COPY1.DAT");
    EXPECT_GE(entry.Seconds, 0.0);
    EXPECT_LE(entry.Seconds, std::chrono::duration<double>(clock.Now() - start).count());
    if (c.result == data::JobResult::Sent) {
      EXPECT_GT(entry.Seconds, 100.0);
    }
    ui.InitWindowTables();
  }
}

TEST_F(ReadTest, EveryReadLeavesOneJobLine) {
  struct Case {
    const char* what;
    std::function<void()> script;
    data::JobResult result;
  };
  const Case cases[] = {
      {"read", [this] { ScriptRead(wire); }, data::JobResult::Read},
      {"a retry that is heard",
       [this] {
         ScriptRead({});
         term.Then([this] { line.Deliver(wire, clock.Now() + TickLength); });
         term.Key(Enter);  // Retry
       },
       data::JobResult::Read},
      {"no answer, Cancel",
       [this] {
         ScriptRead({});
         term.Key(Escape);
       },
       data::JobResult::NoAnswer},
      {"the port fails",
       [this] {
         line.failReadsWhenEmpty = true;
         ScriptRead({wire.begin(), wire.begin() + 100});
         term.Key(Enter);
       },
       data::JobResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rk570::testing::RecordingBackups backups;
    rk570::testing::RecordingJobs jobs;
    session().backups = &backups;
    session().jobs = &jobs;
    line.failReadsWhenEmpty = false;
    line.input.clear();
    c.script();
    const TimePoint start = clock.Now();
    EXPECT_TRUE(Completes(ReadCommand));
    ASSERT_EQ(jobs.entries.size(), 1u);
    const data::JobEntry& entry = jobs.entries[0];
    EXPECT_EQ(entry.Command, data::JobCommand::Read);
    EXPECT_EQ(entry.Port, "/dev/ttyS0");
    EXPECT_EQ(entry.File, "");
    EXPECT_EQ(entry.Result, c.result);
    const bool read = c.result == data::JobResult::Read;
    EXPECT_EQ(entry.Image, read ? std::vector<std::uint8_t>(image.begin(), image.end())
                                : std::vector<std::uint8_t>());
    EXPECT_EQ(entry.Backup, read ? "backups/COPY1.DAT" : "");
    EXPECT_LE(entry.Seconds, std::chrono::duration<double>(clock.Now() - start).count());
    if (c.result == data::JobResult::NoAnswer) {
      EXPECT_GT(entry.Seconds, 27.0);
    }
  }
}

}  // namespace
}  // namespace rk570::transfer
