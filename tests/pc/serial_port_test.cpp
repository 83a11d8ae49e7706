// The termios serial port on a pseudo-terminal: the master end plays the
// device at the other end of the line.
#include "pc/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pc/fatal_signals.h"
#include "support/forked_child.h"
#include "support/manual_clock.h"

namespace rk570::pc {
namespace {

// Each case begins with parity, odd parity and two stop bits switched on, so a false in the table
// proves that BuildTermios clears the flag, not just that it leaves it alone. For 9600 baud with
// even parity and two stop bits, PARENB and CSTOPB stay set while PARODD must go.
TEST(BuildTermios, SetsSpeedFrameAndRawMode) {
  struct Case {
    SerialSettings settings;
    speed_t speed;
    bool parity, odd, twoStops;
  };
  const Case cases[] = {
      {{4800, 8, Parity::None, 1}, B4800, false, false, false},
      {{9600, 8, Parity::Even, 2}, B9600, true, false, true},
      {{9600, 8, Parity::Odd, 1}, B9600, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DescribeSettings(c.settings));
    termios t{};
    // Start from a cooked line with everything the link must switch off.
    t.c_iflag = ICRNL | IXON | IXOFF | INPCK | ISTRIP | BRKINT;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
    t.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL;
    ASSERT_TRUE(BuildTermios(c.settings, t));
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    // BaudOfSpeed is the way back from the termios constant: B4800 gives 4800, the number the
    // settings asked for.
    EXPECT_EQ(BaudOfSpeed(c.speed), c.settings.Speed);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ((t.c_cflag & PARENB) != 0, c.parity);
    EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    // CLOCAL makes the line ignore the carrier signal, and CREAD switches the receiver on; without
    // CREAD no input would arrive.
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
    EXPECT_EQ(t.c_cflag & (CRTSCTS | HUPCL), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | INPCK | ISTRIP | BRKINT), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  }
}

// Zero stands for "no baud". B110 is a valid termios speed and still gives 0, so a caller must not
// take 0 to mean B0 alone.
TEST(BaudOfSpeed, ASpeedThePortsAreNeverSetToHasNoBaud) {
  EXPECT_EQ(BaudOfSpeed(B38400), 38400);
  EXPECT_EQ(BaudOfSpeed(B110), 0);
  EXPECT_EQ(BaudOfSpeed(B0), 0);
}

TEST(BuildTermios, RefusesWhatTermiosCannotSay) {
  // One field is out of range in each case: the speed 4711, nine data bits, three stop bits.
  for (const SerialSettings s :
       {SerialSettings{4711, 8, Parity::None, 1}, SerialSettings{9600, 9, Parity::None, 1},
        SerialSettings{9600, 8, Parity::None, 3}}) {
    termios t{};
    // A marker: a refused call must leave the caller's flags as they were, so CS7 has to be there
    // afterwards.
    t.c_cflag = CS7;
    EXPECT_FALSE(BuildTermios(s, t)) << DescribeSettings(s);
    EXPECT_EQ(t.c_cflag, static_cast<tcflag_t>(CS7));
  }
}

// The port under test opens the slave by its path and so has a descriptor of its own. The
// fixture's slave_ stays open beside it, which keeps the terminal alive after the port closes and
// lets tests look at its flags.
class PtySerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    path_ = name;
    opener_ = MakeSerialOpener();
    auto opened = opener_->Open(path_);
    ASSERT_TRUE(opened) << opened.error().Reason;
    port_ = std::move(*opened);
  }
  void TearDown() override {
    // The port goes first, while the pair still exists. A test that closes an end itself sets the
    // member to -1, so that it is not closed twice here.
    port_.reset();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Collects until `count` bytes are there, or until two seconds pass with nothing new. It then
  // returns what it has, so missing bytes show up as a failed comparison instead of a hang.
  std::vector<std::uint8_t> ReadMaster(std::size_t count) {
    std::vector<std::uint8_t> got;
    while (got.size() < count) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      std::uint8_t buffer[512];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }
  // Waits until what the master wrote has reached the port's input.
  void AwaitInput() {
    // Polling the slave leaves the byte in the queue for the port to read. Configure must have run
    // before: in canonical mode input counts as readable only once a line is complete.
    pollfd p{slave_, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
  }

  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::unique_ptr<SerialOpener> opener_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(PtySerialTest, SettingsReachTheDeviceAsFarAsAPtyShowsThem) {
  // A pty keeps speed and stop bits but forces CS8 without parity, so only
  // those are read back here; parity is checked on BuildTermios above.
  struct Case {
    SerialSettings settings;
    speed_t speed;
    bool twoStops;
  };
  for (const Case& c : {Case{{4800, 8, Parity::None, 1}, B4800, false},
                        Case{{9600, 8, Parity::Even, 2}, B9600, true}}) {
    const Result<void> set = port_->Configure(c.settings);
    ASSERT_TRUE(set) << set.error().Reason;
    termios seen{};
    // On Linux, asking the master gives the slave's settings, so this shows what the port set
    // through its own descriptor.
    ASSERT_EQ(tcgetattr(master_, &seen), 0);
    EXPECT_EQ(cfgetospeed(&seen), c.speed);
    EXPECT_EQ((seen.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ(seen.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(seen.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(seen.c_oflag & OPOST, 0u);
  }
}

TEST_F(PtySerialTest, ModemLinesMissingOnAPtyAreNoFailure) {
  const Result<void> set = port_->SetControlLines(true, false);
  EXPECT_TRUE(set) << set.error().Reason;
}

// All 256 values include those a cooked line would act on, such as 0x03 (interrupt), 0x11 and 0x13
// (flow control) and 0x0D (turned into a line feed).
TEST_F(PtySerialTest, EveryByteValuePassesUnchangedBothWays) {
  ASSERT_TRUE(port_->Configure({9600, 8, Parity::Even, 2}));
  std::vector<std::uint8_t> all;
  for (int v = 0; v < 256; ++v) all.push_back(static_cast<std::uint8_t>(v));
  for (std::uint8_t b : all) {
    const Result<void> written = port_->WriteByte(b);
    ASSERT_TRUE(written) << written.error().Reason;
  }
  EXPECT_EQ(ReadMaster(all.size()), all);

  ASSERT_EQ(write(master_, all.data(), all.size()), 256);
  SteadyClock clock;
  std::vector<std::uint8_t> got;
  while (got.size() < all.size()) {
    const Result<std::uint8_t> b = port_->ReadByte(clock, clock.Now() + std::chrono::seconds(2));
    if (!b) break;
    got.push_back(*b);
  }
  EXPECT_EQ(got, all);
}

TEST_F(PtySerialTest, ReadGivesUpAtItsDeadlineOnTheClockGiven) {
  ASSERT_TRUE(port_->Configure({9600, 8, Parity::Even, 2}));
  ManualClock clock;
  clock.Advance(std::chrono::hours(1));
  const TimePoint deadline = clock.Now() + std::chrono::milliseconds(20);
  const Result<std::uint8_t> none = port_->ReadByte(clock, deadline);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Kind, FailureKind::TimedOut);
  // The wait is spent on the clock passed in and ends exactly at the deadline, here one hour and
  // 20 ms after the clock's start.
  EXPECT_EQ(clock.Now(), deadline);
  // A byte already waiting is taken even after the deadline.
  ASSERT_EQ(write(master_, "\x42", 1), 1);
  AwaitInput();
  // The deadline lies a second in the past, so the read has to look at the input before it gives
  // up.
  const Result<std::uint8_t> b = port_->ReadByte(clock, deadline - std::chrono::seconds(1));
  ASSERT_TRUE(b) << b.error().Reason;
  EXPECT_EQ(*b, 0x42);
}

TEST_F(PtySerialTest, DiscardDropsWhatCameBefore) {
  ASSERT_TRUE(port_->Configure({9600, 8, Parity::Even, 2}));
  ASSERT_EQ(write(master_, "abc", 3), 3);
  // Without this wait the three bytes could arrive after the discard, and the read below would get
  // 'a'.
  AwaitInput();
  ASSERT_TRUE(port_->DiscardInput());
  ASSERT_EQ(write(master_, "z", 1), 1);
  SteadyClock clock;
  const Result<std::uint8_t> b = port_->ReadByte(clock, clock.Now() + std::chrono::seconds(2));
  ASSERT_TRUE(b) << b.error().Reason;
  EXPECT_EQ(*b, 'z');
  EXPECT_TRUE(port_->Drain());
}

TEST_F(PtySerialTest, DeviceGoneFailsReadsAndWritesWithoutHanging) {
  close(master_);
  master_ = -1;
  close(slave_);
  slave_ = -1;
  SteadyClock clock;
  const Result<std::uint8_t> b = port_->ReadByte(clock, clock.Now() + std::chrono::seconds(5));
  ASSERT_FALSE(b);
  // The failure must be told apart from silence on the line, which is TimedOut.
  EXPECT_EQ(b.error().Kind, FailureKind::System);
  EXPECT_FALSE(b.error().Reason.empty());
  Result<void> wrote;
  // The loop ends at the first refused write; its limit keeps a port that goes on accepting bytes
  // from running the test forever.
  for (int k = 0; k < 100000 && wrote; ++k) wrote = port_->WriteByte(0x55);
  ASSERT_FALSE(wrote);
  EXPECT_FALSE(wrote.error().Reason.empty());
}

TEST_F(PtySerialTest, ExclusiveWhileOpenAndReleasedOnClose) {
  int exclusive = 0;
  // The exclusive flag belongs to the terminal, not to a descriptor, so slave_ sees what the port
  // has set.
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  if (geteuid() != 0) {  // the superuser may open an exclusive device anyway
    const auto refused = opener_->Open(path_);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().Reason, "in use by another program");
  }
  port_.reset();
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
}

// Two runs started together on one port: each round two processes are let
// go at the same moment, each opens the port and holds it while the other
// tries. Exactly one may have it, every round.
TEST_F(PtySerialTest, OfTwoRunsStartedTogetherOneAlwaysFindsThePortInUse) {
  // The fixture's own port would otherwise hold the device against both children.
  port_.reset();
  constexpr int Rounds = 200;
  int twice = 0;
  int never = 0;
  for (int round = 0; round < Rounds; ++round) {
    int start[2], told[2], done[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t children[2];
    for (pid_t& child : children) {
      child = fork();
      if (child == 0) {
        // A read on the start pipe ends only when every copy of its write end is closed. The
        // parent closes its copy after both forks and each child closes its own here, so neither
        // goes on before the other is running.
        close(start[1]);
        close(told[0]);
        close(done[1]);
        char go = 0;
        if (read(start[0], &go, 1) < 0) _exit(3);  // the start pipe's end lets both go
        auto port = MakeSerialOpener()->Open(path_);
        // 'y' has the port, 'n' was told it is in use, and '?' is any other failure, which fails
        // the test below.
        const char answer =
            port ? 'y' : (port.error().Reason == "in use by another program" ? 'n' : '?');
        if (write(told[1], &answer, 1) != 1) _exit(3);
        if (read(done[0], &go, 1) < 0) _exit(3);  // holds the port until both have tried
        // _exit runs no destructors, so the port is closed by hand. The parent's slave_ keeps the
        // terminal alive, and a flag left set could refuse both children in the next round.
        port = nullptr;
        _exit(0);
      }
    }
    close(start[0]);
    close(told[1]);
    close(done[0]);
    close(start[1]);
    char answers[2] = {};
    for (char& answer : answers) ASSERT_EQ(read(told[0], &answer, 1), 1);
    // Closed only once both answers are in. Earlier, the first child could give the port up before
    // the second tried, and a rightful 'y' from each would count as both having it.
    close(done[1]);
    close(told[0]);
    for (const pid_t child : children) waitpid(child, nullptr, 0);
    ASSERT_NE(answers[0], '?');
    ASSERT_NE(answers[1], '?');
    // Each comparison adds 0 or 1: a round with one 'y' and one 'n' changes neither count.
    twice += answers[0] == 'y' && answers[1] == 'y';
    never += answers[0] == 'n' && answers[1] == 'n';
  }
  EXPECT_EQ(twice, 0) << "both runs had the port in " << twice << " of " << Rounds << " rounds";
  EXPECT_EQ(never, 0) << "neither had it in " << never << " of " << Rounds << " rounds";
}

// A run ended by a signal gives the port up as a normal close does, though
// another process still holds the device open (so the kernel keeps its flag).
TEST_F(PtySerialTest, ASignalThatEndsTheRunGivesUpExclusiveUse) {
  port_.reset();
  const int status = rk570::testing::WaitStatusOfChild([&] {
    InstallSignalHandlers();
    auto port = MakeSerialOpener()->Open(path_);
    if (!port) return 3;
    raise(SIGTERM);
    return 4;
  });
  // The run must still end by the signal itself, not by an ordinary exit; status 4 would mean that
  // it survived SIGTERM.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  // Starts at 1, so that the 0 expected below can only come from the ioctl.
  int exclusive = 1;
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  const auto again = opener_->Open(path_);
  EXPECT_TRUE(again) << again.error().Reason;
}

// The opener gives the bare reason, whereas ProbeSerialDevice puts the device's name before it.
TEST(SerialOpener, TellsWhyADeviceCannotBeUsed) {
  auto opener = MakeSerialOpener();
  const struct {
    const char* device;
    const char* reason;
  } cases[] = {{"/dev/null", "not a serial device"}, {"/nonexistent/ttyS9", "no such device"}};
  for (const auto& c : cases) {
    const auto refused = opener->Open(c.device);
    ASSERT_FALSE(refused) << c.device;
    EXPECT_EQ(refused.error().Reason, c.reason) << c.device;
  }
}

}  // namespace
}  // namespace rk570::pc
