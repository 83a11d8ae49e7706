// The trace of a serial line: settings, bytes each way, times from the
// first event, and the device named when several ports share the trace.
#include "pc/serial_trace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "support/forked_child.h"
#include "support/manual_clock.h"
#include "support/serial_port_fake.h"
#include "support/stalled_fifo.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

std::string Traced(bool nameDevices, const std::string& existing = "") {
  rk570::testing::TempDirectory temp;
  if (!existing.empty()) temp.WriteFile("trace.txt", existing);
  ManualClock clock;
  clock.Advance(std::chrono::seconds(7));  // the trace counts from its first event
  FakeSerialLine line(clock);
  line.Deliver({0x11, 0xA5});
  FakeSerialOpener inner(line);
  {
    auto opened = SerialTrace::Open(temp / "trace.txt", clock);
    EXPECT_TRUE(opened) << opened.error().Reason;
    auto& trace = *opened;
    trace->NameDevices(nameDevices);
    TracingSerialOpener opener(inner, *trace);
    auto port = std::move(*opener.Open("/dev/ttyUSB0"));
    port->Configure({4800, 8, Parity::None, 1});
    clock.Advance(std::chrono::microseconds(1250));
    port->WriteByte(0x58);
    const std::uint8_t group[] = {0x01, 0xFE};
    port->WriteBytes(group, 2);
    port->Configure({9600, 8, Parity::Even, 2});
    clock.Advance(std::chrono::milliseconds(1500));
    port->ReadByte(clock, clock.Now() + std::chrono::seconds(1));
    port->ReadByte(clock, clock.Now() + std::chrono::seconds(1));
    // Nothing more comes: a time-out is no byte.
    const Result<std::uint8_t> none = port->ReadByte(clock, clock.Now() + std::chrono::seconds(1));
    EXPECT_TRUE(!none && none.error().Kind == FailureKind::TimedOut);
    trace->Finish();
    EXPECT_EQ(trace->Trouble(), "");
  }
  return temp.ReadFile("trace.txt");
}

TEST(SerialTraceTest, EveryByteAndSettingWithItsTime) {
  EXPECT_EQ(Traced(false),
            "0.000 SET 4800 8N1\n"
            "1.250 TX 58\n"
            "1.250 TX 01\n"
            "1.250 TX FE\n"
            "1.250 SET 9600 8E2\n"
            "1501.250 RX 11\n"
            "1501.250 RX A5\n");
  EXPECT_EQ(Traced(true, "earlier\n"),
            "earlier\n"
            "0.000 SET 4800 8N1 /dev/ttyUSB0\n"
            "1.250 TX 58 /dev/ttyUSB0\n"
            "1.250 TX 01 /dev/ttyUSB0\n"
            "1.250 TX FE /dev/ttyUSB0\n"
            "1.250 SET 9600 8E2 /dev/ttyUSB0\n"
            "1501.250 RX 11 /dev/ttyUSB0\n"
            "1501.250 RX A5 /dev/ttyUSB0\n");
}

// A trace is opened only as a file of its own name: never through a symbolic
// link (the file it points at is left as it was, and none is created).
TEST(SerialTraceTest, ATraceThatCannotBeOpenedSaysWhy) {
  const struct {
    const char* what;
    const char* name;      // in a fresh directory holding OTHER.TXT ("old") and SUB/
    const char* linkedTo;  // the name is a symbolic link to this; "" none
    const char* error;     // "" opened
  } cases[] = {
      {"a new file", "trace.txt", "", ""},
      {"a file that is there", "OTHER.TXT", "", ""},
      {"a link to a file", "trace.txt", "OTHER.TXT", "a symbolic link; name the file itself"},
      {"a dangling link", "trace.txt", "NEW.TXT", "a symbolic link; name the file itself"},
      {"a link to a directory", "trace.txt", "SUB", "a symbolic link; name the file itself"},
      {"in a missing directory", "NONE/trace.txt", "", "No such file or directory"},
      {"a directory", "SUB", "", "Is a directory"},
  };
  for (const auto& c : cases) {
    rk570::testing::TempDirectory temp;
    temp.WriteFile("OTHER.TXT", "old");
    ASSERT_EQ(::mkdir((temp / "SUB").c_str(), 0755), 0);
    if (*c.linkedTo != '\0') {
      ASSERT_EQ(::symlink(c.linkedTo, (temp / c.name).c_str()), 0);
    }
    const std::set<std::string> before = temp.Entries();
    ManualClock clock;
    const auto trace = SerialTrace::Open(temp / c.name, clock);
    EXPECT_EQ(!trace, *c.error != '\0') << c.what;
    EXPECT_EQ(trace ? "" : trace.error().Reason, c.error) << c.what;
    EXPECT_EQ(temp.ReadFile("OTHER.TXT"), "old") << c.what;
    if (!trace) {
      EXPECT_EQ(temp.Entries(), before) << c.what << ": nothing is created";
    }
  }
}

