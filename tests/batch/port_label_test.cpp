// The short label of a port: its number and the base name of the device its
// path leads to.
#include "batch/port_label.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_directory.h"

namespace rk570::batch {
namespace {

TEST(PortLabel, IsTheNumberAndTheBaseNameOfTheDeviceBehindThePath) {
  rk570::testing::TempDirectory dir;
  dir.WriteFile("ttyUSB3", "");
  std::filesystem::create_symlink(dir / "ttyUSB3", dir / "usb-FTDI_FT232R_A1-if00-port0");
  std::filesystem::create_symlink(dir / "missing", dir / "dangling");
  const struct {
    int number;
    std::string device;
    std::string label;
  } cases[] = {
      {1, "/dev/ttyUSB0", "1 ttyUSB0"},
      {2, dir / "usb-FTDI_FT232R_A1-if00-port0", "2 ttyUSB3"},  // a by-id link followed
      {3, dir / "dangling", "3 dangling"},                      // nothing behind it: the name given
      {4, "/dev/pts/7", "4 pts7"},
      {12, "ttyS1", "12 ttyS1"},
      {5, "/dev/tty\033[2J", "5 tty\\033[2J"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LabelOfPort(c.number, c.device).Text(), c.label) << c.device;
  }
}

}  // namespace
}  // namespace rk570::batch
