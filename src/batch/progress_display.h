#pragma once
// What each port of a run with several radios is doing, on the error stream
// while its thread works: the full device names once, then on a terminal a
// bar per port redrawn in place (fitted to the width, taken again after a
// resize), a port that fails told at once above the bars, and each bar left
// showing where its run ended. Without a terminal, what a run writes as it
// goes (a line per step, or nothing).

#include <condition_variable>
#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "batch/radio_commands.h"
#include "batch/radio_session.h"

namespace rk570::batch {

// One port's run as the display shows it, asked from the main thread while
// the run goes on in a thread of its own.
class ShownRun {
 public:
  virtual const RunPort& Port() const = 0;
  virtual bool Done() const = 0;
  // The word before the bar: "sending", "reading", "failed"...
  virtual std::string Status() const = 0;
  // The bar and what follows it: "[###.......] Pass 31 of 100, 1:09 left, 25865 bytes".
  virtual std::string Progress() const = 0;
  // Once Done: why the port failed, told at once ("" when it did not).
  virtual std::string Failure() const = 0;
  // Without a terminal: the lines of the steps done since last asked.
  virtual void WriteSteps(std::ostream& err) = 0;

 protected:
  ~ShownRun() = default;
};

class ProgressDisplay {
 public:
  // `statusWidth`: the longest of the run's status words, for the bars to line up.
  ProgressDisplay(std::vector<ShownRun*> runs, std::size_t statusWidth, Streams& streams);

  // "1 ttyUSB0: /dev/serial/by-id/usb-..." for each port.
  void ListDevices();
  // The ports that have failed since the last call, one message each.
  void TellFailures();
  // The bars redrawn, or without a terminal the steps done since last time.
  void Show();
  // Failures told and the display shown until every run is done: again
  // whenever one ends, else every half second (every second without a
  // terminal); the last bars then end their line.
  void FollowUntilAllDone();
  // From a run's thread as it ends: the display wakes.
  void RunEnded();
  // True once bars have been drawn over the line the cursor was on.
  bool Drawn() const { return drawn_; }

 private:
  std::string Line(const ShownRun& run) const;
  void BackToFirstBar();
  void TakeNewWidth();
  void DrawBars(bool over);
  bool AllDone() const;

  std::vector<ShownRun*> runs_;
  std::size_t statusWidth_;
  Streams& streams_;
  std::vector<char> told_;
  std::size_t labelWidth_ = 0;
  bool drawn_ = false;
  std::vector<std::size_t> drawnLengths_;  // of the bars on the terminal now
  std::mutex mutex_;
  std::condition_variable ended_;
};

}  // namespace rk570::batch
