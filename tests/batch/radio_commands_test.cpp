// The command-line radio commands against in-memory serial lines and a
// manual clock: the bytes on each wire against what the full-screen
// commands send, the prompts fed on the input stream, and the failures.
#include "batch/radio_commands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "batch/image_command.h"
#include "files/data_file_format.h"
#include "simulator/radio_simulator.h"
#include "support/headless_terminal.h"
#include "support/manual_clock.h"
#include "support/printer_memory.h"
#include "support/recording_backups.h"
#include "support/recording_jobs.h"
#include "support/serial_port_fake.h"
#include "support/shared_manual_clock.h"
#include "support/temp_directory.h"
#include "transfer/commands.h"
#include "transfer/data_check.h"
#include "transfer/image_text.h"
#include "transfer/transfer_block.h"

namespace rk570::batch {
namespace {

using pc::FakeSerialLine;
using pc::FakeSerialOpener;

// Bytes on each wire that set up the box, before any block for the radio.
constexpr std::size_t BoxBytes = 38;  // the interface box's three lines
// Bytes sent when the switch-on prompt appears: the box's lines and the first ten blocks. With
// blocks of 35 bytes that is 38 + 350 = 388.
constexpr std::size_t PromptAt = BoxBytes + 10 * transfer::TransferBlockSize;
// Bytes of a complete run: 100 passes of 24 blocks after the box's lines, so 38 + 84000 = 84038.
constexpr std::size_t FullRun = BoxBytes + 100 * 24 * transfer::TransferBlockSize;

// Device names open onto lines of their own.
class LinesOpener final : public pc::SerialOpener {
 public:
  Result<std::unique_ptr<pc::SerialPort>> Open(const std::string& device) override {
    const auto refused = refusals.find(device);
    if (refused != refusals.end()) return Fail(FailureKind::System, refused->second);
    auto& opener = openers.at(device);
    return opener->Open(device);
  }
  FakeSerialLine& Add(const std::string& device, pc::Clock& clock) {
    lines[device] = std::make_unique<FakeSerialLine>(clock);
    openers[device] = std::make_unique<FakeSerialOpener>(*lines[device]);
    return *lines[device];
  }
  std::map<std::string, std::unique_ptr<FakeSerialLine>> lines;
  std::map<std::string, std::unique_ptr<FakeSerialOpener>> openers;
  std::map<std::string, std::string> refusals;
};

// Programming data written to PLAN.DAT for each test. It has two channels in use and leaves
// channel 3 empty, which the verify test relies on when its radio has that channel filled.
data::ProgrammingData TestData() {
  data::ProgramState state;
  data::ResetProgrammingData(state);
  state.Data.Channel(1).RxFrequency = 450.0125;
  state.Data.Channel(1).TxFrequency = 455.0125;
  state.Data.Channel(1).TxToneKind = data::Ctcss;
  state.Data.Channel(1).TxToneIndex = 5;
  state.Data.Channel(2).RxFrequency = 451.0;
  state.Data.Common.TimeOutTime = 2.5;
  state.Data.Model = data::P3;
  return state.Data;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches would count too.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class RadioCommandTest : public ::testing::Test {
 protected:
  RadioCommandTest() { temp.WriteFile("PLAN.DAT", files::DataFileText(TestData())); }

  int Run(int (*command)(const RadioOptions&, Streams&, RadioSetup&), RadioOptions options,
          const std::string& input) {
    std::istringstream in(input);
    Streams streams{in, out, err};
    streams.errIsTerminal = errColumns > 0;
    if (errColumns > 0) streams.errColumns = errColumns;
    streams.newColumns = newColumns;
    // The other ports' threads ask too: the count they read is atomic.
    RadioSetup setup{opener, clock, &backups, [this] {
                       return stopAfterBlocks >= 0 && blocksOnA.load() >= stopAfterBlocks;
                     }};
    setup.answerYes = yes;
    setup.jobs = &jobs;
    return command(options, streams, setup);
  }
  RadioOptions Options(std::vector<std::string> ports) {
    return {temp / "PLAN.DAT", std::move(ports), std::nullopt, ""};
  }
  // The error stream a terminal `columns` wide (0: no terminal), resized
  // once to `resizedTo` during the run (0: never).
  void OnATerminal(int columns, int resizedTo) {
    errColumns = columns;
    newColumns = [resized = false, resizedTo]() mutable {
      if (resized || resizedTo == 0) return 0;
      resized = true;
      return resizedTo;
    };
  }
  // Counts the blocks port A has sent, for a stop after a given block.
  void CountBlocksOnA() {
    opener.lines.at("A")->onWrite = [this](std::size_t n) {
      if (n >= BoxBytes)
        blocksOnA = static_cast<long>((n - BoxBytes) / transfer::TransferBlockSize);
    };
  }

  // B, in a thread of its own, could otherwise run all its passes before A
  // reaches the block of the stop: at the 60th block of the batch in which
  // A stops it waits for A.
  void HoldBUntilTheStop() {
    opener.lines.at("B")->onWrite = [this](std::size_t n) {
      if (stopAfterBlocks < 0) return;
      constexpr long BatchBlocks =
          static_cast<long>(FullRun - BoxBytes) / transfer::TransferBlockSize;
      const long holdAt = stopAfterBlocks / BatchBlocks * BatchBlocks + 60;
      if (n < BoxBytes + static_cast<std::size_t>(holdAt) * transfer::TransferBlockSize) return;
      while (blocksOnA.load() < stopAfterBlocks) std::this_thread::yield();
    };
  }

  // What the full-screen Program command sends for the same data, with the
  // user's answers in its boxes.
  std::vector<std::uint8_t> FullScreenProgramBytes(ui::i16 model) {
    ui::HeadlessTerminal term;
    ui::Toolkit ui(term);
    ui.InitMenuTables();
    ui.InitWindowTables();
    data::ProgramState state;
    data::ResetProgrammingData(state);
    state.Data = TestData();
    state.SelectedPort = 1;
    state.Ports.First = {"COM1", "", true};
    pc::ManualClock screenClock;
    FakeSerialLine line(screenClock);
    FakeSerialOpener screenOpener(line);
    pc::DirectoryFileSystem files(temp.path());
    pc::MemoryPrinterConnector printer;
    Session session{state, ui, files, screenClock, printer, screenOpener};
    term.Key(model == data::P3 ? ui::keys::Right : ui::keys::Enter);
    if (model == data::P3) term.Key(ui::keys::Enter);
    term.Key(ui::keys::Enter);
    term.Key(ui::keys::Enter);
    line.onWrite = [&](std::size_t n) {
      if (n == PromptAt) term.Key(ui::keys::Enter);
    };
    try {
      transfer::ProgramCommand(session);
    } catch (const ui::ScriptExhausted&) {
      // The result box waits for its "OK".
    }
    return line.SentBytes();
  }

  rk570::testing::TempDirectory temp;
  rk570::testing::SharedManualClock clock;
  LinesOpener opener;
  rk570::testing::RecordingBackups backups;
  rk570::testing::RecordingJobs jobs;
  std::ostringstream out, err;
  long stopAfterBlocks = -1;
  int errColumns = 0;  // the error stream a terminal this wide; 0: no terminal
  bool yes = false;    // --yes
  std::function<int()> newColumns = [] { return 0; };  // the width after a resize
  std::atomic<long> blocksOnA{0};
};

// --- program ---

TEST_F(RadioCommandTest, ProgramSendsWhatTheFullScreenToolSendsOnEveryPort) {
  const std::vector<std::uint8_t> expected = FullScreenProgramBytes(data::P3);
  ASSERT_EQ(expected.size(), FullRun);
  for (const std::vector<std::string>& ports :
       {std::vector<std::string>{"A"}, std::vector<std::string>{"A", "B", "C", "D"}}) {
    SCOPED_TRACE(ports.size());
    for (const auto& p : ports) opener.Add(p, clock);
    out.str("");
    err.str("");
    EXPECT_EQ(Run(RunProgramCommand, Options(ports), "\n\n\n"), 0) << err.str();
    for (std::size_t i = 0; i < ports.size(); ++i) {
      const std::string& p = ports[i];
      EXPECT_EQ(opener.lines.at(p)->SentBytes(), expected) << p;
      EXPECT_EQ(opener.lines.at(p)->settings.size(), 2u) << p;
      // Each port's lines start with its number and name.
      const std::string label = std::to_string(i + 1) + " " + p;
      EXPECT_NE(out.str().find(label + ": sent 100 passes\n"), std::string::npos) << out.str();
      EXPECT_NE(err.str().find(label + ": pass 100 of 100 sent\n"), std::string::npos);
    }
    // The instructions and prompts come once for all ports.
    EXPECT_EQ(Count(err.str(), "***** Deactivate the Q7700 programmer *****"), 1u);
    EXPECT_EQ(Count(err.str(), "Press Enter to continue programming the radio"), 1u);
    EXPECT_EQ(Count(err.str(), "1. Press and hold Key Lock and Monitor switch"), 1u);
    EXPECT_EQ(Count(err.str(), "If the LED is blinking, programming was successful."), 1u);
    // A line per pass and port when the error stream is no terminal.
    EXPECT_EQ(Count(err.str(), ": pass 100 of 100 sent"), ports.size());
  }
  // What was programmed is kept, as the file holds it (the file's model).
  ASSERT_EQ(backups.saved.size(), 2u);
  EXPECT_EQ(backups.saved[0].first, data::BackupKind::Programmed);
  EXPECT_EQ(backups.saved[0].second, TestData());
}

// On a terminal the bars are redrawn in place, one row per port: a line
// that wrapped would push the others down at every redraw. Each line starts
// with the port's short label, so that at 80 columns the pass, the time left
// and the bytes show in full however long the device names are; the full
// names are listed once above the bars. A resized terminal (SIGWINCH) has
// the lines drawn after it fit its new width.
TEST_F(RadioCommandTest, ProgressLinesOnATerminalFitItsWidth) {
  const std::vector<std::string> ports = {
      "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KXYZQ-if00-port0",
      "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0",
      "/dev/ttyUSB7", "/dev/ttyUSB10"};
  for (const auto& p : ports) opener.Add(p, clock);
  struct Case {
    int columns;
    int resizedTo;  // 0: not resized
  };
  for (const Case& c : {Case{80, 0}, Case{40, 0}, Case{80, 40}, Case{40, 120}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " to " + std::to_string(c.resizedTo));
    err.str("");
    OnATerminal(c.columns, c.resizedTo);
    ASSERT_EQ(Run(RunProgramCommand, Options(ports), "\n\n\n"), 0) << err.str();
    const std::string text = err.str();
    // Every port's full name once, after its label.
    for (std::size_t i = 0; i < ports.size(); ++i) {
      const std::string base = ports[i].substr(ports[i].rfind('/') + 1);
      EXPECT_EQ(Count(text, std::to_string(i + 1) + " " + base + ": " + ports[i] + "\n"), 1u)
          << text;
    }
    std::vector<std::string> lines;
    for (auto at = text.find("\r\033[K"); at != std::string::npos;
         at = text.find("\r\033[K", at + 1)) {
      const std::size_t start = at + 4;
      lines.push_back(text.substr(start, text.find_first_of("\r\n\033", start) - start));
    }
    ASSERT_GE(lines.size(), ports.size()) << text;
    const std::size_t width = static_cast<std::size_t>(c.resizedTo != 0 ? c.resizedTo : c.columns);
    const std::regex whole(
        R"(\d+ \S+ +(sending|sent) +\[[#.]{10}\] Pass \d+ of 100, \d+:\d\d left, \d+ bytes)");
    for (const std::string& line : lines) {
      EXPECT_LT(line.size(), width) << line;
      // Only the label may have been cut to make room.
      if (width >= 80) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
      }
    }
    if (width < 80) continue;
    // The last bars: every port has sent its passes.
    for (std::size_t i = 0; i < ports.size(); ++i) {
      const std::string& line = lines[lines.size() - ports.size() + i];
      EXPECT_EQ(line.rfind(std::to_string(i + 1) + " ", 0), 0u) << line;
      EXPECT_NE(line.find(" sent    [##########] Pass 100 of 100, 0:00 left, 84000 bytes"),
                std::string::npos)
          << line;
    }
  }
}

TEST_F(RadioCommandTest, TheModelOptionWinsOverTheFileAndAnOddModelIsP1P2) {
  const std::vector<std::uint8_t> p1p2 = FullScreenProgramBytes(data::P1P2);
  const std::vector<std::uint8_t> p3 = FullScreenProgramBytes(data::P3);
  ASSERT_NE(p1p2, p3);
  struct Case {
    std::int16_t fileModel;
    std::optional<std::int16_t> option;
    const std::vector<std::uint8_t>& expected;
    std::int16_t kept;  // the model of the backup copy
  };
  const Case cases[] = {
      {data::P3, data::P1P2, p1p2, data::P1P2},
      {data::P1P2, data::P3, p3, data::P3},
      {7, std::nullopt, p1p2, data::P1P2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileModel);
    data::ProgrammingData data = TestData();
    data.Model = c.fileModel;
    temp.WriteFile("PLAN.DAT", files::DataFileText(data));
    opener.Add("A", clock);
    RadioOptions options = Options({"A"});
    options.model = c.option;
    EXPECT_EQ(Run(RunProgramCommand, options, "\n\n\n"), 0) << err.str();
    EXPECT_EQ(opener.lines.at("A")->SentBytes(), c.expected);
    ASSERT_FALSE(backups.saved.empty());
    EXPECT_EQ(backups.saved.back().second.Model, c.kept);
  }
}

TEST_F(RadioCommandTest, ProgramStopsAtABlockBoundaryOnCtrlC) {
  opener.Add("A", clock);
  opener.Add("B", clock);
  CountBlocksOnA();
  stopAfterBlocks = 57;
  HoldBUntilTheStop();
  EXPECT_EQ(Run(RunProgramCommand, Options({"A", "B"}), "\n\n\n"), ExitInterrupted);
  // Each port stops after the block it was sending, wherever it was.
  for (const char* p : {"A", "B"}) {
    const std::size_t sent = opener.lines.at(p)->sent.size();
    EXPECT_EQ((sent - BoxBytes) % transfer::TransferBlockSize, 0u) << p;
    EXPECT_GE(sent, PromptAt) << p;  // B may not have gone on past the prompt yet
    EXPECT_LT(sent, FullRun) << p;
  }
  EXPECT_EQ(opener.lines.at("A")->sent.size(), BoxBytes + 57 * transfer::TransferBlockSize);
  EXPECT_NE(out.str().find("1 A: stopped by Ctrl-C after pass 3, block"), std::string::npos)
      << out.str();
}

TEST_F(RadioCommandTest, ProgramWithoutAnswersSendsNoMoreThanItMust) {
  struct Case {
    const char* what;
    std::string input;
    std::size_t sent;  // on each port
    std::string said;
  };
  const Case cases[] = {
      {"input ends at the first prompt", "", 0, "rk570: stopped; nothing was sent\n"},
      {"input ends before sending", "\n", BoxBytes, "nothing was sent\n"},
      {"input ends at the switch-on prompt", "\n\n", PromptAt,
       "stopped before the radio was switched on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opener.Add("A", clock);
    opener.Add("B", clock);
    out.str("");
    err.str("");
    EXPECT_EQ(Run(RunProgramCommand, Options({"A", "B"}), c.input), 1);
    EXPECT_EQ(opener.lines.at("A")->sent.size(), c.sent);
    EXPECT_EQ(opener.lines.at("B")->sent.size(), c.sent);
    // The two streams are searched together because the message is not on the same stream in every
    // case.
    EXPECT_NE((err.str() + out.str()).find(c.said), std::string::npos) << err.str() << out.str();
  }
}

// Stopped at the switch-on prompt, a port's line counts the ten blocks
// that went out before it, and has no time left.
TEST_F(RadioCommandTest, ABarStoppedAtTheSwitchOnPromptCountsTheBlocksSentBeforeIt) {
  opener.Add("A", clock);
  errColumns = 80;
  EXPECT_EQ(Run(RunProgramCommand, Options({"A"}), "\n\n"), 1);
  EXPECT_EQ(opener.lines.at("A")->sent.size(), PromptAt);
  const std::size_t bar = err.str().rfind("1 A stopped [..........] Pass 1 of 100, ");
  ASSERT_NE(bar, std::string::npos) << err.str();
  const std::string line = err.str().substr(bar, err.str().find('\n', bar) - bar);
  EXPECT_EQ(line, "1 A stopped [..........] Pass 1 of 100, 350 bytes");
}

// The last bars drawn show where each run ended: a port that sent every
// pass is at its end, one that failed or was stopped where it did, with no
// time left for a run that will not go on.
TEST_F(RadioCommandTest, TheLastBarOfEachPortShowsWhereItsRunEnded) {
  struct Case {
    const char* what;
    std::vector<std::string> ports;
    long failAfterWrites;  // on B
    long stopAfterBlocks;  // on A
    std::vector<std::string> bars;
  };
  const Case cases[] = {
      {"B fails",
       {"A", "B"},
       5000,
       -1,
       {"1 A sent    [##########] Pass 100 of 100, 0:00 left, 84000 bytes",
        "2 B failed  [..........] Pass 6 of 100, 4935 bytes"}},
      {"stopped", {"A"}, -1, 480, {"1 A stopped [##........] Pass 20 of 100, 16800 bytes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opener.lines.clear();
    opener.openers.clear();
    opener.Add("A", clock);
    if (c.ports.size() > 1) opener.Add("B", clock).failAfterWrites = c.failAfterWrites;
    CountBlocksOnA();
    stopAfterBlocks = c.stopAfterBlocks;
    blocksOnA = 0;
    errColumns = 80;
    err.str("");
    out.str("");
    EXPECT_NE(Run(RunProgramCommand, Options(c.ports), "\n\n\n"), 0);
    const std::string text = err.str();
    const std::size_t last = text.rfind("\r\033[K1 A ");
    ASSERT_NE(last, std::string::npos) << text;
    std::vector<std::string> bars;
    for (auto at = text.find("\r\033[K", last); at != std::string::npos;
         at = text.find("\r\033[K", at + 1)) {
      bars.push_back(text.substr(at + 4, text.find_first_of("\r\n", at + 4) - at - 4));
    }
    EXPECT_EQ(bars, c.bars) << text;
  }
}

TEST_F(RadioCommandTest, ProgramRefusesDataThatFailsTheCheckBeforeAnyPortOpens) {
  data::ProgrammingData offRaster = TestData();
  offRaster.Channel(4).RxFrequency = 450.0031;
  data::ProgrammingData empty;
  const std::pair<data::ProgrammingData, std::string> cases[] = {
      {empty, ": no channel is programmed\n"},
      {offRaster, ": channel 4: no common reference frequency\n"},
  };
  opener.Add("A", clock);
  for (const auto& [data, message] : cases) {
    temp.WriteFile("PLAN.DAT", files::DataFileText(data));
    err.str("");
    EXPECT_EQ(Run(RunProgramCommand, Options({"A"}), "\n\n\n"), 1);
    EXPECT_EQ(err.str(), "rk570: " + temp / "PLAN.DAT" + message);
    EXPECT_EQ(opener.lines.at("A")->opens, 0);
  }
}

// A port that will not open stops the run before any box hears a byte; a
// box that cannot be set up stops it before any radio does.
TEST_F(RadioCommandTest, APortThatCannotBeUsedStopsTheRunBeforeTheRadiosHearAByte) {
  opener.Add("A", clock);
  // B needs no line here, since the opener consults the refusals first.
  opener.refusals["B"] = "in use by another program";
  EXPECT_EQ(Run(RunProgramCommand, Options({"A", "B"}), "\n\n\n"), 1);
  EXPECT_NE(err.str().find("rk570: B: in use by another program\n"), std::string::npos);
  EXPECT_TRUE(opener.lines.at("A")->sent.empty());

  opener.refusals.clear();
  opener.Add("A", clock);
  // Ten bytes fall inside the 38 for the box, so B fails during setup.
  opener.Add("B", clock).failAfterWrites = 10;
  err.str("");
  EXPECT_EQ(Run(RunProgramCommand, Options({"A", "B"}), "\n\n\n"), 1);
  EXPECT_NE(err.str().find("rk570: B: Input/output error\n"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("Press Enter to continue programming"), std::string::npos);
  // A had its box set up in full, but got no block for the radio because the run ended before the
  // prompt.
  EXPECT_EQ(opener.lines.at("A")->sent.size(), BoxBytes);
  // The backup records what was programmed, so a run that reached no radio leaves none.
  EXPECT_TRUE(backups.saved.empty());
}

// Every port is checked before the first instruction, so that a wrong path
// is found before the technician has switched anything; each failure is
// named, and nothing is sent unless --skip-bad-ports goes on with the rest.
TEST_F(RadioCommandTest, EveryPortIsCheckedBeforeTheFirstInstruction) {
  const std::vector<std::string> ports = {"A", "B", "C", "D"};
  struct Case {
    const char* what;
    std::map<std::string, std::string> refusals;
    std::string boxFails;  // a port whose interface box cannot be set up
    bool skip;
    std::vector<std::string> said;  // on the error stream
    bool instructed;                // the first instruction was given
    std::vector<std::string> programmed;
    std::vector<std::string> summary;  // on standard output
  };
  const Case cases[] = {
      {"one bad of four",
       {{"C", "no such device"}},
       "",
       false,
       {"rk570: C: no such device\n",
        "rk570: 1 of 4 ports cannot be used; nothing was sent (see --skip-bad-ports)\n"},
       false,
       {},
       {}},
      {"two bad of four",
       {{"B", "permission denied"}, {"D", "not a serial device"}},
       "",
       false,
       {"rk570: B: permission denied\n", "rk570: D: not a serial device\n",
        "rk570: 2 of 4 ports cannot be used; nothing was sent"},
       false,
       {},
       {}},
      {"one bad of four skipped",
       {{"C", "no such device"}},
       "",
       true,
       {"rk570: C: no such device\n",
        "rk570: 1 of 4 ports cannot be used; going on with the "
        "other 3\n"},
       true,
       {"A", "B", "D"},
       {"1 A: sent 100 passes\n2 B: sent 100 passes\n3 C: not used: no such device\n"
        "4 D: sent 100 passes\n"}},
      {"all bad, skipped",
       {{"A", "busy"}, {"B", "busy"}, {"C", "busy"}, {"D", "busy"}},
       "",
       true,
       {"rk570: 4 of 4 ports cannot be used; nothing was sent\n"},
       false,
       {},
       {}},
      {"a box that cannot be set up, skipped",
       {},
       "B",
       true,
       {"rk570: B: Input/output error\n",
        "rk570: 1 of 4 ports cannot be used; going on with the other 3\n"},
       true,
       {"A", "C", "D"},
       {"2 B: not used: Input/output error\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& p : ports) opener.Add(p, clock);
    opener.refusals = c.refusals;
    if (!c.boxFails.empty()) opener.lines.at(c.boxFails)->failAfterWrites = 10;
    out.str("");
    err.str("");
    RadioOptions options = Options(ports);
    options.skipBadPorts = c.skip;
    EXPECT_EQ(Run(RunProgramCommand, options, "\n\n\n"), 1);
    for (const std::string& said : c.said) {
      EXPECT_EQ(Count(err.str(), said), 1u) << said << "\n" << err.str();  // once, not per stage
    }
    EXPECT_EQ(err.str().find("Deactivate the Q7700") != std::string::npos, c.instructed)
        << err.str();
    for (const auto& p : ports) {
      const bool programmed =
          std::find(c.programmed.begin(), c.programmed.end(), p) != c.programmed.end();
      const std::size_t sent = opener.lines.at(p)->sent.size();
      if (programmed) {
        EXPECT_EQ(sent, FullRun) << p;
      } else if (p == c.boxFails) {
        EXPECT_EQ(sent, 10u) << p;  // the box's first line, no radio block
      } else {
        EXPECT_EQ(sent, 0u) << p;
      }
    }
    for (const std::string& line : c.summary) {
      EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    }
  }
}

TEST_F(RadioCommandTest, APortThatVanishesFailsAloneAndTheOthersFinish) {
  opener.Add("A", clock);
  opener.Add("B", clock).failAfterWrites = 5000;
  EXPECT_EQ(Run(RunProgramCommand, Options({"A", "B"}), "\n\n\n"), 1);
  EXPECT_EQ(opener.lines.at("A")->sent.size(), FullRun);
  EXPECT_NE(out.str().find("1 A: sent 100 passes"), std::string::npos);
  EXPECT_NE(out.str().find("2 B: failed after 4935 bytes: Input/output error"), std::string::npos)
      << out.str();
  // The failure is told on the error stream as it happens, once, besides
  // the summary at the end.
  EXPECT_EQ(Count(err.str(), "rk570: 2 B: failed after 4935 bytes: Input/output error\n"), 1u)
      << err.str();
  EXPECT_NE(err.str().find("If the LED is blinking"), std::string::npos);
  // Where every port failed there is no radio whose LED could tell.
  opener.Add("C", clock).failAfterWrites = 5000;
  out.str("");
  err.str("");
  EXPECT_EQ(Run(RunProgramCommand, Options({"C"}), "\n\n\n"), 1);
  EXPECT_NE(out.str().find("1 C: failed after 4935 bytes"), std::string::npos) << out.str();
  EXPECT_EQ(err.str().find("If the LED is blinking"), std::string::npos) << err.str();
}

// A port that fails in its first blocks is told before the prompt to switch
// the radios on, not after the others have finished.
TEST_F(RadioCommandTest, APortThatFailsBeforeTheSwitchOnPromptIsToldBeforeIt) {
  opener.Add("A", clock);
  opener.Add("B", clock).failAfterWrites = BoxBytes + 100;
  EXPECT_EQ(Run(RunProgramCommand, Options({"A", "B"}), "\n\n\n"), 1);
  const std::string text = err.str();
  const std::size_t told = text.find("rk570: 2 B: failed after 70 bytes: Input/output error\n");
  ASSERT_NE(told, std::string::npos) << text;
  EXPECT_LT(told, text.find("1. Press and hold Key Lock and Monitor switch")) << text;
  EXPECT_EQ(opener.lines.at("A")->sent.size(), FullRun);
}

// --yes, for jigs that switch the radios themselves: every instruction is
// printed with a line that it was taken as done, and the run goes on
// without a line of input.
TEST_F(RadioCommandTest, YesTakesEveryInstructionOfAProgrammingRunAsDone) {
  opener.Add("A", clock);
  opener.Add("B", clock);
  yes = true;
  EXPECT_EQ(Run(RunProgramCommand, Options({"A", "B"}), ""), 0) << err.str();
  EXPECT_EQ(opener.lines.at("A")->sent.size(), FullRun);
  EXPECT_EQ(opener.lines.at("B")->sent.size(), FullRun);
  const std::string text = err.str();
  EXPECT_EQ(Count(text, "[--yes: taken as done]\n"), 3u) << text;
  EXPECT_EQ(text.find("[Enter"), std::string::npos) << text;
  std::size_t at = 0;
  for (const char* instruction : {"***** Deactivate the Q7700 programmer *****",
                                  "Press Enter to continue programming the radio",
                                  "1. Press and hold Key Lock and Monitor switch"}) {
    at = text.find(instruction, at);
    ASSERT_NE(at, std::string::npos) << instruction << "\n" << text;
    EXPECT_EQ(text.find("[--yes: taken as done]", at), text.find("[", at)) << instruction;
  }
}

TEST_F(RadioCommandTest, ABackupThatCannotBeWrittenIsAMessageOnly) {
  opener.Add("A", clock);
  backups.failure = "backups: Read-only file system";
  // The radio has been programmed by then, so a failed backup leaves the exit status at 0.
  EXPECT_EQ(Run(RunProgramCommand, Options({"A"}), "\n\n\n"), 0);
  EXPECT_NE(err.str().find("the backup copy could not be written: backups: Read-only file system"),
            std::string::npos);
  EXPECT_EQ(opener.lines.at("A")->sent.size(), FullRun);
}

TEST_F(RadioCommandTest, EveryPortOfAProgrammingRunLeavesAJobLine) {
  struct Case {
    const char* what;
    long stopAfter;    // blocks on A before Ctrl-C; -1 none
    long bFailsAfter;  // bytes; -1 never
    std::string input;
    std::vector<data::JobResult> results;  // A, B
  };
  const Case cases[] = {
      {"both sent", -1, -1, "\n\n\n", {data::JobResult::Sent, data::JobResult::Sent}},
      {"B vanishes", -1, 5000, "\n\n\n", {data::JobResult::Sent, data::JobResult::Failed}},
      {"Ctrl-C", 57, -1, "\n\n\n", {data::JobResult::Stopped, data::JobResult::Stopped}},
      {"no switch-on", -1, -1, "\n\n", {data::JobResult::Stopped, data::JobResult::Stopped}},
      {"not sent", -1, -1, "\n", {data::JobResult::Stopped, data::JobResult::Stopped}},
      // No box was set up: no radio took part.
      {"stopped at once", -1, -1, "", {}},
  };
  const transfer::RadioImage image = transfer::BuildRadioImage(
      TestData(), transfer::SearchReferenceFrequency(TestData()).referenceFrequency);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opener.Add("A", clock);
    opener.Add("B", clock).failAfterWrites = c.bFailsAfter;
    CountBlocksOnA();
    stopAfterBlocks = c.stopAfter;
    HoldBUntilTheStop();
    blocksOnA = 0;
    backups.saved.clear();
    jobs.entries.clear();
    Run(RunProgramCommand, Options({"A", "B"}), c.input);
    ASSERT_EQ(jobs.entries.size(), c.results.size());
    for (std::size_t i = 0; i < c.results.size(); ++i) {
      const data::JobEntry& entry = jobs.entries[i];
      EXPECT_EQ(entry.Command, data::JobCommand::Program);
      EXPECT_EQ(entry.Port, i == 0 ? "A" : "B");
      EXPECT_EQ(entry.File, temp / "PLAN.DAT");
      EXPECT_EQ(entry.Image, std::vector<std::uint8_t>(image.begin(), image.end()));
      EXPECT_EQ(entry.Result, c.results[i]) << entry.Port;
      // The copy is kept once sending begins.
      EXPECT_EQ(entry.Backup, c.input == "\n" ? "" : "backups/COPY1.DAT");
    }
  }
  // A record that cannot be written is a message; the run's status is its own.
  jobs.failure = "backups/jobs.csv: Read-only file system";
  opener.Add("A", clock);
  stopAfterBlocks = -1;
  err.str("");
  EXPECT_EQ(Run(RunProgramCommand, Options({"A"}), "\n\n\n"), 0);
  EXPECT_NE(err.str().find("rk570: the job record could not be written: backups/jobs.csv: "
                           "Read-only file system\n"),
            std::string::npos)
      << err.str();
}

// --- program --verify and --repeat ---

// The bytes a radio sends when it is read and holds `image`.
std::vector<std::uint8_t> ReadReplyOf(const transfer::RadioImage& image) {
  return simulator::RadioSimulator(image, nullptr).ReadReply({});
}

transfer::RadioImage ImageOf(const data::ProgrammingData& data) {
  return transfer::BuildRadioImage(data,
                                   transfer::SearchReferenceFrequency(data).referenceFrequency);
}

// What the radios do after the passes of a batch (about 107 s into it): send
// back what they took, send another image, stay silent.
// CutShort: sends the first half of what it holds, then nothing.
enum class Radio { Keeps, Differs, Silent, Vanishes, CutShort };

// The commands that read several radios at once.
struct ReadingCommand {
  const char* name;
  int (*run)(const RadioOptions&, Streams&, RadioSetup&);
};
constexpr ReadingCommand ReadingCommands[] = {
    {"verify", RunVerifyCommand},
    {"read", RunReadCommand},
    {"program --verify", RunProgramCommand},
};

class ProgramVerifyTest : public RadioCommandTest {
 protected:
  // The radio on each port for the batch about to run, which ends before
  // `readAt` from now.
  void NextBatch(const std::map<std::string, Radio>& radios, pc::Duration readAt) {
    for (const auto& [port, radio] : radios) {
      FakeSerialLine& line =
          opener.lines.count(port) == 0 ? opener.Add(port, clock) : *opener.lines.at(port);
      if (radio == Radio::Vanishes)
        line.failAfterWrites = static_cast<long>(line.sent.size()) + 5000;
      if (radio == Radio::Keeps)
        line.Deliver(ReadReplyOf(ImageOf(TestData())), clock.Now() + readAt);
      if (radio == Radio::Differs)
        line.Deliver(ReadReplyOf(ImageOf(Other())), clock.Now() + readAt);
      if (radio == Radio::CutShort) {
        std::vector<std::uint8_t> half = ReadReplyOf(ImageOf(TestData()));
        half.resize(half.size() / 2);
        line.Deliver(half, clock.Now() + readAt);
      }
    }
  }
  // New lines A, B, C, ... with these radios; their names.
  std::vector<std::string> FreshPorts(const std::vector<Radio>& radios, pc::Duration readAt) {
    opener.lines.clear();
    opener.openers.clear();
    std::vector<std::string> ports;
    std::map<std::string, Radio> byPort;
    for (std::size_t i = 0; i < radios.size(); ++i) {
      ports.push_back(std::string(1, static_cast<char>('A' + i)));
      byPort[ports.back()] = radios[i];
    }
    NextBatch(byPort, readAt);
    return ports;
  }
  static data::ProgrammingData Other() {
    data::ProgrammingData other = TestData();
    other.Channel(2).RxFrequency = 451.0125;
    return other;
  }
  RadioOptions VerifyOptions(std::vector<std::string> ports, bool repeat = false) {
    RadioOptions options = Options(std::move(ports));
    options.verify = true;
    options.repeat = repeat;
    return options;
  }
  // The options of `command` on `ports`: a read into "R-{port}.DAT".
  RadioOptions ReadingOptions(const ReadingCommand& command,
                              const std::vector<std::string>& ports) {
    RadioOptions options = Options(ports);
    if (command.run == RunReadCommand) options = {"", ports, data::P3, temp / "R-{port}.DAT"};
    options.verify = command.run == RunProgramCommand;
    return options;
  }
  std::vector<data::JobResult> Results() const {
    std::vector<data::JobResult> results;
    for (const data::JobEntry& entry : jobs.entries) results.push_back(entry.Result);
    return results;
  }
};

TEST_F(ProgramVerifyTest, EveryRadioIsReadBackAndEachPortHasItsVerdict) {
  using R = data::JobResult;
  struct Case {
    std::vector<Radio> radios;  // on ports A, B, C, ... in order
    int status;
    std::vector<std::string> verdicts;
    std::vector<R> results;
  };
  const std::string differs = "differs: channel 2 RX 451.0000 in PLAN.DAT, 451.0125 in the radio";
  const Case cases[] = {
      {{Radio::Keeps}, 0, {"1 A: verified"}, {R::Verified}},
      {{Radio::Keeps, Radio::Keeps, Radio::Keeps, Radio::Keeps},
       0,
       {"1 A: verified", "2 B: verified", "3 C: verified", "4 D: verified"},
       {R::Verified, R::Verified, R::Verified, R::Verified}},
      {{Radio::Keeps, Radio::Differs, Radio::Silent, Radio::Vanishes},
       1,
       {"1 A: verified", "2 B: " + differs, "3 C: no answer",
        "4 D: failed after 4935 bytes: Input/output error"},
       {R::Verified, R::Differs, R::NoAnswer, R::Failed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdicts.size());
    const std::vector<std::string> ports = FreshPorts(c.radios, std::chrono::seconds(120));
    out.str("");
    err.str("");
    jobs.entries.clear();
    backups.saved.clear();
    EXPECT_EQ(Run(RunProgramCommand, VerifyOptions(ports), "\n\n\n\n"), c.status) << err.str();
    std::string expected;
    for (const std::string& verdict : c.verdicts) expected += verdict + "\n";
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(Results(), c.results);
    // Each line names the file sent, whatever became of its radio.
    for (const data::JobEntry& entry : jobs.entries) EXPECT_EQ(entry.File, temp / "PLAN.DAT");
    // The read instruction once for all; what was read is kept beside what was sent.
    EXPECT_EQ(Count(err.str(), "1. Press and hold Key Lock and Lamp switch"), 1u) << err.str();
    std::size_t heard = 0;
    for (R result : c.results) heard += result == R::Verified || result == R::Differs;
    ASSERT_EQ(backups.saved.size(), 1 + heard);
    EXPECT_EQ(backups.saved[0].first, data::BackupKind::Programmed);
    for (std::size_t i = 1; i < backups.saved.size(); ++i) {
      EXPECT_EQ(backups.saved[i].first, data::BackupKind::Read);
    }
  }
}

TEST_F(ProgramVerifyTest, RepeatRunsBatchAfterBatchNamingTheFailedPortsAgain) {
  // Batch 2: the radio on B does not answer; q after batch 3.
  NextBatch({{"A", Radio::Keeps}, {"B", Radio::Keeps}}, std::chrono::seconds(120));
  const std::string input =
      "\n\n\n\n"
      "\n\n\n"
      "\n\n\n"
      "q\n";
  std::istringstream in(input);
  Streams streams{in, out, err};
  RadioSetup setup{opener, clock, &backups};
  setup.jobs = &jobs;
  // Each radio of batches 2 and 3 has its answer ready once its batch's
  // first byte has gone (the ports' threads share the clock, so when a batch
  // ends is not known in advance); B has none for batch 2.
  const auto keeps = ReadReplyOf(ImageOf(TestData()));
  constexpr std::size_t batchBytes = FullRun - BoxBytes;
  for (const auto& [port, batches] : {std::pair{std::string("A"), std::vector<int>{2, 3}},
                                      std::pair{std::string("B"), std::vector<int>{3}}}) {
    FakeSerialLine& line = *opener.lines.at(port);
    line.onWrite = [&line, batches = batches, &keeps, this](std::size_t n) {
      for (const int b : batches) {
        if (n == BoxBytes + static_cast<std::size_t>(b - 1) * batchBytes + 1) {
          line.Deliver(keeps, clock.Now());
        }
      }
    };
  }
  EXPECT_EQ(RunProgramCommand(VerifyOptions({"A", "B"}, true), streams, setup), 1) << err.str();
  EXPECT_EQ(out.str(),
            "1 A: verified\n2 B: verified\n"
            "1 A: verified\n2 B: no answer\n"
            "1 A: verified\n2 B: verified\n"
            "Totals: 3 batches, 6 programmed, 5 verified, 0 differing, 1 failed\n");
  // Asked after every batch; the third answer is q.
  EXPECT_EQ(
      Count(err.str(), "Put the next radios on the ports, then press Enter (q and Enter: stop)"),
      3u);
  EXPECT_EQ(Count(err.str(), "Take off again: 2 B: no answer\n"), 1u) << err.str();
  using R = data::JobResult;
  EXPECT_EQ(Results(), (std::vector<R>{R::Verified, R::Verified, R::Verified, R::NoAnswer,
                                       R::Verified, R::Verified}));
  // The interface boxes are set up once, for the first batch.
  EXPECT_EQ(opener.lines.at("A")->settings.size(), 2u);
  EXPECT_EQ(opener.lines.at("A")->sent.size(), BoxBytes + 3 * (FullRun - BoxBytes));
}

TEST_F(ProgramVerifyTest, CtrlCInALaterBatchStopsTheRunWithTheTotals) {
  FreshPorts({Radio::Keeps, Radio::Keeps}, std::chrono::seconds(120));
  CountBlocksOnA();
  // Block 57 of batch 2 on port A, B still sending then.
  stopAfterBlocks = 2400 + 57;
  HoldBUntilTheStop();
  EXPECT_EQ(Run(RunProgramCommand, VerifyOptions({"A", "B"}, true), "\n\n\n\n\n\n\n\n"),
            ExitInterrupted);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 5u) << out.str();
  EXPECT_EQ(lines[0], "1 A: verified");
  EXPECT_EQ(lines[1], "2 B: verified");
  EXPECT_EQ(lines[2].rfind("1 A: stopped by Ctrl-C after pass 3, block ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("2 B: stopped by Ctrl-C after pass ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], "Totals: 2 batches, 2 programmed, 2 verified, 0 differing, 2 failed");
  // No question after a stop, and no read of radios that were stopped.
  EXPECT_EQ(Count(err.str(), "Put the next radios on the ports"), 1u);
  EXPECT_EQ(Count(err.str(), "1. Press and hold Key Lock and Lamp switch"), 1u);
  using R = data::JobResult;
  EXPECT_EQ(Results(), (std::vector<R>{R::Verified, R::Verified, R::Stopped, R::Stopped}));
}

TEST_F(ProgramVerifyTest, RepeatWithoutVerifyStopsOnQOrTheEndOfInput) {
  for (const std::string ending : {"q\n", ""}) {
    opener.lines.clear();
    opener.openers.clear();
    opener.Add("A", clock);
    out.str("");
    err.str("");
    RadioOptions options = Options({"A"});
    options.repeat = true;
    EXPECT_EQ(Run(RunProgramCommand, options,
                  "\n\n\n"
                  "\n\n" +
                      ending),
              0)
        << err.str();
    EXPECT_EQ(out.str(),
              "1 A: sent 100 passes\n1 A: sent 100 passes\n"
              "Totals: 2 batches, 2 programmed, 0 failed\n");
    EXPECT_EQ(opener.lines.at("A")->sent.size(), BoxBytes + 2 * (FullRun - BoxBytes));
  }
}

// On a terminal both streams show on one screen: each batch's summary comes
// first, then what the LED tells.
TEST_F(ProgramVerifyTest, TheLinesAboutTheLedFollowEachBatchsSummary) {
  const std::string sent = ": sent 100 passes";
  const std::string blinking = "If the LED is blinking, programming was successful.";
  const std::string notBlinking = "If the LED is not blinking, programming has failed.";
  struct Case {
    std::vector<std::string> ports;
    bool repeat;
    std::string input;
    std::vector<std::string> expected;  // the summary and LED lines, in order
  };
  const Case cases[] = {
      {{"A"}, false, "\n\n\n", {"1 A" + sent, blinking, notBlinking}},
      {{"A", "B"}, false, "\n\n\n", {"1 A" + sent, "2 B" + sent, blinking, notBlinking}},
      {{"A"},
       true,
       "\n\n\n\n\nq\n",
       {"1 A" + sent, blinking, notBlinking, "1 A" + sent, blinking, notBlinking}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.size());
    opener.lines.clear();
    opener.openers.clear();
    for (const std::string& p : c.ports) opener.Add(p, clock);
    RadioOptions options = Options(c.ports);
    options.repeat = c.repeat;
    std::ostringstream screen;
    std::istringstream in(c.input);
    Streams streams{in, screen, screen};
    RadioSetup setup{opener, clock, &backups};
    setup.jobs = &jobs;
    EXPECT_EQ(RunProgramCommand(options, streams, setup), 0) << screen.str();
    std::vector<std::string> seen;
    for (const std::string& line : Lines(screen.str())) {
      if (line.find(sent) != std::string::npos || line.rfind("If the LED", 0) == 0) {
        seen.push_back(line);
      }
    }
    EXPECT_EQ(seen, c.expected) << screen.str();
  }
}

// The results on the standard output are what a run is for: when they
// cannot be written (a full disk, a closed descriptor) the run fails and
// says so, once.
TEST_F(ProgramVerifyTest, ResultsThatCannotBeWrittenFailTheRun) {
  struct FullDisk : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  };
  struct Case {
    const char* name;
    int (*command)(const RadioOptions&, Streams&, RadioSetup&);
    std::vector<Radio> radios;
    bool read;  // read -o R-{port}.DAT, else the options of program or verify
    int status;
  };
  const Case cases[] = {
      {"verify, one port", RunVerifyCommand, {Radio::Keeps}, false, 2},
      {"verify, one port that differs", RunVerifyCommand, {Radio::Differs}, false, 2},
      {"verify, two ports", RunVerifyCommand, {Radio::Keeps, Radio::Keeps}, false, 2},
      {"read, two ports", RunReadCommand, {Radio::Keeps, Radio::Keeps}, true, 1},
      {"read, one port to the standard output", RunReadCommand, {Radio::Keeps}, true, 1},
      {"program, one port", RunProgramCommand, {Radio::Silent}, false, 1},
      {"program, two ports", RunProgramCommand, {Radio::Silent, Radio::Silent}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> ports = FreshPorts(c.radios, std::chrono::seconds(5));
    RadioOptions options = Options(ports);
    if (c.read) {
      options = {"", ports, data::P3, ports.size() > 1 ? temp / "R-{port}.DAT" : "-"};
    }
    FullDisk full;
    std::ostream results(&full);
    std::ostringstream errors;
    std::istringstream in("\n\n\n\n");
    Streams streams{in, results, errors};
    RadioSetup setup{opener, clock, &backups};
    setup.jobs = &jobs;
    EXPECT_EQ(c.command(options, streams, setup), c.status) << errors.str();
    EXPECT_EQ(Count(errors.str(), "rk570: the standard output cannot be written\n"), 1u)
        << errors.str();
  }
}

TEST_F(ProgramVerifyTest, ReadAndVerifyReadEveryRadioAtOnceWithAVerdictEach) {
  using R = data::JobResult;
  const std::string differs = "differs: channel 2 RX 451.0000 in PLAN.DAT, 451.0125 in the radio";
  struct Case {
    bool verify;
    std::vector<Radio> radios;
    int status;
    std::vector<std::string> verdicts;
    std::vector<R> results;
  };
  const std::string r1 = temp / "R-1 A.DAT", r2 = temp / "R-2 B.DAT";
  const Case cases[] = {
      {true,
       {Radio::Keeps, Radio::Keeps},
       0,
       {"1 A: holds PLAN.DAT", "2 B: holds PLAN.DAT"},
       {R::Holds, R::Holds}},
      {true,
       {Radio::Keeps, Radio::Differs},
       1,
       {"1 A: holds PLAN.DAT", "2 B: " + differs},
       {R::Holds, R::Differs}},
      {true,
       {Radio::Keeps, Radio::Differs, Radio::Silent},
       2,
       {"1 A: holds PLAN.DAT", "2 B: " + differs, "3 C: no answer"},
       {R::Holds, R::Differs, R::NoAnswer}},
      {false,
       {Radio::Keeps, Radio::Differs, Radio::Silent},
       1,
       {"1 A: read into " + r1, "2 B: read into " + r2, "3 C: no answer"},
       {R::Read, R::Read, R::NoAnswer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdicts.back());
    const std::vector<std::string> ports = FreshPorts(c.radios, std::chrono::seconds(5));
    out.str("");
    err.str("");
    jobs.entries.clear();
    RadioOptions options = Options(ports);
    if (!c.verify) {
      options = {"", ports, data::P3, temp / "R-{port}.DAT"};
    }
    EXPECT_EQ(Run(c.verify ? RunVerifyCommand : RunReadCommand, options, "\n\n"), c.status)
        << err.str();
    std::string expected;
    for (const std::string& verdict : c.verdicts) expected += verdict + "\n";
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(Results(), c.results);
    EXPECT_EQ(Count(err.str(), "1. Press and hold Key Lock and Lamp switch"), 1u) << err.str();
    if (!c.verify) {
      EXPECT_EQ(temp.ReadFile("R-1 A.DAT"),
                files::DataFileText(DataOfImage(ImageOf(TestData()), data::P3)));
      EXPECT_EQ(temp.ReadFile("R-2 B.DAT"),
                files::DataFileText(DataOfImage(ImageOf(Other()), data::P3)));
      EXPECT_FALSE(temp.Exists("R-3 C.DAT"));
    }
    // A read's line names the file it wrote, none for a radio that gave
    // nothing; a verify's the data file it compared with.
    ASSERT_EQ(jobs.entries.size(), ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
      const std::string written = temp / ("R-" + std::to_string(i + 1) + " " + ports[i] + ".DAT");
      EXPECT_EQ(jobs.entries[i].File, c.verify                  ? temp / "PLAN.DAT"
                                      : c.results[i] == R::Read ? written
                                                                : "")
          << ports[i];
    }
  }
}

// A read whose file cannot be written is refused before any port is
// opened, every such file named: a radio read for nothing would only have
// to be read again.
TEST_F(ProgramVerifyTest, ReadRefusesFilesThatCannotBeWrittenBeforeAnyPortIsOpened) {
  std::filesystem::create_directories(temp / "SUB/R-2 B.DAT");
  temp.WriteFile("PLAIN", "a file\n");
  temp.WriteFile("T.TXT", "the trace\n");
  std::filesystem::create_symlink(temp / "T.TXT", temp / "L-2 B.TXT");
  const std::string gone = "cannot be written: the folder " + temp / "GONE" + " does not exist";
  struct Case {
    const char* what;
    std::size_t ports;
    std::string output;
    std::string said;     // the whole error stream
    std::string trace{};  // --trace
  };
  const Case cases[] = {
      {"one port, no folder", 1, temp / "GONE/R.DAT",
       "rk570: " + temp / "GONE/R.DAT" + ": " + gone + "; nothing was read\n"},
      {"one port, a folder", 1, temp / "SUB",
       "rk570: " + temp / "SUB" + ": cannot be written: it is a folder; nothing was read\n"},
      {"one port, through a file", 1, temp / "PLAIN/R.DAT",
       "rk570: " + temp / "PLAIN/R.DAT" + ": cannot be written: " + temp / "PLAIN" +
           " is not a folder; nothing was read\n"},
      {"two ports, no folder", 2, temp / "GONE/R-{port}.DAT",
       "rk570: " + temp / "GONE/R-1 A.DAT" + ": " + gone + "\n" +
           "rk570: " + temp / "GONE/R-2 B.DAT" + ": " + gone + "\n" +
           "rk570: 2 of 2 files cannot be written; nothing was read\n"},
      {"two ports, one a folder", 2, temp / "SUB/R-{port}.DAT",
       "rk570: " + temp / "SUB/R-2 B.DAT" + ": cannot be written: it is a folder\n" +
           "rk570: 1 of 2 files cannot be written; nothing was read\n"},
      {"one port, the trace", 1, temp / "T.TXT",
       "rk570: " + temp / "T.TXT" +
           ": cannot be written: it is the --trace file; nothing was read\n",
       temp / "T.TXT"},
      {"two ports, one a link to the trace", 2, temp / "L-{port}.TXT",
       "rk570: " + temp / "L-2 B.TXT" + ": cannot be written: it is the --trace file\n" +
           "rk570: 1 of 2 files cannot be written; nothing was read\n",
       temp / "T.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> ports =
        FreshPorts(std::vector<Radio>(c.ports, Radio::Keeps), std::chrono::seconds(5));
    err.str("");
    out.str("");
    RadioOptions options{"", ports, data::P3, c.output};
    options.trace = c.trace;
    EXPECT_EQ(Run(RunReadCommand, options, "\n\n"), 1);
    EXPECT_EQ(err.str(), c.said);
    EXPECT_EQ(out.str(), "");
    for (const std::string& port : ports) EXPECT_EQ(opener.lines.at(port)->opens, 0) << port;
    EXPECT_TRUE(jobs.entries.empty());
    EXPECT_TRUE(backups.saved.empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp / "SUB/R-2 B.DAT"));
  EXPECT_EQ(temp.ReadFile("T.TXT"), "the trace\n");
}

// A file that cannot be written after all once its radio has been read (a
// disk that filled up meanwhile; here the folder goes during the read):
// what was read is kept in its backup, or, without one, its image goes to
// the error stream for `rk570 decode`; the job line names no file.
TEST_F(ProgramVerifyTest, ARadioReadWhoseFileCannotBeWrittenIsNotLostWithoutAWord) {
  struct Case {
    std::size_t ports;
    bool backupsKept;
  };
  const std::string image = transfer::FormatImageText(ImageOf(TestData()));
  const std::string rescue =
      ": no copy of what was read was kept; its image follows (rk570 decode IMAGE.TXT --model P3 "
      "makes it a data file)\n";
  for (const Case& c : {Case{1, true}, Case{1, false}, Case{2, true}, Case{2, false}}) {
    SCOPED_TRACE(std::to_string(c.ports) + (c.backupsKept ? " with backups" : " without"));
    const std::vector<std::string> ports =
        FreshPorts(std::vector<Radio>(c.ports, Radio::Keeps), std::chrono::seconds(5));
    std::filesystem::create_directory(temp / "OUT");
    opener.lines.at("A")->beforeRead = [this] { std::filesystem::remove_all(temp / "OUT"); };
    jobs.entries.clear();
    backups.saved.clear();
    std::istringstream in("\n\n");
    std::ostringstream results, messages;
    Streams streams{in, results, messages};
    RadioSetup setup{opener, clock, c.backupsKept ? &backups : nullptr};
    setup.jobs = &jobs;
    const std::string output = temp / (c.ports == 1 ? "OUT/R.DAT" : "OUT/R-{port}.DAT");
    EXPECT_EQ(RunReadCommand({"", ports, data::P3, output}, streams, setup), 1) << messages.str();
    ASSERT_EQ(jobs.entries.size(), c.ports);
    for (std::size_t i = 0; i < c.ports; ++i) {
      const data::JobEntry& entry = jobs.entries[i];
      EXPECT_EQ(entry.Result, data::JobResult::Read);
      EXPECT_EQ(entry.File, "");
      const std::string subject = c.ports == 1 ? ports[i] : std::to_string(i + 1) + " " + ports[i];
      if (c.backupsKept) {
        EXPECT_EQ(entry.Backup, "backups/COPY" + std::to_string(i + 1) + ".DAT");
        EXPECT_EQ(Count(messages.str(),
                        "rk570: " + subject + ": what was read is kept in " + entry.Backup + "\n"),
                  1u)
            << messages.str();
      } else {
        EXPECT_EQ(entry.Backup, "");
        EXPECT_EQ(Count(messages.str(), "rk570: " + subject + rescue + image), 1u)
            << messages.str();
      }
      if (c.ports > 1) {
        EXPECT_NE(results.str().find(subject + ": read, not written\n"), std::string::npos)
            << results.str();
      }
    }
    EXPECT_EQ(backups.saved.size(), c.backupsKept ? c.ports : 0u);
  }
}

// A Ctrl-C while several radios are read: the terminal echoes "^C" where
// the cursor stands, so what follows starts on a new line; a SIGTERM from
// elsewhere, or an error stream that is no terminal, has no "^C" to end.
TEST_F(ProgramVerifyTest, WhatFollowsACtrlCWhileRadiosAreReadStartsOnANewLine) {
  struct Case {
    bool terminal;
    const char* cause;
    bool newLine;
  };
  // A line is added after the echoed "^C" only where no bar takes its row;
  // without a terminal nothing was echoed.
  const Case cases[] = {
      {true, "Ctrl-C", false}, {true, "SIGTERM", false}, {false, "Ctrl-C", false}};
  for (const ReadingCommand& command : ReadingCommands) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command.name) + ", " + c.cause + (c.terminal ? ", terminal" : ""));
      const std::vector<std::string> ports =
          FreshPorts({Radio::Silent, Radio::Silent}, std::chrono::seconds(5));
      // The stop comes while the radios are waited for, whenever that is:
      // B's line is read from only then.
      std::atomic<bool> reading{false};
      opener.lines.at("B")->beforeRead = [&reading] { reading = true; };
      const RadioOptions options = ReadingOptions(command, ports);
      std::istringstream in("\n\n\n\n");
      std::ostringstream results, screen;
      Streams streams{in, results, screen};
      streams.errIsTerminal = c.terminal;
      RadioSetup setup{opener, clock, &backups, [&reading] { return reading.load(); },
                       [&] { return std::string(c.cause); }};
      EXPECT_EQ(command.run(options, streams, setup), ExitInterrupted) << screen.str();
      const std::string text = screen.str();
      const std::string reading2 = "Reading 2 radios...\n";
      ASSERT_NE(text.find(reading2), std::string::npos) << text;
      EXPECT_EQ(text.find(reading2 + "\n") != std::string::npos, c.newLine) << text;
      if (!c.terminal) continue;
      // On a terminal the bars are drawn again once the reads have stopped,
      // over the row of the echoed "^C", and end their line.
      const std::size_t last = text.rfind("\r\033[J");
      ASSERT_NE(last, std::string::npos) << text;
      EXPECT_NE(text.find("2 B stopped ", last), std::string::npos) << text;
      EXPECT_EQ(text.find("\n\n", last), std::string::npos) << text;
      EXPECT_EQ(text.back(), '\n') << text;
    }
  }
}

// The last bars drawn, from the last "1 A" bar on.
std::vector<std::string> LastBars(const std::string& text) {
  std::vector<std::string> bars;
  const std::size_t last = text.rfind("\r\033[K1 A ");
  if (last == std::string::npos) return bars;
  for (auto at = text.find("\r\033[K", last); at != std::string::npos;
       at = text.find("\r\033[K", at + 1)) {
    bars.push_back(text.substr(at + 4, text.find_first_of("\r\n\033", at + 4) - at - 4));
  }
  return bars;
}

// Radios read at once show a bar each on a terminal, fitted to its width
// (again after a resize), a port that fails told at once, each bar ending
// where its read ended; without a terminal nothing is added before the
// verdicts, which scripts read.
TEST_F(ProgramVerifyTest, RadiosReadAtOnceShowABarEachOnATerminal) {
  struct Case {
    int columns;    // 0: no terminal
    int resizedTo;  // 0: not resized
  };
  const std::vector<std::string> lastBars = {
      "1 A read      [##########] 840 of 840 bytes",
      "2 B failed    [#####.....] 420 of 840 bytes",
      "3 C no answer [..........] 0 of 840 bytes",
  };
  const std::string cutShort =
      "rk570: 2 B: failed: the read was cut short after 420 of 840 bytes\n";
  for (const ReadingCommand& command : ReadingCommands) {
    for (const Case& c : {Case{80, 0}, Case{80, 30}, Case{0, 0}}) {
      SCOPED_TRACE(std::string(command.name) + " " + std::to_string(c.columns) + " to " +
                   std::to_string(c.resizedTo));
      const std::vector<std::string> ports = FreshPorts(
          {Radio::Keeps, Radio::CutShort, Radio::Silent},
          command.run == RunProgramCommand ? std::chrono::seconds(120) : std::chrono::seconds(5));
      const RadioOptions options = ReadingOptions(command, ports);
      OnATerminal(c.columns, c.resizedTo);
      out.str("");
      err.str("");
      Run(command.run, options, "\n\n\n\n\n");
      const std::string text = err.str();
      const std::string reading = text.substr(text.find("Reading 3 radios...\n"));
      ASSERT_FALSE(reading.empty()) << text;
      if (c.columns == 0) {
        EXPECT_EQ(reading.find_first_of("[\033"), std::string::npos) << text;
        EXPECT_EQ(text.find(cutShort), std::string::npos) << text;
        continue;
      }
      // Every port's device once, the failure once, before the last bars.
      for (const std::string& port : ports) {
        EXPECT_EQ(Count(reading, "\n" + port.substr(0, 1) + ": "), 0u);
      }
      EXPECT_NE(reading.find("1 A: A\n2 B: B\n3 C: C\n"), std::string::npos) << text;
      EXPECT_EQ(Count(reading, cutShort), 1u) << text;
      EXPECT_LT(reading.find(cutShort), reading.rfind("\r\033[K1 A ")) << text;
      std::vector<std::string> expected = lastBars;
      const std::size_t width = static_cast<std::size_t>(c.resizedTo != 0 ? c.resizedTo : 80);
      for (std::string& bar : expected) bar.resize(std::min(bar.size(), width - 1));
      EXPECT_EQ(LastBars(reading), expected) << text;
      EXPECT_EQ(reading.back(), '\n') << text;
    }
  }
}

// read and verify with --skip-bad-ports go on with the ports that can be
// used, as program does; each port left out has its line, and the run
// exits 1 since not every radio was read.
TEST_F(ProgramVerifyTest, ReadAndVerifySkipBadPortsWhenAsked) {
  using R = data::JobResult;
  struct Case {
    bool verify;
    bool skip;
    int status;
    std::string results;
    std::vector<R> jobResults;
  };
  const std::string notUsed = "2 B: not used: No such file or directory\n";
  const Case cases[] = {
      {true,
       true,
       1,
       "1 A: holds PLAN.DAT\n" + notUsed + "3 C: holds PLAN.DAT\n",
       {R::Holds, R::Holds}},
      {false,
       true,
       1,
       "1 A: read into " + temp / "R-1 A.DAT" + "\n" + notUsed + "3 C: read into " +
           temp / "R-3 C.DAT" + "\n",
       {R::Read, R::Read}},
      {true, false, 2, "", {}},
      {false, false, 1, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.verify ? "verify" : "read") + (c.skip ? " --skip-bad-ports" : ""));
    std::vector<std::string> ports =
        FreshPorts({Radio::Keeps, Radio::Keeps, Radio::Keeps}, std::chrono::seconds(5));
    opener.refusals["B"] = "No such file or directory";
    out.str("");
    err.str("");
    jobs.entries.clear();
    RadioOptions options = Options(ports);
    if (!c.verify) options = {"", ports, data::P3, temp / "R-{port}.DAT"};
    options.skipBadPorts = c.skip;
    EXPECT_EQ(Run(c.verify ? RunVerifyCommand : RunReadCommand, options, "\n\n"), c.status)
        << err.str();
    EXPECT_EQ(out.str(), c.results);
    EXPECT_EQ(Results(), c.jobResults);
    EXPECT_NE(
        err.str().find(c.skip ? "rk570: 1 of 3 ports cannot be used; going on with the other 2\n"
                              : "rk570: 1 of 3 ports cannot be used; nothing was read (see "
                                "--skip-bad-ports)\n"),
        std::string::npos)
        << err.str();
    EXPECT_EQ(opener.lines.at("A")->sent.empty(), !c.skip);
    EXPECT_EQ(temp.Exists("R-1 A.DAT"), !c.verify && c.skip);
    std::filesystem::remove(temp / "R-1 A.DAT");
    std::filesystem::remove(temp / "R-3 C.DAT");
  }
  opener.refusals.clear();
}

// The clock of a run in which the radio on `answering` answers and the one
// on `silent` does not. The silent radio's reader is held back until the
// answering radio's reader has taken the time after its last byte, so that
// the silent wait cannot move the shared clock while the answer is read.
class AnswerFirstClock : public pc::Clock {
 public:
  AnswerFirstClock(pc::Clock& clock, FakeSerialLine& answering, FakeSerialLine& silent)
      : clock_(clock), answering_(answering) {
    answering.beforeRead = [this] { reader_ = std::this_thread::get_id(); };
    silent.beforeRead = [this] {
      // Bounded once for the run, so that a read that never takes the time
      // cannot hang the test.
      for (int i = 0; i < 5000 && !released_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      released_ = true;
    };
  }
  pc::TimePoint Now() override {
    const pc::TimePoint now = clock_.Now();
    if (!released_ && reader_.load() == std::this_thread::get_id() && answering_.input.empty()) {
      released_ = true;
    }
    return now;
  }
  void SleepUntil(pc::TimePoint deadline) override { clock_.SleepUntil(deadline); }

 private:
  pc::Clock& clock_;
  FakeSerialLine& answering_;
  std::atomic<std::thread::id> reader_{};
  std::atomic<bool> released_{false};
};

TEST_F(ProgramVerifyTest, EachRadioReadAtOnceHasTheSecondsOfItsOwnRead) {
  enum class Command { Verify, Read };
  struct Case {
    Command command;
    pc::Duration answerAt;  // from the start of the run
    int status;
  };
  const Case cases[] = {
      {Command::Verify, std::chrono::seconds(5), 2},
      {Command::Read, std::chrono::seconds(5), 1},
  };
  // The silent radio is "no answer" once its header wait is over.
  const double headerWait =
      std::chrono::duration<double>(transfer::HeaderTickLimit * pc::TickLength).count();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    const std::vector<std::string> ports = FreshPorts({Radio::Keeps, Radio::Silent}, c.answerAt);
    AnswerFirstClock runClock(clock, *opener.lines.at("A"), *opener.lines.at("B"));
    jobs.entries.clear();
    err.str("");
    std::istringstream in("\n\n\n\n");
    Streams streams{in, out, err};
    RadioSetup setup{opener, runClock, &backups};
    setup.jobs = &jobs;
    int status = 0;
    switch (c.command) {
      case Command::Verify:
        status = RunVerifyCommand(Options(ports), streams, setup);
        break;
      case Command::Read:
        status = RunReadCommand({"", ports, data::P3, temp / "S-{port}.DAT"}, streams, setup);
        break;
    }
    EXPECT_EQ(status, c.status) << err.str();
    ASSERT_EQ(jobs.entries.size(), 2u);
    const data::JobEntry& answered = jobs.entries[0];
    const data::JobEntry& silent = jobs.entries[1];
    EXPECT_EQ(silent.Result, data::JobResult::NoAnswer);
    const double answeredAt = std::chrono::duration<double>(c.answerAt).count();
    // The answering radio's line ends with its answer, not with the wait
    // for its silent neighbour; the silent one's holds the whole wait.
    EXPECT_NEAR(answered.Seconds, answeredAt, 0.05);
    EXPECT_GE(silent.Seconds, headerWait);
  }
}

// --- read and verify ---

class ReadCommandTest : public RadioCommandTest {
 protected:
  ReadCommandTest() : line(opener.Add("A", readClock)) {
    data::ProgrammingData radio = TestData();
    radio.Channel(3).RxFrequency = 452.5;
    radio.Channel(3).TxFrequency = 452.5;
    radioImage = transfer::BuildRadioImage(
        radio, transfer::SearchReferenceFrequency(radio).referenceFrequency);
    simulator::RadioSimulator simulator(radioImage, nullptr);
    reply = simulator.ReadReply({});
    std::int16_t channel = 1;
    data::ProgramState fresh;
    data::ResetProgrammingData(fresh);
    expected = fresh.Data;
    expected.Model = data::P3;  // the radio is a P3, and read as one
    transfer::DecodeRadioImage(radioImage, expected, channel);
  }
  // The radio sends once the box has been set up.
  void Deliver(const std::vector<std::uint8_t>& bytes) {
    line.Deliver(bytes, readClock.Now() + std::chrono::seconds(5));
  }
  int RunRead(RadioOptions options, const std::string& input = "\n\n",
              int (*command)(const RadioOptions&, Streams&, RadioSetup&) = RunReadCommand) {
    std::istringstream in(input);
    Streams streams{in, out, err};
    streams.errIsTerminal = errColumns > 0;
    if (errColumns > 0) streams.errColumns = errColumns;
    RadioSetup setup{opener, readClock, &backups, [this] { return readClock.Now() >= stopAt; }};
    setup.answerYes = yes;
    setup.jobs = &jobs;
    return command(options, streams, setup);
  }

  pc::ManualClock readClock;
  pc::TimePoint stopAt = pc::TimePoint::max();  // Ctrl-C from then on
  FakeSerialLine& line;
  transfer::RadioImage radioImage{};
  std::vector<std::uint8_t> reply;
  data::ProgrammingData expected;
};

TEST_F(ReadCommandTest, ReadWritesTheDataFileAndKeepsABackup) {
  Deliver(reply);
  RadioOptions options{"", {"A"}, data::P3, temp / "OUT.DAT"};
  ASSERT_EQ(RunRead(options), 0) << err.str();
  EXPECT_EQ(temp.ReadFile("OUT.DAT"), files::DataFileText(expected));
  EXPECT_TRUE(out.str().empty());
  ASSERT_EQ(backups.saved.size(), 1u);
  EXPECT_EQ(backups.saved[0].first, data::BackupKind::Read);
  EXPECT_EQ(backups.saved[0].second, expected);
  // Only the box's lines go out, as in the full-screen read.
  EXPECT_EQ(line.sent.size(), BoxBytes);
  for (const char* text : {"***** Deactivate the Q7700 programmer *****",
                           "1. Press and hold Key Lock and Lamp switch"}) {
    EXPECT_NE(err.str().find(text), std::string::npos) << text;
  }
}

TEST_F(ReadCommandTest, ReadWithoutOutputWritesStandardOutput) {
  expected.Model = data::P3;
  data::ProgrammingData p3 = expected;
  std::int16_t channel = 1;
  transfer::DecodeRadioImage(radioImage, p3, channel);
  for (const char* output : {"", "-"}) {  // no -o, and -o -
    SCOPED_TRACE(output);
    line.input.clear();
    Deliver(reply);
    out.str("");
    ASSERT_EQ(RunRead({"", {"A"}, data::P3, output}), 0) << err.str();
    EXPECT_EQ(out.str(), files::DataFileText(p3));
    EXPECT_FALSE(temp.Exists("-"));
  }
}

// On a terminal the bar is redrawn in place after a carriage return: it
// must not wrap either.
TEST_F(ReadCommandTest, TheProgressBarOfAReadFitsTheTerminal) {
  for (const int columns : {80, 40}) {
    SCOPED_TRACE(columns);
    line.input.clear();
    Deliver(reply);
    err.str("");
    errColumns = columns;
    ASSERT_EQ(RunRead({"", {"A"}, data::P3, temp / "OUT.DAT"}), 0) << err.str();
    const std::string text = err.str();
    const std::size_t first = text.find("\r[");
    ASSERT_NE(first, std::string::npos) << text;
    std::size_t bars = 0;
    for (auto at = first; at != std::string::npos; at = text.find('\r', at + 1)) {
      const std::string bar = text.substr(at + 1, text.find_first_of("\r\n", at + 1) - at - 1);
      EXPECT_LT(bar.size(), static_cast<std::size_t>(columns)) << bar;
      ++bars;
    }
    EXPECT_EQ(bars, 24u) << text;  // one a block
    if (columns == 80) {
      EXPECT_NE(text.find("\r[" + std::string(40, '#') + "] 840 of 840 bytes\n"), std::string::npos)
          << text;
    }
  }
}

// A read that ends within a block ends its bar at the last byte that came,
// not at the block before.
TEST_F(ReadCommandTest, TheBarOfAReadCutShortEndsAtItsLastByte) {
  struct Case {
    int bytes;  // sent by the radio, of the 840
    std::string lastBar;
  };
  const Case cases[] = {
      {100, "[####....................................] 100 of 840 bytes"},
      {20, "[........................................] 20 of 840 bytes"},
      {840, "[########################################] 840 of 840 bytes"},
  };
  errColumns = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    line.input.clear();
    Deliver(std::vector<std::uint8_t>(reply.begin(), reply.begin() + c.bytes));
    err.str("");
    RunRead({"", {"A"}, data::P3, temp / "OUT.DAT"});
    const std::string text = err.str();
    const std::size_t last = text.rfind('\r');
    ASSERT_NE(last, std::string::npos) << text;
    EXPECT_EQ(text.substr(last + 1, text.find('\n', last) - last - 1), c.lastBar) << text;
  }
}

TEST_F(ReadCommandTest, AFailedReadWritesNothing) {
  const auto cut = simulator::RadioSimulator(radioImage, nullptr).ReadReply({false, 100});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool failReads;
    std::string message;
  };
  const Case cases[] = {
      {"no answer", {}, false, "rk570: the radio did not answer\n"},
      {"cut short", cut, false, "rk570: the read was cut short after 100 of 840 bytes\n"},
      {"port gone", {}, true, "rk570: A: Input/output error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line.input.clear();
    Deliver(c.bytes);
    line.failReadsWhenEmpty = c.failReads;
    err.str("");
    EXPECT_EQ(RunRead({"", {"A"}, data::P1P2, temp / "OUT.DAT"}), 1);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(temp / "OUT.DAT"));
    EXPECT_TRUE(backups.saved.empty());
  }
}

// Ctrl-C ends a read or a verify wherever it waits: at a prompt, for the
// radio's first block (27.5 s at most otherwise), or for the rest of its
// data; it exits 130 and writes and keeps nothing.
TEST_F(ReadCommandTest, CtrlCEndsEveryWaitOfAReadOrVerify) {
  using std::chrono::seconds;
  const auto cut = simulator::RadioSimulator(radioImage, nullptr).ReadReply({false, 100});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;  // sent by the radio 5 s into the run
    pc::TimePoint stopAt;
    std::string said;
    std::size_t sent;  // to the box
  };
  const Case cases[] = {
      {"before the first prompt", reply, pc::TimePoint{},
       "rk570: stopped by Ctrl-C; nothing was read\n", 0},
      {"waiting for the radio",
       {},
       pc::TimePoint{seconds(3)},
       "rk570: stopped by Ctrl-C; nothing was read\n",
       BoxBytes},
      {"during the data", cut, pc::TimePoint{seconds(8)},
       "rk570: stopped by Ctrl-C; the read was cut short after 100 of 840 bytes\n", BoxBytes},
  };
  for (auto command : {RunReadCommand, RunVerifyCommand}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      readClock = pc::ManualClock();
      line.input.clear();
      line.sent.clear();
      Deliver(c.bytes);
      stopAt = c.stopAt;
      err.str("");
      out.str("");
      RadioOptions options = Options({"A"});
      options.model = data::P1P2;  // read needs one; verify takes it over the file's
      options.output = temp / "OUT.DAT";
      EXPECT_EQ(RunRead(options, "\n\n", command), ExitInterrupted);
      EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
      EXPECT_EQ(line.sent.size(), c.sent);
      // The wait ended soon after the stop, not at its time-out.
      EXPECT_LE(readClock.Now(), std::max(c.stopAt, pc::TimePoint{seconds(2)}) + seconds(1));
      EXPECT_FALSE(std::filesystem::exists(temp / "OUT.DAT"));
      EXPECT_TRUE(out.str().empty()) << out.str();
      EXPECT_TRUE(backups.saved.empty());
    }
  }
}

