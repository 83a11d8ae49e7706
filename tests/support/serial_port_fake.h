#pragma once
// A serial line in memory for tests: records what is written with the time
// and the settings in force, delivers scripted input at scripted times, and
// fails on request. Time comes from the clock given (a ManualClock in tests,
// so a run of minutes takes no time).

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pc/serial_port.h"

namespace rk570::pc {

struct FakeSerialLine {
  explicit FakeSerialLine(Clock& c) : clock(c) {}

  struct Sent {
    std::uint8_t byte;
    TimePoint time;
    int setting;  // index into `settings`, -1 before any Configure
  };
  struct Incoming {
    std::uint8_t byte;
    TimePoint availableAt;
  };

  Clock& clock;

  // Record.
  std::vector<SerialSettings> settings;  // every Configure, in order
  std::vector<termios> termiosBuilt;     // BuildTermios of each, on a zeroed structure
  std::vector<Sent> sent;
  std::vector<TimePoint> discards;
  std::vector<TimePoint> drains;
  int opens = 0;
  int openPorts = 0;
  bool dtr = false;
  bool rts = true;

  // Input: each byte becomes readable at its time.
  std::deque<Incoming> input;
  void Deliver(const std::vector<std::uint8_t>& bytes, TimePoint at = {});

  // Failures: Open fails with this reason when set; writes fail after this
  // many bytes (-1 never); reads fail once the input is empty.
  std::string openError;
  long failAfterWrites = -1;
  bool failReadsWhenEmpty = false;
  std::string failure = "Input/output error";

  // Called after each byte written (a test presses keys at a given byte).
  std::function<void(std::size_t count)> onWrite;
  // Called as each read begins, before it looks at the input or the clock
  // (a test holds one line's reader back while another line is read).
  std::function<void()> beforeRead;

  std::vector<std::uint8_t> SentBytes() const;
};

class FakeSerialOpener final : public SerialOpener {
 public:
  // Every device name opens onto `line`, except those given in `missing`.
  explicit FakeSerialOpener(FakeSerialLine& line) : line_(line) {}
  Result<std::unique_ptr<SerialPort>> Open(const std::string& device) override;
  std::map<std::string, std::string> missing;  // device -> reason
  std::vector<std::string> opened;

 private:
  FakeSerialLine& line_;
};

}  // namespace rk570::pc
