// The serial link on an in-memory line with a manual clock: the bytes, the
// settings they went out with, their times, and the time-outs in ticks.
#include "transfer/serial_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/failure_kind.h"
#include "support/manual_clock.h"
#include "support/serial_port_fake.h"

namespace rk570::transfer {
namespace {

using namespace std::chrono_literals;
using pc::TickLength;
using pc::TimePoint;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

long TickChanges(TimePoint from, TimePoint to) {
  return static_cast<long>(to.time_since_epoch() / TickLength -
                           from.time_since_epoch() / TickLength);
}

class LinkTest : public ::testing::Test {
 protected:
  RadioLink& Link() {
    if (!link_) {
      link_ = std::make_unique<RadioLink>(opener_.Open("/dev/ttyS0").value(), "/dev/ttyS0", clock_);
    }
    return *link_;
  }

  pc::ManualClock clock_;
  pc::FakeSerialLine line_{clock_};
  pc::FakeSerialOpener opener_{line_};
  std::unique_ptr<RadioLink> link_;
};

TEST_F(LinkTest, InterfaceBoxGetsItsLinesAt4800Then9600With8E2) {
  ASSERT_TRUE(Link().ConfigureInterfaceBox());
  ASSERT_TRUE(Link().OpenRadioLink());

  std::vector<std::uint8_t> expected = Bytes("X\rL:05000000658A80040385\rR:0000000000\r");
  EXPECT_EQ(line_.SentBytes(), expected);
  ASSERT_EQ(line_.settings.size(), 2u);
  EXPECT_EQ(line_.settings[0], (pc::SerialSettings{4800, 8, pc::Parity::None, 1}));
  EXPECT_EQ(line_.settings[1], (pc::SerialSettings{9600, 8, pc::Parity::Even, 2}));
  for (const auto& sent : line_.sent) EXPECT_EQ(sent.setting, 0) << int{sent.byte};

  // The termios structures the link asked for: 4800 8N1, then 9600 8E2.
  const termios& box = line_.termiosBuilt[0];
  const termios& radio = line_.termiosBuilt[1];
  EXPECT_EQ(cfgetospeed(&box), static_cast<speed_t>(B4800));
  EXPECT_EQ(box.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(cfgetospeed(&radio), static_cast<speed_t>(B9600));
  EXPECT_EQ(cfgetispeed(&radio), static_cast<speed_t>(B9600));
  EXPECT_EQ(radio.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB),
            static_cast<tcflag_t>(CS8 | PARENB | CSTOPB));
  EXPECT_TRUE(line_.dtr);
  EXPECT_FALSE(line_.rts);
}

TEST_F(LinkTest, InterfaceBoxPausesAfterEachCharacterAndLongerAfterLines) {
  ASSERT_TRUE(Link().ConfigureInterfaceBox());
  const TimePoint boxDone = clock_.Now();
  ASSERT_TRUE(Link().OpenRadioLink());
  const auto& sent = line_.sent;
  ASSERT_EQ(sent.size(), 38u);
  for (std::size_t i = 1; i < sent.size(); ++i) {
    // One CommandDelay after every character, four after the first line's
    // carriage return and ten after the second's.
    const pc::Duration want = i == 2    ? 4 * CommandDelay
                              : i == 25 ? 10 * CommandDelay
                                        : CommandDelay;
    EXPECT_EQ(sent[i].time - sent[i - 1].time, want) << "before byte " << i;
  }
  EXPECT_EQ(boxDone - sent.back().time, CommandDelay);
  EXPECT_EQ(boxDone - sent.front().time, 50 * CommandDelay);
  // Input is thrown away before the last line and when the radio line opens.
  ASSERT_EQ(line_.discards.size(), 3u);
  EXPECT_EQ(line_.discards[1], sent[25].time);
  EXPECT_EQ(line_.discards[2], boxDone);
  EXPECT_EQ(clock_.Now() - boxDone, SettleDelay);
}

// A clock whose sleeps always end a little late, as a loaded machine's do;
// it counts the sleeps that wait: the wake-ups.
class LateClock : public pc::Clock {
 public:
  pc::TimePoint Now() override { return now_; }
  void SleepUntil(pc::TimePoint deadline) override {
    if (deadline <= now_) return;
    now_ = deadline + 400us;
    ++wakeUps;
  }
  void Advance(pc::Duration d) { now_ += d; }
  int wakeUps = 0;

