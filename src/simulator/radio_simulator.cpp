/*
 * Follows the program's side of a programming session byte by byte and keeps the image it ends up
 * with. Receive picks the box stage or the radio stage from the line's speed; the box stage
 * compares command lines, the radio stage fills one block at a time and hands each full one to
 * BlockComplete. Complete blocks gather in a pass image, which replaces the stored image only when
 * the last block has arrived, and ReadReply builds its bytes from that stored image. A non-zero
 * nextBlock_ marks a pass under way, and every interruption goes through EndPass, which clears it.
 */
#include "simulator/radio_simulator.h"

#include <algorithm>
#include <cstdio>

#include "transfer/data_check.h"
#include "transfer/transfer_block.h"

namespace rk570::simulator {

transfer::RadioImage DemoRadioImage() {
  data::ProgrammingData demo;
  demo.Band = data::Uhf;
  demo.Common.TimeOutTime = 1.0;
  const struct {
    double rx, tx;
    std::int16_t rxTone, txTone;
  } channels[] = {{450.0125, 450.0125, 0, 0},
                  {451.5, 456.5, 0, 13},
                  {462.55, 467.55, 13, 13},
                  {470.0, 470.0, 0, 0}};
  int number = 1;
  for (const auto& c : channels) {
    data::ChannelEntry& entry = demo.Channel(number++);
    entry.RxFrequency = c.rx;
    entry.TxFrequency = c.tx;
    entry.RxToneIndex = c.rxTone;
    entry.TxToneIndex = c.txTone;
    // The kinds are derived from the indexes, so the two cannot disagree in the table above.
    entry.RxToneKind = data::ToneKindForIndex(c.rxTone);
    entry.TxToneKind = data::ToneKindForIndex(c.txTone);
  }
  return transfer::BuildRadioImage(demo,
                                   transfer::SearchReferenceFrequency(demo).referenceFrequency);
}

namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

std::string Describe(const VisibleLine& line) {
  return std::to_string(line.Speed) + " baud, " + std::to_string(line.StopBits) + " stop bit" +
         (line.StopBits == 1 ? "" : "s");
}

// The high nibble a byte must carry at a position in its block: 1, 2, 3 for the first three, then
// 4 and 5 in turn, so position 3 gives 4 and position 4 gives 5.
int RoleAt(std::size_t position) {
  return position < 3 ? static_cast<int>(position) + 1 : (position % 2 == 1 ? 4 : 5);
}

constexpr int ReportedFramingErrors = 10;

}  // namespace

// The report is called without a check, and an empty std::function throws when called; an object
// built without one can serve ReadReply, which reports nothing.
RadioSimulator::RadioSimulator(const transfer::RadioImage& stored, Report report)
    : stored_(stored), report_(std::move(report)) {}

void RadioSimulator::Receive(std::uint8_t byte, double seconds, const VisibleLine& line) {
  // The speed alone tells that a set-up begins. The stage test lets this happen once, not at each
  // byte of the set-up.
  if (line.Speed == transfer::InterfaceBoxSettings.Speed && stage_ != Stage::Box) {
    if (nextBlock_ != 0) EndPass("the box is being set up again");
    stage_ = Stage::Box;
    boxLine_ = 0;
    boxText_.clear();
    boxSettingsOk_ = true;
  }
  // A block header at any other speed while the box waits for its lines:
  // the program has gone on without finishing them.
  if (stage_ == Stage::Box && line.Speed != transfer::InterfaceBoxSettings.Speed &&
      (byte >> 4) == 1) {
    report_("box lines incomplete: " + std::to_string(boxLine_) + " of 3 at " + Seconds(seconds));
    stage_ = Stage::Radio;
  }
  if (stage_ == Stage::Box) {
    BoxByte(byte, seconds, line);
  } else {
    RadioByte(byte, seconds, line);
  }
}

void RadioSimulator::InputDiscarded(double seconds) {
  if (stage_ == Stage::Radio && radioBytes_ == 0) {
    report_("the program discarded its input at " + Seconds(seconds));
  }
}

void RadioSimulator::BoxByte(std::uint8_t byte, double seconds, const VisibleLine& line) {
  if (line.Speed != transfer::InterfaceBoxSettings.Speed ||
      line.StopBits != transfer::InterfaceBoxSettings.StopBits) {
    boxSettingsOk_ = false;
  }
  boxText_ += static_cast<char>(byte);
  const std::string_view want = transfer::InterfaceBoxLines[boxLine_];
  // A line ends at its carriage return, or once it is 16 bytes longer than the expected one, so a
  // missing return cannot hold up the stage for good.
  if (byte != '\r' && boxText_.size() < want.size() + 16) return;
  const std::string shown = boxText_.substr(0, boxText_.size() - (byte == '\r' ? 1 : 0));
  std::string verdict;
  if (boxText_ == want) {
    ++boxLinesAccepted_;
    verdict = "ok";
  } else {
    verdict = "WRONG, expected \"" + std::string(want.substr(0, want.size() - 1)) + "\"";
  }
  report_("box line " + std::to_string(boxLine_ + 1) + " \"" + shown + "\" " + verdict + " at " +
          Seconds(seconds) + (boxSettingsOk_ ? "" : " (NOT all at 4800 baud, 1 stop bit)"));
  // A wrong line moves on as well, so the radio stage follows the last line whatever the verdicts
  // were.
  ++boxLine_;
  boxText_.clear();
  if (boxLine_ == std::size(transfer::InterfaceBoxLines)) {
    stage_ = Stage::Radio;
    radioBytes_ = 0;
    radioSettingsReported_ = false;
    blockPos_ = 0;
    nextBlock_ = 0;
    // Pass numbers start again with each set-up, while the completed passes, framing errors and
    // accepted box lines count on for the object's lifetime.
    passes_ = 0;
    firstPass_.reset();
    passesAgree_ = true;
    ++setups_;
    report_("box set up; the radio line follows");
  }
}