// --yes: the instructions are printed and taken as done; no line is read.
TEST_F(ReadCommandTest, YesTakesEveryInstructionOfAReadAsDone) {
  Deliver(reply);
  yes = true;
  ASSERT_EQ(RunRead({"", {"A"}, data::P3, temp / "OUT.DAT"}, ""), 0) << err.str();
  EXPECT_EQ(temp.ReadFile("OUT.DAT"), files::DataFileText(expected));
  EXPECT_EQ(Count(err.str(), "[--yes: taken as done]\n"), 2u) << err.str();
  EXPECT_EQ(err.str().find("[Enter"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("1. Press and hold Key Lock and Lamp switch"), std::string::npos);
}

TEST_F(ReadCommandTest, VerifyComparesTheImagesByteForByte) {
  std::istringstream in("\n\n\n\n");
  Streams streams{in, out, err};
  RadioSetup setup{opener, readClock, &backups};
  // The file differs from the radio in channel 3 only.
  Deliver(reply);
  EXPECT_EQ(RunVerifyCommand(Options({"A"}), streams, setup), 1) << err.str();
  const transfer::RadioImage fileImage = transfer::BuildRadioImage(
      TestData(), transfer::SearchReferenceFrequency(TestData()).referenceFrequency);
  int differing = 0;
  for (std::size_t i = 0; i < fileImage.size(); ++i) {
    if (fileImage[i] == radioImage[i]) continue;
    ++differing;
    char expectedLine[64];
    std::snprintf(expectedLine, sizeof expectedLine,
                  "0x%03zX: %02X in the file, %02X in the radio\n", 0x100 + i, fileImage[i],
                  radioImage[i]);
    EXPECT_NE(out.str().find(expectedLine), std::string::npos) << expectedLine;
  }
  ASSERT_GT(differing, 0);
  // And in words: channel 3 is empty in the file.
  EXPECT_NE(out.str().find("\nchannel 3: RX"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("452.5"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(std::to_string(differing) + " of 384 bytes differ"), std::string::npos);

  // The data read from the radio (a P3, as the file says) matches it.
  data::ProgrammingData read = expected;
  read.Model = data::P3;
  std::int16_t channel = 1;
  transfer::DecodeRadioImage(radioImage, read, channel);
  temp.WriteFile("RADIO.DAT", files::DataFileText(read));
  out.str("");
  line.input.clear();
  Deliver(reply);
  RadioOptions same{temp / "RADIO.DAT", {"A"}, std::nullopt, ""};
  EXPECT_EQ(RunVerifyCommand(same, streams, setup), 0) << err.str() << out.str();
  EXPECT_NE(out.str().find("The radio holds"), std::string::npos);
}

// A P3 radio read as a P1/P2 comes back 23.15 MHz low, below the band: the
// read says so and fails, and still keeps and writes what it read; verify
// with the wrong model says so too.
TEST_F(ReadCommandTest, ARadioReadForTheWrongModelIsKeptAndFails) {
  data::ProgrammingData p3Radio;
  p3Radio.Model = data::P3;
  p3Radio.Channel(1).RxFrequency = 403.0125;
  p3Radio.Channel(1).TxFrequency = 403.0125;
  const transfer::RadioImage image = transfer::BuildRadioImage(p3Radio, 12.5);
  const auto p3Reply = simulator::RadioSimulator(image, nullptr).ReadReply({});
  const std::string outside =
      "rk570: A: channel 1: RX 379.8625 MHz is outside the UHF band [402-512] as model P1/P2; "
      "is the radio a P3? (--model P3)\n";
  struct Case {
    std::int16_t model;
    int status;
  };
  for (const Case& c : {Case{data::P1P2, 1}, Case{data::P3, 0}}) {
    SCOPED_TRACE(c.model);
    line.input.clear();
    Deliver(p3Reply);
    err.str("");
    backups.saved.clear();
    EXPECT_EQ(RunRead({"", {"A"}, c.model, temp / "OUT.DAT"}), c.status) << err.str();
    const data::ProgrammingData read = DataOfImage(image, c.model);
    EXPECT_EQ(temp.ReadFile("OUT.DAT"), files::DataFileText(read));
    ASSERT_EQ(backups.saved.size(), 1u);
    EXPECT_EQ(backups.saved[0].second, read);
    EXPECT_EQ(err.str().find(outside) != std::string::npos, c.status != 0) << err.str();
  }

  temp.WriteFile("P3.DAT", files::DataFileText(p3Radio));
  for (const Case& c : {Case{data::P1P2, 1}, Case{data::P3, 0}}) {
    SCOPED_TRACE(c.model);
    line.input.clear();
    Deliver(p3Reply);
    err.str("");
    out.str("");
    std::istringstream in("\n\n");
    Streams streams{in, out, err};
    RadioSetup setup{opener, readClock, nullptr};
    EXPECT_EQ(RunVerifyCommand({temp / "P3.DAT", {"A"}, c.model, ""}, streams, setup), c.status)
        << err.str() << out.str();
    EXPECT_EQ(err.str().find(outside) != std::string::npos, c.status != 0) << err.str();
  }
}

// A P1/P2 radio read as a P3 stays in the UHF band, but its data file would
// not program the radio's own image (the simplex flag is lost): the read
// says where and which model gives the image back, and still keeps and
// writes what it read. Each radio read as its own model is clean.
TEST_F(ReadCommandTest, ARadioWhoseFileWouldNotGiveItsImageBackIsKeptAndFails) {
  data::ProgrammingData p1p2Radio;
  p1p2Radio.Model = data::P1P2;
  p1p2Radio.Channel(1).RxFrequency = 420.0;
  p1p2Radio.Channel(1).TxFrequency = 420.0;
  p1p2Radio.Channel(2).RxFrequency = 430.0;
  p1p2Radio.Channel(2).TxFrequency = 435.0;
  data::ProgrammingData p3Radio = p1p2Radio;
  p3Radio.Model = data::P3;
  struct Case {
    const char* what;
    const data::ProgrammingData& radio;
    std::int16_t model;
    std::string message;  // "" when the read is clean
  };
  const Case cases[] = {
      {"P1/P2 read as P3", p1p2Radio, data::P3,
       "rk570: A: 0x103: 06 in the file, 46 in the radio: the data read as model P3 would not "
       "program the radio's own image; is the radio a P1/P2? (--model P1P2)\n"},
      {"P1/P2 read as P1/P2", p1p2Radio, data::P1P2, ""},
      {"P3 read as P3", p3Radio, data::P3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const transfer::RadioImage image = transfer::BuildRadioImage(c.radio, 12.5);
    line.input.clear();
    Deliver(simulator::RadioSimulator(image, nullptr).ReadReply({}));
    err.str("");
    backups.saved.clear();
    jobs.entries.clear();
    EXPECT_EQ(RunRead({"", {"A"}, c.model, temp / "OUT.DAT"}), c.message.empty() ? 0 : 1);
    const data::ProgrammingData read = DataOfImage(image, c.model);
    EXPECT_EQ(temp.ReadFile("OUT.DAT"), files::DataFileText(read));
    ASSERT_EQ(backups.saved.size(), 1u);
    EXPECT_EQ(backups.saved[0].second, read);
    ASSERT_EQ(jobs.entries.size(), 1u);
    EXPECT_EQ(jobs.entries[0].Result, data::JobResult::Read);
    EXPECT_EQ(err.str().find("rk570: A:") != std::string::npos, !c.message.empty()) << err.str();
    if (!c.message.empty()) {
      EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
  }
}

TEST_F(ReadCommandTest, EveryReadAndVerifyLeavesAJobLine) {
  const auto cut = simulator::RadioSimulator(radioImage, nullptr).ReadReply({false, 100});
  temp.WriteFile("RADIO.DAT", files::DataFileText(DataOfImage(radioImage, data::P3)));
  struct Case {
    const char* what;
    bool verify;
    std::string file;  // verify's data file
    std::vector<std::uint8_t> bytes;
    std::string input;
    std::optional<data::JobResult> result;  // none: no line
  };
  const Case cases[] = {
      {"read", false, "", reply, "\n\n", data::JobResult::Read},
      {"read, no answer", false, "", {}, "\n\n", data::JobResult::NoAnswer},
      {"read, cut short", false, "", cut, "\n\n", data::JobResult::Failed},
      {"read, stopped", false, "", reply, "\n", data::JobResult::Stopped},
      {"read, stopped at once", false, "", reply, "", std::nullopt},
      {"verify, holds", true, "RADIO.DAT", reply, "\n\n", data::JobResult::Holds},
      {"verify, differs", true, "PLAN.DAT", reply, "\n\n", data::JobResult::Differs},
      {"verify, no answer", true, "PLAN.DAT", {}, "\n\n", data::JobResult::NoAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line.input.clear();
    Deliver(c.bytes);
    backups.saved.clear();
    jobs.entries.clear();
    const pc::TimePoint start = readClock.Now();
    if (c.verify) {
      RunRead({temp / c.file, {"A"}, std::nullopt, ""}, c.input, RunVerifyCommand);
    } else {
      RunRead({"", {"A"}, data::P3, temp / "OUT.DAT"}, c.input);
    }
    ASSERT_EQ(jobs.entries.size(), c.result ? 1u : 0u);
    if (!c.result) continue;
    const data::JobEntry& entry = jobs.entries[0];
    EXPECT_EQ(entry.Command, c.verify ? data::JobCommand::Verify : data::JobCommand::Read);
    EXPECT_EQ(entry.Port, "A");
    // A read names the file only once it has written it; verify its data file.
    const std::string file = c.verify                            ? temp / c.file
                             : c.result == data::JobResult::Read ? temp / "OUT.DAT"
                                                                 : "";
    EXPECT_EQ(entry.File, file);
    EXPECT_EQ(entry.Result, c.result);
    const bool heard = c.result == data::JobResult::Read || c.result == data::JobResult::Holds ||
                       c.result == data::JobResult::Differs;
    EXPECT_EQ(entry.Image, heard ? std::vector<std::uint8_t>(radioImage.begin(), radioImage.end())
                                 : std::vector<std::uint8_t>());
    EXPECT_EQ(entry.Backup, heard ? "backups/COPY1.DAT" : "");
    EXPECT_DOUBLE_EQ(entry.Seconds, std::chrono::duration<double>(readClock.Now() - start).count());
  }
}

}  // namespace
}  // namespace rk570::batch