 private:
  pc::TimePoint now_{};
};

// A link on an in-memory line with a late clock, some way into the run.
struct LateLink {
  LateLink() { clock.Advance(5s); }
  LateClock clock;
  pc::FakeSerialLine line{clock};
  pc::FakeSerialOpener opener{line};
  RadioLink link{opener.Open("x").value(), "x", clock};
};

TEST(LinkPacing, EveryByteHasItsOwnDeadlineSoLatenessDoesNotAddUp) {
  LateLink late;
  auto& [clock, line, opener, link] = late;
  const TimePoint origin = clock.Now();
  link.StartPacing();
  for (int k = 0; k < 1000; ++k) ASSERT_TRUE(link.SendRadioByte(0x55));
  // After a long stand-still (the prompt) the next bytes do not burst out
  // to catch up: pacing starts again.
  clock.Advance(30s);
  const TimePoint resumed = clock.Now();
  link.StartPacing();
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(link.SendRadioByte(0x55));

  ASSERT_EQ(line.sent.size(), 1010u);
  for (std::size_t k = 0; k < 1000; ++k) {
    const pc::Duration due = static_cast<long>(k) * BytePacing;
    EXPECT_GE(line.sent[k].time - origin, due) << k;
    EXPECT_LE(line.sent[k].time - origin, due + 400us) << k;
  }
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_GE(line.sent[1000 + k].time - resumed, static_cast<long>(k) * BytePacing) << k;
  }
}

TEST(LinkPacing, BytesLeaveInGroupsWithNoByteBeforeItsDeadline) {
  struct Case {
    std::vector<std::size_t> calls;  // bytes per SendRadioBytes call
  };
  // A block, a run of blocks, groups cut at a call's end, single bytes
  // between blocks.
  const Case cases[] = {{{35}}, {{35, 35, 35, 35}}, {{8, 1, 13, 6}}, {{35, 1, 1, 35}}};
  for (const Case& c : cases) {
    LateLink late;
    auto& [clock, line, opener, link] = late;
    const TimePoint origin = clock.Now();
    link.StartPacing();
    std::vector<std::uint8_t> all;
    int maxWakeUps = 0;
    for (std::size_t count : c.calls) {
      std::vector<std::uint8_t> bytes;
      for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(all.size() + i));
      }
      ASSERT_TRUE(link.SendRadioBytes(bytes));
      all.insert(all.end(), bytes.begin(), bytes.end());
      maxWakeUps += static_cast<int>((count + PacedBytesPerWrite - 1) / PacedBytesPerWrite);
    }
    const std::string what = ::testing::PrintToString(c.calls);
    EXPECT_EQ(line.SentBytes(), all) << what;
    EXPECT_LE(clock.wakeUps, maxWakeUps) << what;
    for (std::size_t k = 0; k < line.sent.size(); ++k) {
      const pc::Duration due = static_cast<long>(k) * BytePacing;
      EXPECT_GE(line.sent[k].time - origin, due) << what << " byte " << k;
      // Late by at most the rest of its group and one late wake-up: the
      // lateness never adds up over the run.
      EXPECT_LE(line.sent[k].time - origin,
                due + static_cast<long>(PacedBytesPerWrite - 1) * BytePacing + 400us)
          << what << " byte " << k;
    }
  }
}

