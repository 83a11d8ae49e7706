// The simulated box and radio: what it makes of the bytes it is given, and
// one real exchange through a pseudo-terminal with the termios port.
#include "simulator/radio_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pc/serial_port.h"
#include "simulator/pty_radio_server.h"
#include "support/far_end_synced_port.h"
#include "transfer/transfer_block.h"

namespace rk570::simulator {
namespace {

using transfer::BlocksPerImage;
using transfer::CutImageFromBuffer;
using transfer::DecodeRadioImage;
using transfer::InterfaceBoxLines;
using transfer::MakeTransferBlock;
using transfer::RadioImage;
using transfer::RadioLink;
using transfer::ReceiveBuffer;
using transfer::TransferBlock;

// 13 is odd, so the bytes, cut to eight bits, repeat only after 256 places, and two seeds less
// than 256 apart differ in every byte. Seed 7 begins 7, 20, 33.
RadioImage PatternImage(int seed) {
  RadioImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<std::uint8_t>(i * 13 + static_cast<std::size_t>(seed));
  }
  return image;
}

// Blocks are numbered from 1. A pass comes to 24 blocks of 35 bytes, 840 in all, and the offsets
// in the tests below count on that.
std::vector<std::uint8_t> Pass(const RadioImage& image) {
  std::vector<std::uint8_t> bytes;
  for (int block = 1; block <= BlocksPerImage; ++block) {
    const TransferBlock b = MakeTransferBlock(image, block);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

class SimulatorTest : public ::testing::Test {
 protected:
  // Every byte carries the time 0.0, so only a test that calls Receive itself can check a
  // duration.
  void Feed(std::string_view text, int speed, int stops) {
    for (char c : text) sim_.Receive(static_cast<std::uint8_t>(c), 0.0, {speed, stops});
  }
  void Feed(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) sim_.Receive(b, 0.0, {9600, 2});
  }
  // Sends the box lines at the settings they need, 4800 baud and 1 stop bit; the radio bytes of
  // the other Feed go at 9600 and 2.
  void SetUpBox() {
    for (std::string_view line : InterfaceBoxLines) Feed(line, 4800, 1);
  }
  bool Reported(std::string_view part) const {
    return std::any_of(reports_.begin(), reports_.end(),
                       [&](const std::string& r) { return r.find(part) != std::string::npos; });
  }

  // Has to stay declared before sim_, whose callback appends to it: members are built in order and
  // destroyed in reverse, so the list is there for as long as the simulator can report.
  std::vector<std::string> reports_;
  RadioSimulator sim_{PatternImage(1), [this](const std::string& r) { reports_.push_back(r); }};
};

TEST_F(SimulatorTest, ChecksTheBoxLinesAndTheirSettings) {
  SetUpBox();
  EXPECT_EQ(sim_.BoxLinesAccepted(), 3);
  EXPECT_EQ(sim_.Setups(), 1);
  EXPECT_TRUE(sim_.AwaitingRead());
  EXPECT_TRUE(Reported("box line 2 \"L:05000000658A80040385\" ok"));

  reports_.clear();
  Feed("X\r", 4800, 1);
  // Wrong twice over: the last digit is 6 instead of 5, and it comes with 2 stop bits. The lines
  // around it still count, so the total goes from 3 to 5, not 6.
  Feed("L:05000000658A80040386\r", 4800, 2);
  Feed("R:0000000000\r", 4800, 1);
  EXPECT_EQ(sim_.BoxLinesAccepted(), 5);
  EXPECT_TRUE(Reported("box line 2 \"L:05000000658A80040386\" WRONG"));
  EXPECT_TRUE(Reported("NOT all at 4800 baud, 1 stop bit"));
}

TEST_F(SimulatorTest, PutsPassesTogetherAndKeepsTheLastComplete) {
  SetUpBox();
  const RadioImage image = PatternImage(7);
  Feed(Pass(image));
  Feed(Pass(image));
  EXPECT_EQ(sim_.CompletedPasses(), 2);
  EXPECT_TRUE(sim_.PassesAgree());
  EXPECT_EQ(sim_.Stored(), image);
  EXPECT_EQ(sim_.FramingErrors(), 0);
  EXPECT_TRUE(Reported("radio bytes at 9600 baud, 2 stop bits ok"));
  EXPECT_EQ(sim_.Summary(), "passes complete 2, framing errors 0, box lines ok 3");

  // A pass cut short leaves the stored image as it was.
  std::vector<std::uint8_t> half = Pass(PatternImage(9));
  // Ends exactly on a block's edge: 350 bytes are ten whole blocks.
  half.resize(35 * 10);
  Feed(half);
  // With all bytes at time 0.0 no pause shows in the stream, so the silence after the tenth block
  // is told by hand.
  sim_.LineQuiet();
  EXPECT_EQ(sim_.CompletedPasses(), 2);
  EXPECT_EQ(sim_.Stored(), image);
  EXPECT_TRUE(Reported("pass 3 incomplete after 10 blocks"));
}

TEST_F(SimulatorTest, APassLastsFromItsFirstByteToItsLast) {
  SetUpBox();
  const std::vector<std::uint8_t> bytes = Pass(PatternImage(5));
  // Bytes 1.25 ms apart: 839 gaps from the first to the last.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // 839 gaps of 1.25 ms make 1.04875 s, told as 1.049; counting 840 would give 1.050. The start
    // at 10.0 shows that the time is a difference, not the last byte's own time.
    sim_.Receive(bytes[i], 10.0 + 0.00125 * static_cast<double>(i), {9600, 2});
  }
  EXPECT_TRUE(Reported("pass 1 complete in 1.049 s"));
}

TEST_F(SimulatorTest, FindsFramingFaults) {
  SetUpBox();
  std::vector<std::uint8_t> bytes = Pass(PatternImage(3));
  // Index 183 is the ninth byte of the sixth block; the report counts positions from 1, hence
  // "position 9".
  bytes[35 * 5 + 8] = 0x65;  // a data nibble with the wrong role
  Feed(bytes);
  EXPECT_EQ(sim_.CompletedPasses(), 0);
  EXPECT_GE(sim_.FramingErrors(), 1);
  EXPECT_TRUE(Reported("framing: 0x65 at position 9"));

  // Blocks out of order, and a pass whose image differs from the first.
  reports_.clear();
  Feed(Pass(PatternImage(3)));
  std::vector<std::uint8_t> swapped = Pass(PatternImage(3));
  // Exchanges blocks 2 and 3 (bytes 35 to 69 with 70 to 104). Each block stays whole, so only
  // their order is at fault.
  std::swap_ranges(swapped.begin() + 35, swapped.begin() + 70, swapped.begin() + 70);
  Feed(swapped);
  EXPECT_TRUE(Reported("out of order"));
  Feed(Pass(PatternImage(4)));
  EXPECT_FALSE(sim_.PassesAgree());
  // A pass that disagrees is still stored: the last complete one wins.
  EXPECT_EQ(sim_.Stored(), PatternImage(4));
}

TEST_F(SimulatorTest, ReadRepliesWholeWithAStrayByteOrCutShort) {
  const std::vector<std::uint8_t> whole = sim_.ReadReply({});
  EXPECT_EQ(whole, Pass(PatternImage(1)));
  // The stray zero goes ahead of the 840 bytes, which makes 841; a cut of -1 leaves the reply
  // whole.
  const std::vector<std::uint8_t> stray = sim_.ReadReply({true, -1});
  ASSERT_EQ(stray.size(), 841u);
  EXPECT_EQ(stray[0], 0x00);
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), stray.begin() + 1));
  // 400 bytes end inside a block: eleven whole ones are 385, and 15 bytes of the twelfth follow.
  const std::vector<std::uint8_t> cut = sim_.ReadReply({false, 400});
  EXPECT_EQ(cut, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 400));
}

