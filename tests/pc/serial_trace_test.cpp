// The trace of a serial line: settings, bytes each way, times from the
// first event, and the device named when several ports share the trace.
#include "pc/serial_trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/manual_clock.h"
#include "support/serial_port_fake.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

// Plays one fixed session on a fake line and returns the whole trace file as text. A non-empty
// `existing` is put into the file first, to show whether the trace appends to it or replaces it.
std::string Traced(bool nameDevices, const std::string& existing = "") {
  rk570::testing::TempDirectory temp;
  if (!existing.empty()) temp.WriteFile("trace.txt", existing);
  ManualClock clock;
  clock.Advance(std::chrono::seconds(7));  // the trace counts from its first event
  FakeSerialLine line(clock);
  // Both bytes are queued before the port is opened; the first two reads take them and the third
  // finds nothing.
  line.Deliver({0x11, 0xA5});
  FakeSerialOpener inner(line);
  std::string error;
  {
    auto trace = SerialTrace::Open(temp / "trace.txt", clock, error);
    EXPECT_TRUE(trace) << error;
    trace->NameDevices(nameDevices);
    // The port from this opener works on the fake line of `inner` and notes its traffic in the
    // trace.
    TracingSerialOpener opener(inner, *trace);
    auto port = opener.Open("/dev/ttyUSB0", error);
    port->Configure({4800, 8, Parity::None, 1});
    // Times are written in milliseconds with three decimals, so 1250 microseconds shows as 1.250;
    // the 1500 ms added later bring it to 1501.250.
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
  // Read after the block, when the port and the trace are gone and nothing can still wait to be
  // written.
  return temp.ReadFile("trace.txt");
}

TEST(SerialTraceTest, EveryByteAndSettingWithItsTime) {
  EXPECT_EQ(Traced(false),
            "0.000 SET 4800 8N1\n"
            "1.250 TX 58\n"
            "1.250 SET 9600 8E2\n"
            "1501.250 RX 11\n"
            "1501.250 RX A5\n");
  // The old line stays in front, and the times start again at 0.000 for the new session.
  EXPECT_EQ(Traced(true, "earlier\n"),
            "earlier\n"
            "0.000 SET 4800 8N1 /dev/ttyUSB0\n"
            "1.250 TX 58 /dev/ttyUSB0\n"
            "1.250 SET 9600 8E2 /dev/ttyUSB0\n"
            "1501.250 RX 11 /dev/ttyUSB0\n"
            "1501.250 RX A5 /dev/ttyUSB0\n");
}

TEST(SerialTraceTest, ATraceThatCannotBeOpenedSaysWhy) {
  ManualClock clock;
  std::string error;
  // The folder is missing, so the file cannot be created either; Open gives back nothing and
  // leaves the system's own error text in `error`.
  EXPECT_FALSE(SerialTrace::Open("/nonexistent/dir/trace.txt", clock, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace rk570::pc
