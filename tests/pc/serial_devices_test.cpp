// What `rk570 ports` tells of a device: its kind from its name, its
// /dev/serial/by-id link, and whether it opens.
#include "pc/serial_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/permission_hint.h"
#include "support/pseudo_terminal.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

using rk570::testing::PseudoTerminal;
using rk570::testing::TempDirectory;

TEST(SerialDevicesTest, KindAndStatusOfEachSortOfDevice) {
  PseudoTerminal pty;
  TempDirectory dir;
  dir.WriteFile("ttyUSB0", "");  // a file, whatever its name says
  struct Case {
    std::string device, kind, status;
  };
  const Case cases[] = {
      {pty.device(), "pseudo-terminal", "ok"},
      {"/dev/ttyUSB97", "USB serial", "no such device"},
      {"/dev/ttyACM97", "USB serial", "no such device"},
      {"/dev/ttyAMA97", "built-in UART", "no such device"},
      // What is there and no terminal is no serial device of any kind.
      {"/dev/null", "", "not a serial device"},
      {dir / "ttyUSB0", "", "not a serial device"},
      {dir.path(), "", "not a serial device"},
      {dir / "NONE", "", "no such device"},
  };
  for (const Case& c : cases) {
    const SerialDeviceInfo info = DescribeSerialDevice(c.device, "/nonexistent");
    EXPECT_EQ(info.Path, c.device);
    EXPECT_EQ(info.Kind, c.kind) << c.device;
    EXPECT_EQ(info.Status, c.status) << c.device;
    EXPECT_EQ(info.ById, "");
  }
}

// The hint names the device's own group where that group may open it.
TEST(SerialDevicesTest, APermissionRefusalNamesTheGroupThatMayOpenTheDevice) {
  const struct {
    unsigned mode;
    const char* group;
    const char* status;
  } cases[] = {
      {S_IFCHR | 0660, "dialout", "permission denied (join the dialout group)"},
      {S_IFCHR | 0660, "uucp", "permission denied (join the uucp group)"},
      {S_IFCHR | 0664, "plugdev", "permission denied (join the plugdev group)"},
      {S_IFCHR | 0640, "dialout", "permission denied (only root can open it)"},
      {S_IFCHR | 0620, "tty", "permission denied (only root can open it)"},
      {S_IFCHR | 0600, "root", "permission denied (only root can open it)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PermissionDeniedText(c.mode, c.group), c.status) << std::oct << c.mode;
  }
}

TEST(SerialDevicesTest, ALinkInTheByIdFolderNamesTheDeviceAndExclusiveUseIsBusy) {
  PseudoTerminal pty;
  PseudoTerminal other;
  TempDirectory byId;
  const std::string link = byId / "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
  std::filesystem::create_symlink(other.device(), byId / "usb-Other-if00-port0");
  std::filesystem::create_symlink(pty.device(), link);
  EXPECT_EQ(DescribeSerialDevice(pty.device(), byId.path()).ById, link);
  // Given by its link, the device is still what it points to.
  EXPECT_EQ(DescribeSerialDevice(link, byId.path()).Kind, "pseudo-terminal");

  // Another program holds the device for exclusive use.
  const int holder = open(pty.device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(ioctl(holder, TIOCEXCL), 0);
  EXPECT_EQ(DescribeSerialDevice(pty.device(), byId.path()).Status, "busy");
  ioctl(holder, TIOCNXCL);
  EXPECT_EQ(DescribeSerialDevice(pty.device(), byId.path()).Status, "ok");
  close(holder);
}

// The list takes USB adapters and built-in UARTs by their names, and leaves
// out a kernel UART with nothing behind it; any other device is not listed.
TEST(SerialDevicesTest, TheListHoldsAdaptersAndUartsInNameOrder) {
  PseudoTerminal adapter;
  TempDirectory dev;
  for (const char* name : {"ttyUSB1", "ttyACM0", "ttyS0"}) {
    std::filesystem::create_symlink(adapter.device(), dev / name);
  }
  for (const char* name : {"ttyAMA0", "tty0", "console", "sda", "ttyX"}) dev.WriteFile(name, "");
  // Serial minor 95 is ttyS31, a port that no machine configures: it opens
  // with "no device behind this name".
  const bool haveNode = mknod((dev / "ttyS31").c_str(), S_IFCHR | 0600, makedev(4, 95)) == 0;
  EXPECT_EQ(
      FindSerialDevices(dev.path()),
      (std::vector<std::string>{dev / "ttyACM0", dev / "ttyAMA0", dev / "ttyS0", dev / "ttyUSB1"}));
  if (!haveNode) GTEST_SKIP() << "a device node for ttyS31 needs root";
  EXPECT_EQ(DescribeSerialDevice(dev / "ttyS31", "/nonexistent").Status,
            "no device behind this name");
}

}  // namespace
}  // namespace rk570::pc