void RadioSimulator::RadioByte(std::uint8_t byte, double seconds, const VisibleLine& line) {
  if (!radioSettingsReported_) {
    radioSettingsReported_ = true;
    const bool ok = line.Speed == transfer::RadioSettings.Speed &&
                    line.StopBits == transfer::RadioSettings.StopBits;
    report_("radio bytes at " + Describe(line) +
            (ok ? " ok" : " WRONG, expected 9600 baud, 2 stop bits") +
            " (parity and data bits cannot be seen on a pty)");
  }
  ++radioBytes_;
  const int role = RoleAt(blockPos_);
  if ((byte >> 4) != role) {
    if (++framingErrors_ <= ReportedFramingErrors) {
      report_("framing: " + Hex(byte, 2) + " at position " + std::to_string(blockPos_ + 1) +
              " of a block, expected " + Hex(static_cast<unsigned>(role), 1) + "_ (" +
              Seconds(seconds) + ")");
    }
    // One misplaced byte costs the whole pass. If its high nibble is 1 it is kept as the first
    // byte of a new block; otherwise it is dropped.
    if (nextBlock_ != 0) EndPass("framing error");
    blockPos_ = 0;
    if ((byte >> 4) == 1) {
      blockStart_ = seconds;
      block_[blockPos_++] = byte;
    }
    return;
  }
  if (blockPos_ == 0) blockStart_ = seconds;
  block_[blockPos_++] = byte;
  if (blockPos_ == block_.size()) {
    blockPos_ = 0;
    BlockComplete(seconds);
  }
}

void RadioSimulator::BlockComplete(double seconds) {
  const int address = transfer::TransferBlockAddress(block_);
  const int number = (address - transfer::RadioImageBase) / 16 + 1;
  // The remainder test is needed beside the range test: an address 8 below the base divides to 0
  // and would pass as block 1.
  if (address % 16 != 0 || number < 1 || number > transfer::BlocksPerImage) {
    ++framingErrors_;
    report_("block address " + Hex(static_cast<unsigned>(address), 3) + " is not in the image");
    if (nextBlock_ != 0) EndPass("bad block address");
    return;
  }
  if (number == 1) {
    if (nextBlock_ != 0) EndPass("a new pass began");
    passImage_ = {};
    // A pass lasts from the first byte of its first block.
    passStart_ = blockStart_;
    ++passes_;
    nextBlock_ = 1;
  }
  // After an interrupted pass nextBlock_ is 0, which no block number equals, so each later block
  // counts as an error until block 1 starts a new pass.
  if (number != nextBlock_) {
    ++framingErrors_;
    report_("block " + Hex(static_cast<unsigned>(address), 3) + " out of order");
    if (nextBlock_ != 0) EndPass("block out of order");
    return;
  }
  // Each block carries 16 bytes of the image; block 3 goes to offset 32.
  transfer::DecodeTransferBlockData(block_, passImage_.data() + 16 * (number - 1));
  if (number < transfer::BlocksPerImage) {
    ++nextBlock_;
    return;
  }
  nextBlock_ = 0;
  ++completedPasses_;
  std::string note;
  if (!firstPass_) {
    firstPass_ = passImage_;
    note = "stored";
  } else if (*firstPass_ == passImage_) {
    note = "same image as pass 1";
  } else {
    passesAgree_ = false;
    note = "DIFFERENT image from pass 1";
  }
  // The latest complete pass wins, even one that differs from the first; an incomplete pass leaves
  // the stored image alone.
  stored_ = passImage_;
  report_("pass " + std::to_string(passes_) + " complete in " + Seconds(seconds - passStart_) +
          ": " + note);
}

std::string RadioSimulator::Summary() const {
  return "passes complete " + std::to_string(completedPasses_) + ", framing errors " +
         std::to_string(framingErrors_) + ", box lines ok " + std::to_string(boxLinesAccepted_);
}

void RadioSimulator::LineQuiet() {
  if (nextBlock_ != 0) EndPass("the line went quiet");
}

// Call only while a pass is under way: nextBlock_ is the block still awaited, so 5 means 4 blocks
// arrived, and it must be read before it is cleared.
void RadioSimulator::EndPass(const char* why) {
  report_("pass " + std::to_string(passes_) + " incomplete after " +
          std::to_string(nextBlock_ - 1) + " blocks: " + why);
  nextBlock_ = 0;
}

std::vector<std::uint8_t> RadioSimulator::ReadReply(const ReadRequest& request) const {
  std::vector<std::uint8_t> bytes;
  for (int block = 1; block <= transfer::BlocksPerImage; ++block) {
    const transfer::TransferBlock b = transfer::MakeTransferBlock(stored_, block);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  // The cut counts block bytes only, as the stray byte is put in afterwards: a cut at 10 with a
  // stray byte gives 11 bytes. A negative count, or one past the end, leaves the read whole.
  if (request.CutAfter >= 0 && static_cast<std::size_t>(request.CutAfter) < bytes.size()) {
    bytes.resize(static_cast<std::size_t>(request.CutAfter));
  }
  if (request.StrayByteFirst) bytes.insert(bytes.begin(), 0x00);
  return bytes;
}

}  // namespace rk570::simulator
