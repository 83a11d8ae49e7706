/*
 * Programs several radios at once from one data file. The main thread loads and checks the file,
 * has the boxes set up, keeps a backup and starts one PortRun thread per link. The runs meet at
 * PromptGate, where the main thread asks its one question and hands the answer to all. After that
 * it draws progress until the runs are done, joins them and reports. Block counts and done flags
 * cross threads as atomics; an outcome is read only after the join.
 */
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "batch/image_command.h"
#include "batch/radio_session.h"
#include "data/escape_controls.h"
#include "transfer/interface_box.h"
#include "transfer/program_radio.h"
#include "ui/dialog_helpers.h"

namespace rk570::batch {

namespace {

using transfer::ProgrammingOutcome;

constexpr long TotalBlocks =
    static_cast<long>(transfer::ProgrammingPasses) * transfer::BlocksPerImage;

// Where the radios wait after their first ten blocks: the user is asked
// once for all of them, then all go on (or all stop).
class PromptGate {
 public:
  // `ports` must equal the number of runs started, and each run must count once, through Arrive or
  // Leave; otherwise AllArrived waits forever.
  explicit PromptGate(std::size_t ports) : ports_(ports) {}

  // A port at the gate; returns the user's answer.
  bool Arrive() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    // Ports and the main thread wait on the same condition variable for different things, so all
    // are woken: waking just one could pick another port and leave the main thread asleep.
    changed_.notify_all();
    changed_.wait(lock, [&] { return answer_.has_value(); });
    return *answer_;
  }
  // A port that ended before reaching the gate.
  void Leave() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++left_;
    changed_.notify_all();
  }
  // Waits until every port is at the gate or gone; false when none is there.
  bool AllArrived() {
    std::unique_lock<std::mutex> lock(mutex_);
    // With three ports, one failing early and two at the gate, 2 + 1 equals 3 and the user is
    // asked. If all three fail, waiting_ is 0 and there is nobody to ask for.
    changed_.wait(lock, [&] { return waiting_ + left_ == ports_; });
    return waiting_ > 0;
  }
  void Answer(bool goOn) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The answer is never cleared, so a waiting port that wakes late still finds it.
    answer_ = goOn;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t ports_;
  std::size_t waiting_ = 0;
  std::size_t left_ = 0;
  std::optional<bool> answer_;
};

// One radio's run, in a thread of its own.
class PortRun : public transfer::ProgrammingObserver {
 public:
  PortRun(std::unique_ptr<transfer::RadioLink> link, PromptGate& gate, RadioSetup& setup)
      : link_(std::move(link)), gate_(gate), setup_(setup) {}

