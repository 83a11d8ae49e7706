// Port detection: what counts as a serial port, and why one was not found.
#include "pc/port_detection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/pseudo_terminal.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

using rk570::testing::PseudoTerminal;

TEST(PortDetection, PresentWhenTheDeviceOpensAsATerminal) {
  PseudoTerminal first, second;
  rk570::testing::TempDirectory dir;
  const std::string missing = dir.PathOf("ttyUSB9");
  struct Case {
    std::string com1, com2;
    std::int16_t present;
  };
  const Case cases[] = {
      {first.device(), second.device(), 3},
      {first.device(), missing, 1},
      {missing, second.device(), 2},
      {missing, "/dev/null", 0},
  };
  for (const auto& c : cases) {
    const data::DetectedPorts found = DetectSerialPorts(c.com1, c.com2);
    EXPECT_EQ(found.First.Present, (c.present & 1) != 0) << c.com1 << " " << c.com2;
    EXPECT_EQ(found.Second.Present, (c.present & 2) != 0) << c.com1 << " " << c.com2;
    EXPECT_EQ(found.FirstPresent(), c.present == 0 ? 0 : c.present == 2 ? 2 : 1);
    EXPECT_EQ(found.First.Device, c.com1);
    EXPECT_EQ(found.Second.Device, c.com2);
    EXPECT_EQ(found.First.Problem.empty(), (c.present & 1) != 0);
    EXPECT_EQ(found.Second.Problem.empty(), (c.present & 2) != 0);
  }
  // The probe closes the device again: it can be probed any number of times.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(ProbeSerialDevice(first.device()).present);
}

TEST(PortDetection, TheReasonNamesTheDeviceAndWhatWentWrong) {
  rk570::testing::TempDirectory dir;
  dir.WriteFile("plain", "x");
  EXPECT_EQ(ProbeSerialDevice(dir.PathOf("none")).problem, dir.PathOf("none") + ": no such device");
  EXPECT_EQ(ProbeSerialDevice("/dev/null").problem, "/dev/null: not a serial device");
  EXPECT_EQ(ProbeSerialDevice(dir.PathOf("plain")).problem,
            dir.PathOf("plain") + ": not a serial device");
  EXPECT_EQ(ProbeSerialDevice("").problem, "no device given");
  EXPECT_FALSE(ProbeSerialDevice(dir.path()).present);
}

TEST(PortDetection, ADeviceTheUserMayNotOpenTellsHowToGetAccess) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens every device";
  PseudoTerminal pty;
  ASSERT_EQ(chmod(pty.device().c_str(), 0), 0);
  EXPECT_EQ(ProbeSerialDevice(pty.device()).problem,
            pty.device() + ": permission denied (serial ports need the dialout group)");
}

}  // namespace
}  // namespace rk570::pc