TEST_F(LinkTest, TimeOutsCountTickChangesNotElapsedTime) {
  struct Case {
    pc::Duration start;  // where in a tick the wait begins
    bool header;
    long changes;
  };
  for (const Case& c :
       {Case{0ns, false, 101}, Case{TickLength / 2, false, 101}, Case{TickLength - 1ns, false, 101},
        Case{0ns, true, 501}, Case{TickLength / 3, true, 501}}) {
    clock_.Advance(c.start);
    const TimePoint begin = clock_.Now();
    // A byte read that timed out answers no byte at all.
    const std::optional<FailureKind> failed = c.header ? FailureKindOf(Link().AwaitRadioHeader())
                                                       : FailureKindOf(Link().ReceiveRadioByte());
    EXPECT_EQ(failed, FailureKind::TimedOut) << c.header << " " << c.start.count();
    EXPECT_EQ(TickChanges(begin, clock_.Now()), c.changes) << c.header << " " << c.start.count();
    // Back to a tick boundary for the next case.
    clock_.Advance(TickLength - clock_.Now().time_since_epoch() % TickLength);
  }
}

TEST_F(LinkTest, AByteJustInsideTheLimitCountsOneJustOutsideDoesNot) {
  const TimePoint deadline = TickDeadline(clock_.Now(), ByteTickLimit);
  line_.Deliver({0x42}, deadline - 1ns);
  const Result<std::uint8_t> byte = Link().ReceiveRadioByte();
  ASSERT_TRUE(byte);
  EXPECT_EQ(*byte, 0x42);
  line_.Deliver({0x43}, TickDeadline(clock_.Now(), ByteTickLimit) + 1ns);
  EXPECT_EQ(FailureKindOf(Link().ReceiveRadioByte()), FailureKind::TimedOut);
}

TEST_F(LinkTest, HeaderStateMachine) {
  struct Case {
    std::vector<std::uint8_t> input;
    std::optional<FailureKind> result;  // none: the header came
    std::size_t left;                   // bytes not consumed
  };
  const Case cases[] = {
      {{0x11, 0x11, 0x20, 0x30}, FailureKind::TimedOut, 0},  // second 0x11 restarts the wait
      {{0x00, 0x11, 0x20, 0x30}, std::nullopt, 0},
      {{0x11, 0x20, 0x30, 0x4A, 0x55}, std::nullopt, 2},  // the data after it is left
      {{0x11, 0x20, 0x11, 0x20, 0x30}, FailureKind::TimedOut, 0},
      {{0x11, 0x21, 0x30, 0x11, 0x20, 0x30}, std::nullopt, 0},  // second block first
      {{0x20, 0x30, 0x12, 0x27, 0x30}, FailureKind::TimedOut, 0},
  };
  for (const Case& c : cases) {
    line_.input.clear();
    line_.Deliver(c.input, clock_.Now());
    EXPECT_EQ(FailureKindOf(Link().AwaitRadioHeader()), c.result)
        << ::testing::PrintToString(c.input);
    EXPECT_EQ(line_.input.size(), c.left);
  }
}

TEST_F(LinkTest, HeaderLimitCoversTheWholeWait) {
  // Each byte comes well within 500 ticks of the one before, but the header
  // is complete only after 600.
  const TimePoint start = clock_.Now();
  line_.Deliver({0x11}, start + 200 * TickLength);
  line_.Deliver({0x20}, start + 400 * TickLength);
  line_.Deliver({0x30}, start + 600 * TickLength);
  EXPECT_EQ(FailureKindOf(Link().AwaitRadioHeader()), FailureKind::TimedOut);
  EXPECT_EQ(TickChanges(start, clock_.Now()), 501);
}

TEST_F(LinkTest, DeviceErrorsEndWithTheReason) {
  line_.failAfterWrites = 5;
  line_.failure = "Input/output error";
  const Result<void> configured = Link().ConfigureInterfaceBox();
  ASSERT_FALSE(configured);
  EXPECT_TRUE(IsPortFailure(configured.error()));
  EXPECT_EQ(configured.error().Reason, "Input/output error");
  EXPECT_EQ(line_.sent.size(), 5u);

  line_.failReadsWhenEmpty = true;
  const Result<std::uint8_t> byte = Link().ReceiveRadioByte();
  ASSERT_FALSE(byte);
  EXPECT_TRUE(IsPortFailure(byte.error()));
  const Result<void> header = Link().AwaitRadioHeader();
  ASSERT_FALSE(header);
  EXPECT_TRUE(IsPortFailure(header.error()));
}

}  // namespace
}  // namespace rk570::transfer
