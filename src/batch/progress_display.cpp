#include "batch/progress_display.h"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "batch/failure_message.h"
#include "data/escape_controls.h"

namespace rk570::batch {

namespace {

// A label longer than this is cut in the bars; the device list has it whole.
constexpr std::size_t LabelMost = 16;

}  // namespace

ProgressDisplay::ProgressDisplay(std::vector<ShownRun*> runs, std::size_t statusWidth,
                                 Streams& streams)
    : runs_(std::move(runs)), statusWidth_(statusWidth), streams_(streams), told_(runs_.size(), 0) {
  for (const ShownRun* run : runs_) {
    labelWidth_ = std::max(labelWidth_, std::min(run->Port().Label.Text().size(), LabelMost));
  }
}

void ProgressDisplay::ListDevices() {
  for (const ShownRun* run : runs_) {
    streams_.err << run->Port().Label.Text() << ": " << data::EscapeControls(run->Port().Device)
                 << "\n";
  }
}

void ProgressDisplay::TellFailures() {
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const ShownRun& run = *runs_[i];
    if (told_[i] != 0 || !run.Done()) continue;
    const std::string failure = run.Failure();
    if (failure.empty()) continue;
    told_[i] = 1;
    // Where the first bar was: the message takes its row, the bars move down.
    if (drawn_) BackToFirstBar();
    PrintFailure(streams_.err, run.Port().Label.Text(), failure);
    if (drawn_) DrawBars(false);
  }
}

void ProgressDisplay::Show() {
  if (streams_.errIsTerminal) {
    DrawBars(drawn_);
    return;
  }
  for (ShownRun* run : runs_) run->WriteSteps(streams_.err);
  streams_.err << std::flush;
}

void ProgressDisplay::FollowUntilAllDone() {
  for (;;) {
    const bool allDone = AllDone();
    TellFailures();
    Show();
    if (allDone) break;
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait_for(lock, std::chrono::milliseconds(streams_.errIsTerminal ? 500 : 1000));
  }
  if (drawn_) streams_.err << "\n" << std::flush;
}

void ProgressDisplay::RunEnded() {
  const std::lock_guard<std::mutex> lock(mutex_);
  ended_.notify_all();
}

bool ProgressDisplay::AllDone() const {
  return std::all_of(runs_.begin(), runs_.end(), [](const ShownRun* run) { return run->Done(); });
}

// "1 ttyUSB0 sending [###.......] Pass 31 of 100, 1:09 left, 25865 bytes".
std::string ProgressDisplay::Line(const ShownRun& run) const {
  std::string label = run.Port().Label.Text().substr(0, LabelMost);
  label.resize(labelWidth_, ' ');
  std::string status = run.Status();
  status.resize(std::max(statusWidth_, status.size()), ' ');
  return label + " " + status + " " + run.Progress();
}

// From the end of the last bar to the start of the first, clearing them.
// A terminal made narrower since has wrapped each onto more rows (most
// terminals do), so the rows are counted at its width now.
void ProgressDisplay::BackToFirstBar() {
  TakeNewWidth();
  const auto width = static_cast<std::size_t>(std::max(streams_.errColumns, 1));
  std::size_t rows = 0;
  for (const std::size_t length : drawnLengths_) {
    rows += std::max<std::size_t>(1, (length + width - 1) / width);
  }
  if (rows > 1) streams_.err << "\033[" << rows - 1 << "A";
  streams_.err << "\r\033[J";
}

void ProgressDisplay::TakeNewWidth() {
  if (const int columns = streams_.newColumns(); columns > 0) streams_.errColumns = columns;
}

// Every bar, from the cursor's row (or, `over`, over those drawn before).
void ProgressDisplay::DrawBars(bool over) {
  if (over) {
    BackToFirstBar();
  } else {
    TakeNewWidth();
  }
  drawnLengths_.clear();
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const std::string line = FitToTerminal(Line(*runs_[i]), streams_);
    streams_.err << "\r\033[K" << line << (i + 1 < runs_.size() ? "\n" : "");
    drawnLengths_.push_back(line.size());
  }
  streams_.err << std::flush;
  drawn_ = true;
}

}  // namespace rk570::batch
