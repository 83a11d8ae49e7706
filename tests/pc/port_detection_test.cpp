// Port detection: what counts as a serial port, and why one was not found.
#include "pc/port_detection.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "pc/serial_port.h"
#include "support/forked_child.h"
#include "support/pseudo_terminal.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

// What the probe of `device` tells; "" when it found a port.
std::string ProblemOf(const std::string& device) {
  const Result<void> probe = ProbeSerialDevice(device);
  return probe ? "" : probe.error().Reason;
}

using rk570::testing::PseudoTerminal;

// What `body` gives back when run in a child without root: user and group
// 65534, no other groups.
std::string TextOfChildAsNobody(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const int status = rk570::testing::WaitStatusOfChild([&] {
    close(pipeEnds[0]);
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 3;
    const std::string text = body();
    return write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0
                                                                                             : 4;
  });
  close(pipeEnds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  return status == 0 ? text : "child failed with status " + std::to_string(status);
}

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
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(ProbeSerialDevice(first.device()));
}

TEST(PortDetection, TheReasonNamesTheDeviceAndWhatWentWrong) {
  rk570::testing::TempDirectory dir;
  dir.WriteFile("plain", "x");
  EXPECT_EQ(ProblemOf(dir.PathOf("none")), dir.PathOf("none") + ": no such device");
  EXPECT_EQ(ProblemOf("/dev/null"), "/dev/null: not a serial device");
  EXPECT_EQ(ProblemOf(dir.PathOf("plain")), dir.PathOf("plain") + ": not a serial device");
  EXPECT_EQ(ProblemOf(""), "no device given");
  EXPECT_FALSE(ProbeSerialDevice(dir.path()));
}

TEST(PortDetection, ADeviceTheUserMayNotOpenTellsHowToGetAccess) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens every device";
  PseudoTerminal pty;
  ASSERT_EQ(chmod(pty.device().c_str(), 0), 0);
  EXPECT_EQ(ProblemOf(pty.device()), pty.device() + ": permission denied (only root can open it)");
}

// What a user who may not open a port is told, at start-up (the reasons of
// the full-screen program's port box) and when a transfer or a command-line
// run opens it: the group the device itself gives access to, by name or by
// number when it has none, or that only root can open it.
TEST(PortDetection, ARefusedPortNamesItsOwnGroupWhereverItIsOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the device away and open it as another";
  const gid_t unnamed = 4321;
  if (getgrgid(unnamed) != nullptr) GTEST_SKIP() << "gid 4321 has a name here";
  // getgrnam answers in one buffer of its own: each number taken at once.
  const group* found = getgrnam("dialout");
  if (found == nullptr) GTEST_SKIP() << "no dialout group";
  const gid_t dialout = found->gr_gid;
  found = getgrnam("uucp");
  if (found == nullptr) GTEST_SKIP() << "no uucp group";
  const gid_t uucp = found->gr_gid;
  const struct {
    gid_t group;
    mode_t mode;
    std::string hint;
  } cases[] = {
      {dialout, 0660, "join the dialout group"}, {uucp, 0660, "join the uucp group"},
      {unnamed, 0660, "join the 4321 group"},    {dialout, 0640, "only root can open it"},
      {dialout, 0600, "only root can open it"},
  };
  PseudoTerminal pty;
  for (const auto& c : cases) {
    ASSERT_EQ(chown(pty.device().c_str(), 0, c.group), 0);
    ASSERT_EQ(chmod(pty.device().c_str(), c.mode), 0);
    // The probe's reason and the opener's error, as seen by user 65534.
    const std::string told = TextOfChildAsNobody([&] {
      const auto opened = MakeSerialOpener()->Open(pty.device());
      return ProblemOf(pty.device()) + "\n" + (opened ? "opened" : opened.error().Reason);
    });
    const std::string expected = "permission denied (" + c.hint + ")";
    EXPECT_EQ(told, pty.device() + ": " + expected + "\n" + expected)
        << c.group << " " << std::oct << c.mode;
  }
}

}  // namespace
}  // namespace rk570::pc