TEST(DemoImage, HoldsAFewProgrammedChannels) {
  data::ProgrammingData decoded;
  // Starts at a value other than the expected 1, so the check passes only if the decoder writes
  // it.
  std::int16_t current = 5;
  DecodeRadioImage(DemoRadioImage(), decoded, current);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(decoded.Band, data::Uhf);
  EXPECT_DOUBLE_EQ(decoded.Channel(1).RxFrequency, 450.0125);
  EXPECT_DOUBLE_EQ(decoded.Channel(4).RxFrequency, 470.0);
  EXPECT_DOUBLE_EQ(decoded.Channel(5).RxFrequency, 0.0);
}

// The program's side of one transfer each way through the real port and a
// pseudo-terminal, at the line's real pace (about three seconds).
TEST(SimulatorOnAPty, TakesAPassAndReadsItBack) {
  // The server's callback holds references to this list and its lock, so both are declared before
  // the server and outlive it.
  std::vector<std::string> reports;
  std::mutex reportsLock;
  PtyRadioServer::Options options;
  options.Report = [&](const std::string& r) {
    std::lock_guard<std::mutex> lock(reportsLock);
    reports.push_back(r);
  };
  auto opened = PtyRadioServer::Open(options);
  ASSERT_TRUE(opened) << opened.error().Reason;
  std::unique_ptr<PtyRadioServer>& server = *opened;
  const Result<void> started = server->StartThread();
  ASSERT_TRUE(started) << started.error().Reason;

  pc::SteadyClock clock;
  auto opener = pc::MakeSerialOpener();
  {
    auto port = opener->Open(server->DevicePath());
    ASSERT_TRUE(port) << port.error().Reason;
    // Without this wait, box lines that the server's thread reads late could be judged by the
    // settings for the radio, and the counts at the end would fail.
    auto synced = std::make_unique<pc::FarEndSyncedPort>(
        std::move(*port), [&server] { return server->BytesTaken(); });
    RadioLink link(std::move(synced), server->DevicePath(), clock);
    const Result<void> prepared = link.PrepareForRadio();
    ASSERT_TRUE(prepared) << prepared.error().Reason;
    const RadioImage image = PatternImage(5);
    link.StartPacing();
    ASSERT_TRUE(link.SendRadioBytes(Pass(image)));
    ASSERT_TRUE(link.Drain());

    server->Tell("read stray");
    ASSERT_TRUE(link.AwaitRadioHeader());
    // AwaitRadioHeader has already taken the header's three bytes off the line, so they are put in
    // by hand and the loop goes on at index 3.
    ReceiveBuffer buffer{0x11, 0x20, 0x30};
    for (std::size_t i = 3; i < buffer.size(); ++i) {
      const Result<std::uint8_t> byte = link.ReceiveRadioByte();
      ASSERT_TRUE(byte) << i;
      buffer[i] = *byte;
    }
    EXPECT_EQ(CutImageFromBuffer(buffer), image);
  }
  const Result<void> stopped = server->Stop();
  ASSERT_TRUE(stopped) << stopped.error().Reason;
  EXPECT_EQ(server->Simulator().CompletedPasses(), 1);
  EXPECT_EQ(server->Simulator().BoxLinesAccepted(), 3);
  EXPECT_EQ(server->Simulator().FramingErrors(), 0);
  // Reads the reports without the lock, so it must stay after Stop.
  const auto has = [&](std::string_view part) {
    return std::any_of(reports.begin(), reports.end(),
                       [&](const std::string& r) { return r.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("box line 3 \"R:0000000000\" ok")) << ::testing::PrintToString(reports);
  EXPECT_TRUE(has("radio bytes at 9600 baud, 2 stop bits ok"));
  EXPECT_TRUE(has("the program discarded its input"));
}

}  // namespace
}  // namespace rk570::simulator