// Runs `body` in a child with an alarm clock, so that a trace that holds a
// write or an open ends the test instead of hanging it; `body` answers 0
// when all went well.
void ExpectSucceedsInChild(const std::function<int()>& body) {
  const int status = rk570::testing::WaitStatusOfChild([&] {
    ::signal(SIGPIPE, SIG_IGN);  // as the program does
    ::alarm(20);
    return body();
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Sends `count` bytes through a traced port, the clock a millisecond on for
// each, so that every line differs from the others.
void SendTraced(SerialTrace& trace, ManualClock& clock, int count) {
  FakeSerialLine line(clock);
  FakeSerialOpener inner(line);
  TracingSerialOpener opener(inner, trace);
  auto port = std::move(*opener.Open("/dev/ttyUSB0"));
  port->Configure({4800, 8, Parity::None, 1});
  for (int k = 0; k < count; ++k) {
    clock.Advance(std::chrono::milliseconds(1));
    port->WriteByte(static_cast<std::uint8_t>(k));
  }
}

std::string ExpectedLines(int count) {
  std::string text = "0.000 SET 4800 8N1\n";
  for (int k = 0; k < count; ++k) {
    char line[32];
    std::snprintf(line, sizeof line, "%d.000 TX %02X\n", k + 1, k & 0xFF);
    text += line;
  }
  return text;
}

TEST(SerialTraceTest, AFifoWithoutReaderIsRefusedAtOnce) {
  rk570::testing::TempDirectory temp;
  ASSERT_EQ(::mkfifo((temp / "trace.fifo").c_str(), 0600), 0);
  ExpectSucceedsInChild([&] {
    ManualClock clock;
    const auto trace = SerialTrace::Open(temp / "trace.fifo", clock);
    if (trace) return 3;
    return trace.error().Reason == "nothing reads from the FIFO" ? 0 : 4;
  });
}

// A trace whose file takes nothing (a FIFO whose reader has stopped, a reader
// that goes away): every byte still goes out at once, and every line is
// counted as left out, with the reason when a write failed.
TEST(SerialTraceTest, ATraceThatTakesNothingNeverHoldsAByte) {
  // Two ports' worth of 1000 bytes each (a settings line and 1000 bytes),
  // and the settings line of a port opened after the end.
  const struct {
    bool readerGoes;
    const char* trouble;
  } cases[] = {
      {false, "2003 lines left out"},
      {true, "2003 lines left out (Broken pipe)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trouble);
    rk570::testing::TempDirectory temp;
    ExpectSucceedsInChild([&] {
      // In the child: the reader's going away closes the FIFO's only reader.
      rk570::testing::StalledFifo fifo(temp / "trace.fifo");
      if (!fifo.ok()) return 2;
      ManualClock clock;
      auto opened = SerialTrace::Open(temp / "trace.fifo", clock, 4096);
      if (!opened) return 3;
      auto& trace = *opened;
      SendTraced(*trace, clock, 1000);
      if (c.readerGoes) fifo.CloseReader();
      SendTraced(*trace, clock, 1000);
      trace->Finish(std::chrono::milliseconds(100));
      SendTraced(*trace, clock, 0);
      const std::string trouble = trace->Trouble();
      if (trouble == c.trouble) return 0;
      std::fprintf(stderr, "the trace says \"%s\"\n", trouble.c_str());
      return 4;
    });
  }
}

// Lines that come while the file takes nothing wait, as far as the room
// allows; those beyond are left out and counted, and once the reader goes
// on, the lines it gets are whole and in their order.
TEST(SerialTraceTest, AFullTraceLeavesLinesOutAndCountsThem) {
  rk570::testing::TempDirectory temp;
  rk570::testing::StalledFifo fifo(temp / "trace.fifo");
  ASSERT_TRUE(fifo.ok());
  ExpectSucceedsInChild([&] {
    ManualClock clock;
    auto opened = SerialTrace::Open(temp / "trace.fifo", clock, 1024);
    if (!opened) return 3;
    auto& trace = *opened;
    constexpr int Bytes = 500;
    SendTraced(*trace, clock, Bytes);
    std::string got = fifo.ReadAvailable();  // the filler: the writer goes on
    trace->Finish();
    got += fifo.ReadAvailable();
    const std::size_t start = got.find_first_not_of('f');
    if (start == std::string::npos) return 4;
    // Each line that came through is one of the lines sent, whole, after
    // those before it.
    std::istringstream all(ExpectedLines(Bytes));
    std::istringstream text(got.substr(start));
    int lines = 0;
    std::string sent;
    for (std::string line; std::getline(text, line); ++lines) {
      while (std::getline(all, sent) && sent != line) {
      }
      if (sent != line) return 5;
    }
    if (got.back() != '\n') return 6;
    if (lines >= Bytes + 1 || lines < 1024 / 16) return 7;
    return trace->Trouble() == std::to_string(Bytes + 1 - lines) + " lines left out" ? 0 : 8;
  });
}

}  // namespace
}  // namespace rk570::pc
