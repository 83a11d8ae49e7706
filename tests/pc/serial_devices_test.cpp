// What `rk570 ports` tells of a device: its kind from its name, its
// /dev/serial/by-id link, and whether it opens.
#include "pc/serial_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

class Pty {
 public:
  Pty() {
    char name[64];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("pty");
    path_ = name;
  }
  ~Pty() {
    close(slave_);
    close(master_);
  }
  const std::string& path() const { return path_; }
  int slave() const { return slave_; }

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
};

TEST(SerialDevicesTest, KindAndStatusOfEachSortOfDevice) {
  Pty pty;
  struct Case {
    std::string device, kind, status;
  };
  const Case cases[] = {
      {pty.path(), "pseudo-terminal", "ok"},
      {"/dev/ttyUSB97", "USB serial", "no such device"},
      {"/dev/ttyACM97", "USB serial", "no such device"},
      {"/dev/ttyAMA97", "built-in UART", "no such device"},
      {"/dev/null", "serial device", "not a serial device"},
  };
  for (const Case& c : cases) {
    const SerialDeviceInfo info = DescribeSerialDevice(c.device, "/nonexistent");
    EXPECT_EQ(info.Path, c.device);
    EXPECT_EQ(info.Kind, c.kind) << c.device;
    EXPECT_EQ(info.Status, c.status) << c.device;
    EXPECT_EQ(info.ById, "");
  }
}

TEST(SerialDevicesTest, ALinkInTheByIdFolderNamesTheDeviceAndExclusiveUseIsBusy) {
  Pty pty;
  Pty other;
  rk570::testing::TempDirectory byId;
  const std::string link = byId / "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
  std::filesystem::create_symlink(other.path(), byId / "usb-Other-if00-port0");
  std::filesystem::create_symlink(pty.path(), link);
  EXPECT_EQ(DescribeSerialDevice(pty.path(), byId.path()).ById, link);
  // Given by its link, the device is still what it points to.
  EXPECT_EQ(DescribeSerialDevice(link, byId.path()).Kind, "pseudo-terminal");

  ASSERT_EQ(ioctl(pty.slave(), TIOCEXCL), 0);
  EXPECT_EQ(DescribeSerialDevice(pty.path(), byId.path()).Status, "busy");
  ioctl(pty.slave(), TIOCNXCL);
  EXPECT_EQ(DescribeSerialDevice(pty.path(), byId.path()).Status, "ok");
}

}  // namespace
}  // namespace rk570::pc
