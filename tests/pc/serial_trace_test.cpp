// The trace of a serial line: settings, bytes each way, times from the
// first event, and the device named when several ports share the trace.
#include "pc/serial_trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

#include "support/manual_clock.h"
#include "support/serial_port_fake.h"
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
  std::string error;
  {
    auto trace = SerialTrace::Open(temp / "trace.txt", clock, error);
    EXPECT_TRUE(trace) << error;
    trace->NameDevices(nameDevices);
    TracingSerialOpener opener(inner, *trace);
    auto port = opener.Open("/dev/ttyUSB0", error);
    port->Configure({4800, 8, Parity::None, 1});
    clock.Advance(std::chrono::microseconds(1250));
    port->WriteByte(0x58);
    port->Configure({9600, 8, Parity::Even, 2});
    clock.Advance(std::chrono::milliseconds(1500));
    std::uint8_t byte = 0;
    port->ReadByte(byte, clock, clock.Now() + std::chrono::seconds(1));
    port->ReadByte(byte, clock, clock.Now() + std::chrono::seconds(1));
    // Nothing more comes: a time-out is no byte.
    EXPECT_EQ(port->ReadByte(byte, clock, clock.Now() + std::chrono::seconds(1)),
              SerialResult::TimedOut);
    EXPECT_TRUE(trace->Good());
  }
  return temp.ReadFile("trace.txt");
}

TEST(SerialTraceTest, EveryByteAndSettingWithItsTime) {
  EXPECT_EQ(Traced(false),
            "0.000 SET 4800 8N1\n"
            "1.250 TX 58\n"
            "1.250 SET 9600 8E2\n"
            "1501.250 RX 11\n"
            "1501.250 RX A5\n");
  EXPECT_EQ(Traced(true, "earlier\n"),
            "earlier\n"
            "0.000 SET 4800 8N1 /dev/ttyUSB0\n"
            "1.250 TX 58 /dev/ttyUSB0\n"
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
    std::string error;
    const auto trace = SerialTrace::Open(temp / c.name, clock, error);
    EXPECT_EQ(trace == nullptr, *c.error != '\0') << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(temp.ReadFile("OTHER.TXT"), "old") << c.what;
    if (trace == nullptr) {
      EXPECT_EQ(temp.Entries(), before) << c.what << ": nothing is created";
    }
  }
}

}  // namespace
}  // namespace rk570::pc
