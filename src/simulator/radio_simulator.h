#pragma once
// A simulated Q7700 interface box with an RK570 behind it, the protocol part:
// fed the bytes the program sent with what the line showed of its settings,
// it checks the box's command lines and the block framing, puts each pass's
// image together, keeps the image last programmed, and builds the bytes of a
// read. PtyRadioServer (pty_radio_server.h) runs it on a pseudo-terminal.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "transfer/radio_image.h"
#include "transfer/serial_link.h"
#include "transfer/transfer_block.h"

namespace rk570::simulator {

// What a pseudo-terminal shows of the line settings through the master's
// tcgetattr: the speed and the stop bits. It forces 8 data bits without
// parity whatever the program set, and it has no modem lines at all.
struct VisibleLine {
  int Speed = 0;  // baud, 0 when unknown
  int StopBits = 1;
};

struct ReadRequest {
  bool StrayByteFirst = false;  // a 0x00 before the first block
  int CutAfter = -1;            // stop after this many of the 840 bytes (-1: all)
};

// The data image of the demonstration (four channels) that the simulated
// radio holds before anything has been programmed.
transfer::RadioImage DemoRadioImage();

class RadioSimulator final {
 public:
  using Report = std::function<void(const std::string&)>;
  RadioSimulator(const transfer::RadioImage& stored, Report report);

  // A byte from the program at `seconds` since the start.
  void Receive(std::uint8_t byte, double seconds, const VisibleLine& line);
  void InputDiscarded(double seconds);

  // The bytes the radio sends when it is switched on in reading mode.
  std::vector<std::uint8_t> ReadReply(const ReadRequest& request) const;

  const transfer::RadioImage& Stored() const { return stored_; }
  int CompletedPasses() const { return completedPasses_; }
  int FramingErrors() const { return framingErrors_; }
  int BoxLinesAccepted() const { return boxLinesAccepted_; }
  // "passes complete 2, framing errors 0, box lines ok 3".
  std::string Summary() const;
  // The box has its three lines and no radio byte came since: a radio in
  // reading mode would be heard now.
  bool AwaitingRead() const { return stage_ == Stage::Radio && radioBytes_ == 0; }
  // Every complete pass since the box was set up carried the same image.
  bool PassesAgree() const { return passesAgree_; }
  // How often the box has been given its three lines.
  int Setups() const { return setups_; }
  bool PassInProgress() const { return nextBlock_ != 0; }
  // Nothing came for a while: a pass under way has been given up.
  void LineQuiet();

 private:
  enum class Stage { Idle, Box, Radio };
  void BoxByte(std::uint8_t byte, double seconds, const VisibleLine& line);
  void RadioByte(std::uint8_t byte, double seconds, const VisibleLine& line);
  void BlockComplete(double seconds);
  void EndPass(const char* why);

  transfer::RadioImage stored_;
  Report report_;
  Stage stage_ = Stage::Idle;
  // Box stage.
  std::size_t boxLine_ = 0;
  std::string boxText_;
  bool boxSettingsOk_ = true;
  int boxLinesAccepted_ = 0;
  int setups_ = 0;
  // Radio stage.
  long radioBytes_ = 0;
  bool radioSettingsReported_ = false;
  transfer::TransferBlock block_{};
  std::size_t blockPos_ = 0;
  double blockStart_ = 0.0;  // when the block's first byte came
  int nextBlock_ = 0;        // 0: waiting for the block at 0x100
  transfer::RadioImage passImage_{};
  double passStart_ = 0.0;
  int passes_ = 0;  // passes begun since the box was set up
  int completedPasses_ = 0;
  std::optional<transfer::RadioImage> firstPass_;
  bool passesAgree_ = true;
  int framingErrors_ = 0;
};

}  // namespace rk570::simulator