  void Start(const transfer::RadioImage& image, std::function<void()> onEnd) {
    // The thread takes its own copy of the image but refers to this object, the gate and the
    // setup, so all three must outlive it; Join has to come before they are destroyed.
    thread_ = std::thread([this, image, onEnd = std::move(onEnd)] {
      // Ctrl-C is for the thread that reads the prompts.
      sigset_t interrupt;
      sigemptyset(&interrupt);
      sigaddset(&interrupt, SIGINT);
      // The mask belongs to this thread alone; a Ctrl-C sent to the process goes to a thread that
      // has not blocked it.
      pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
      outcome_ = transfer::SendProgrammingPasses(*link_, image, *this);
      // A run that failed before the gate must still be counted, or the main thread would never
      // get past AllArrived.
      if (!atGate_) gate_.Leave();
      // Set after the outcome and before the wake-up, so that whoever onEnd wakes finds this run
      // done.
      done_ = true;
      onEnd();
    });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  bool RadioSwitchedOn() override {
    atGate_ = true;
    return gate_.Arrive();
  }
  bool KeepSending(int pass, int block) override {
    // Turns the pass, counted from 1, and the block within it into one running count: pass 3,
    // block 2 is two whole images plus 2. A single atomic number keeps the progress display from
    // pairing the pass of one moment with the block of another.
    blocksSent_ = static_cast<long>(pass - 1) * transfer::BlocksPerImage + block;
    // The runs ask this from their own threads, side by side, so stopRequested must bear
    // concurrent calls.
    return !setup_.stopRequested();
  }

  const transfer::RadioLink& Link() const { return *link_; }
  long BlocksSent() const { return blocksSent_; }
  bool Done() const { return done_; }
  ProgrammingOutcome Outcome() const { return outcome_; }

 private:
  std::unique_ptr<transfer::RadioLink> link_;
  PromptGate& gate_;
  RadioSetup& setup_;
  std::thread thread_;
  std::atomic<long> blocksSent_{0};
  std::atomic<bool> done_{false};
  bool atGate_ = false;
  ProgrammingOutcome outcome_ = ProgrammingOutcome::PortFailed;
};

// Undoes the running count of KeepSending. The 1 is taken off first so that a full image still
// belongs to its own pass: BlocksPerImage blocks are pass 1, last block, and one more is pass 2,
// block 1. Before the first block it is pass 1, block 0.
int PassOf(long blocks) {
  return blocks == 0 ? 1 : static_cast<int>((blocks - 1) / transfer::BlocksPerImage + 1);
}
int BlockOf(long blocks) {
  return blocks == 0 ? 0 : static_cast<int>((blocks - 1) % transfer::BlocksPerImage + 1);
}

std::string ProgressLine(const PortRun& run) {
  const long blocks = run.BlocksSent();
  const long bytes = blocks * transfer::TransferBlockSize;
  return data::EscapeControls(run.Link().Device()) + " " + ProgressBar(blocks, TotalBlocks, 10) +
         " " + transfer::ProgressText(PassOf(blocks), BlockOf(blocks)) + ", " +
         std::to_string(bytes) + " of " +
         std::to_string(TotalBlocks * transfer::TransferBlockSize) + " bytes";
}

// Progress until every run has ended: on a terminal a bar per port,
// redrawn in place; otherwise a line each time a port completes a pass.
void ShowProgress(std::vector<std::unique_ptr<PortRun>>& runs, Streams& streams, std::mutex& mutex,
                  std::condition_variable& ended) {
  std::vector<int> passesShown(runs.size(), 0);
  bool drawn = false;
  for (;;) {
    bool allDone = true;
    // Sampled before drawing: a run that ends while the lines are drawn gets one more round, so
    // the last display shows final counts.
    for (const auto& run : runs) allDone = allDone && run->Done();
    if (streams.errIsTerminal) {
      // The last line is left without a line end, so the cursor is still on it: three ports need
      // two steps up. A single port needs none, and is left out because terminals commonly take a
      // count of 0 as 1.
      if (drawn && runs.size() > 1) streams.err << "\033[" << runs.size() - 1 << "A";
      for (std::size_t i = 0; i < runs.size(); ++i) {
        streams.err << "\r\033[K" << FitToTerminal(ProgressLine(*runs[i]), streams)
                    << (i + 1 < runs.size() ? "\n" : "");
      }
      streams.err << std::flush;
      drawn = true;
    } else {
      for (std::size_t i = 0; i < runs.size(); ++i) {
        // Rounds down, so a pass counts only when all its blocks are sent. If two passes end
        // between two looks, the loop below still prints a line for each.
        const int passes = static_cast<int>(runs[i]->BlocksSent() / transfer::BlocksPerImage);
        for (int p = passesShown[i] + 1; p <= passes; ++p) {
          streams.err << data::EscapeControls(runs[i]->Link().Device()) << ": pass " << p << " of "
                      << transfer::ProgrammingPasses << " sent\n";
        }
        passesShown[i] = passes;
      }
    }
    if (allDone) break;
    std::unique_lock<std::mutex> lock(mutex);
    // The time limit sets the redraw rate and also covers a run that ends between the check above
    // and this wait, whose wake-up would be missed. Waking early only costs an extra redraw.
    ended.wait_for(lock, std::chrono::milliseconds(streams.errIsTerminal ? 500 : 1000));
  }
  if (streams.errIsTerminal) streams.err << "\n";
}

// "DEV: programmed (100 passes)" and the like; true when programmed.
bool Report(const PortRun& run, Streams& streams) {
  const long blocks = run.BlocksSent();
  const std::string device = data::EscapeControls(run.Link().Device());
  switch (run.Outcome()) {
    case ProgrammingOutcome::Completed:
      streams.out << device << ": programmed (" << transfer::ProgrammingPasses << " passes)\n";
      return true;
    case ProgrammingOutcome::Stopped:
      streams.out << device << ": stopped by Ctrl-C after pass " << PassOf(blocks) << ", block "
                  << BlockOf(blocks) << "\n";
      return false;
    case ProgrammingOutcome::Cancelled:
      streams.out << device << ": stopped before the radio was switched on\n";
      return false;
    case ProgrammingOutcome::PortFailed:
      // Leaves the switch for the failure line below, which needs the link's own error text.
      break;
  }
  streams.out << device << ": failed after " << blocks * transfer::TransferBlockSize
              << " bytes: " << data::EscapeControls(run.Link().Error()) << "\n";
  return false;
}

}  // namespace

int RunProgramCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  data::ProgrammingData data;
  transfer::RadioImage image{};
  // The file is loaded and checked before any port is opened, so a bad file costs the user no work
  // at the radios.
  if (!LoadProgrammingData(options.file, options.model, data, image, streams.err)) return 1;

  std::vector<std::unique_ptr<transfer::RadioLink>> links =
      PrepareInterfaceBoxes(options.ports, "nothing was sent", streams, setup);
  if (links.empty()) return 1;
  if (!Instruct(transfer::ContinueProgrammingText, streams, setup)) {
    SayStopped("the interface boxes are set up, nothing was sent", streams);
    return 1;
  }
  // Kept before the first byte is sent, so a run that is stopped or fails halfway has its backup
  // too.
  KeepBackup(data::BackupKind::Programmed, data, streams, setup);

  // The gate, mutex and condition variable are declared before the runs that refer to them, and so
  // are destroyed after them.
  PromptGate gate(links.size());
  std::mutex mutex;
  std::condition_variable ended;
  std::vector<std::unique_ptr<PortRun>> runs;
  for (auto& link : links) runs.push_back(std::make_unique<PortRun>(std::move(link), gate, setup));
  for (auto& run : runs) {
    run->Start(image, [&] {
      const std::lock_guard<std::mutex> lock(mutex);
      ended.notify_all();
    });
  }
  if (gate.AllArrived()) {
    // The prompt is answered before Answer takes the gate's lock. A refusal is passed on as well,
    // since the ports at the gate wait until they get some answer.
    gate.Answer(Instruct(transfer::ProgramSwitchOnText, streams, setup));
    streams.err << "Programming... (Ctrl-C stops at the next block)\n";
  }
  ShowProgress(runs, streams, mutex, ended);
  for (auto& run : runs) run->Join();

  bool all = true;
  bool anyRadioHeard = false;  // the LED tells the result of a run the port did not end
  for (const auto& run : runs) {
    // Report stands first in the condition so that it runs for each port, even after an earlier
    // one failed.
    all = Report(*run, streams) && all;
    anyRadioHeard = anyRadioHeard || run->Outcome() != ProgrammingOutcome::PortFailed;
  }
  // As the full-screen tool: a port failure is its message, not the LED box.
  if (anyRadioHeard) {
    for (const std::string& line : ui::BoxTextLines(transfer::ProgrammingResultText)) {
      streams.err << line << "\n";
    }
  }
  return all ? 0 : 1;
}

}  // namespace rk570::batch
