#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "batch/image_command.h"
#include "batch/progress_display.h"
#include "batch/radio_session.h"
#include "batch/read_back.h"
#include "data/escape_controls.h"
#include "data/text_rules.h"
#include "transfer/interface_box.h"
#include "transfer/program_radio.h"
#include "transfer/transfer_block.h"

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

// Undoes the running count of KeepSending. The 1 is taken off first so that a full image still
// belongs to its own pass: BlocksPerImage blocks are pass 1, last block, and one more is pass 2,
// block 1. Before the first block it is pass 1, block 0.
int PassOf(long blocks) {
  return blocks == 0 ? 1 : static_cast<int>((blocks - 1) / transfer::BlocksPerImage + 1);
}
int BlockOf(long blocks) {
  return blocks == 0 ? 0 : static_cast<int>((blocks - 1) % transfer::BlocksPerImage + 1);
}

// "failed after 4935 bytes: Input/output error"
std::string FailureText(long blocksSent, const Failure& failure) {
  return "failed after " + std::to_string(blocksSent * transfer::TransferBlockSize) +
         " bytes: " + failure.Reason;
}

// One radio's run, in a thread of its own; its bar: "sending [###.......]
// Pass 31 of 100, 1:09 left, 25865 bytes", and once it has failed or
// stopped no time left, only where it ended: "failed  [#.........] Pass 3
// of 100, 2345 bytes". Without a terminal, a line each time it completes a
// pass.
class PortRun final : public transfer::ProgrammingObserver, public ShownRun {
 public:
  PortRun(RunPort& port, PromptGate& gate, RadioSetup& setup)
      : port_(port), gate_(gate), setup_(setup) {}

  void Start(const transfer::RadioImage& image, std::function<void()> onEnd) {
    thread_ = std::thread([this, image, onEnd = std::move(onEnd)] {
      LeaveStopSignalsToTheMainThread();
      const pc::TimePoint start = setup_.clock.Now();
      outcome_ = transfer::SendProgrammingPasses(*port_.Link, image, *this);
      seconds_ = pc::SecondsSince(setup_.clock, start);
      // Done before it leaves the gate: the prompt tells the runs that have
      // ended by then.
      done_ = true;
      if (!atGate_) gate_.Leave();
      onEnd();
    });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  bool RadioSwitchedOn() override {
    blocksSent_ = transfer::PromptAfterBlock;  // the first ten have left
    atGate_ = true;
    return gate_.Arrive();
  }
  bool KeepSending(int pass, int block) override {
    blocksSent_ = static_cast<long>(pass - 1) * transfer::BlocksPerImage + block;
    return !setup_.stopRequested();
  }

  const RunPort& Port() const override { return port_; }
  long BlocksSent() const { return blocksSent_; }
  bool Done() const override { return done_; }

  std::string Status() const override {
    if (!Done()) return "sending";
    if (!Outcome()) return "failed";
    switch (*Outcome()) {
      case ProgrammingOutcome::Completed:
        return "sent";
      case ProgrammingOutcome::Stopped:
      case ProgrammingOutcome::Cancelled:
        break;
    }
    return "stopped";
  }
  std::string Progress() const override {
    const long blocks = BlocksSent();
    const bool goingOn = !Done() || Outcome() == ProgrammingOutcome::Completed;
    const std::string pass = goingOn ? transfer::ProgressText(PassOf(blocks), BlockOf(blocks))
                                     : "Pass " + std::to_string(PassOf(blocks)) + " of " +
                                           std::to_string(transfer::ProgrammingPasses);
    return ProgressBar(blocks, TotalBlocks, 10) + " " + pass + ", " +
           std::to_string(blocks * transfer::TransferBlockSize) + " bytes";
  }
  std::string Failure() const override {
    return Outcome() ? "" : FailureText(BlocksSent(), Outcome().error());
  }
  void WriteSteps(std::ostream& err) override {
    const int passes = static_cast<int>(BlocksSent() / transfer::BlocksPerImage);
    for (int p = passesShown_ + 1; p <= passes; ++p) {
      err << port_.Label.Text() << ": pass " << p << " of " << transfer::ProgrammingPasses
          << " sent\n";
    }
    passesShown_ = passes;
  }

  // Once Done.
  const Result<ProgrammingOutcome>& Outcome() const { return outcome_; }
  // How long the run took, the wait at the prompt included; once Done.
  double Seconds() const { return seconds_; }

 private:
  RunPort& port_;
  PromptGate& gate_;
  RadioSetup& setup_;
  std::thread thread_;
  std::atomic<long> blocksSent_{0};
  std::atomic<bool> done_{false};
  bool atGate_ = false;
  Result<ProgrammingOutcome> outcome_ = Fail(FailureKind::System, "");
  double seconds_ = 0.0;
  int passesShown_ = 0;  // without a terminal, the passes told
};

// "1 ttyUSB0: sent 100 passes" and the like; true when all were sent.
bool Report(const PortRun& run, Streams& streams, const RadioSetup& setup) {
  const long blocks = run.BlocksSent();
  streams.out << run.Port().Label.Text() << ": ";
  if (!run.Outcome()) {
    streams.out << data::EscapeControls(FailureText(blocks, run.Outcome().error())) << "\n";
    return false;
  }
  switch (*run.Outcome()) {
    case ProgrammingOutcome::Completed:
      // The radio answers nothing while it is programmed: what is known is
      // what was sent; its LED tells the rest.
      streams.out << "sent " << transfer::ProgrammingPasses << " passes\n";
      return true;
    case ProgrammingOutcome::Stopped:
      streams.out << "stopped by " << setup.stopCause() << " after pass " << PassOf(blocks)
                  << ", block " << BlockOf(blocks) << "\n";
      return false;
    case ProgrammingOutcome::Cancelled:
      break;
  }
  streams.out << "stopped before the radio was switched on\n";
  return false;
}

// What a batch came to on one port, for its summary line, its job line and
// the totals.
struct PortResult {
  const RunPort* Port = nullptr;
  data::JobResult Result = data::JobResult::Failed;
  std::string Verdict;  // after "1 ttyUSB0: "
  double Seconds = 0.0;
};

// One batch: the passes on every usable port at once, the prompt once for
// all, the progress; with `verify`, the read instruction once and every
// radio that took all the passes read back and compared.
struct BatchRun {
  const RadioOptions& options;
  const data::ProgrammingData& data;
  const transfer::RadioImage& image;
  Streams& streams;
  RadioSetup& setup;
  // After each batch's summary, the lines about the LED: it tells the
  // result of a run that its port did not end.
  bool ledTellsTheRest = false;

  std::vector<PortResult> Run(std::vector<RunPort>& ports) {
    std::vector<RunPort*> usable;
    for (RunPort& port : ports) {
      if (port.Link) usable.push_back(&port);
    }
    PromptGate gate(usable.size());
    std::vector<std::unique_ptr<PortRun>> runs;
    std::vector<ShownRun*> shown;
    for (RunPort* port : usable) {
      runs.push_back(std::make_unique<PortRun>(*port, gate, setup));
      shown.push_back(runs.back().get());
    }
    ProgressDisplay display(shown, std::string_view("stopped").size(), streams);
    for (auto& run : runs) run->Start(image, [&] { display.RunEnded(); });
    bool prompted = false;
    if (gate.AllArrived()) {
      display.TellFailures();  // those that failed in their first blocks
      prompted = true;
      const bool switchedOn =
          Instruct(transfer::ProgramSwitchOnText, streams, setup) == StepEnd::GoOn;
      gate.Answer(switchedOn);
      if (switchedOn) streams.err << "Programming... (Ctrl-C stops at the next block)\n";
    }
    if (prompted) display.ListDevices();
    display.FollowUntilAllDone();
    for (auto& run : runs) run->Join();

    std::vector<PortResult> results;
    bool anyRadioHeard = false;
    for (const auto& run : runs) {
      PortResult result{&run->Port(), transfer::JobResultOf(run->Outcome()), {}, run->Seconds()};
      std::ostringstream verdict;
      Streams into{streams.in, verdict, streams.err};
      Report(*run, into, setup);
      result.Verdict = verdict.str().substr(run->Port().Label.Text().size() + 2);
      result.Verdict.pop_back();  // its line end
      results.push_back(std::move(result));
      anyRadioHeard = anyRadioHeard || run->Outcome().has_value();
    }
    // As the full-screen tool: a port failure is its message, not the LED box.
    ledTellsTheRest = anyRadioHeard && !options.verify;
    if (options.verify) ReadBack(results);
    return results;
  }

  // Every radio that took all the passes is read and compared with what it
  // was sent; the image read back is kept as a read backup.
  void ReadBack(std::vector<PortResult>& results) {
    std::vector<RunPort*> sent;
    std::vector<PortResult*> toRead;
    for (PortResult& result : results) {
      if (result.Result != data::JobResult::Sent) continue;
      sent.push_back(const_cast<RunPort*>(result.Port));
      toRead.push_back(&result);
    }
    if (sent.empty()) return;
    const pc::TimePoint start = setup.clock.Now();
    if (Instruct(transfer::ReadSwitchOnText, streams, setup) != StepEnd::GoOn) {
      for (PortResult* result : toRead) {
        result->Result = data::JobResult::Stopped;
        result->Verdict = "sent 100 passes, not read back (stopped)";
      }
      return;
    }
    const std::vector<PortReading> readings = ReadEveryRadio(sent, streams, setup);
    const std::string fileName = InputBaseName(options.file);
    for (std::size_t i = 0; i < toRead.size(); ++i) {
      PortResult& result = *toRead[i];
      const PortReading& reading = readings[i];
      result.Seconds += pc::SecondsBetween(start, reading.Ended);
      if (reading.Result != data::JobResult::Read) {
        result.Result = reading.Result;
        result.Verdict = UnreadText(reading, setup);
        continue;
      }
      KeepBackup(data::BackupKind::Read, DataOfImage(reading.Image, data.Model), streams, setup);
      const std::string difference = DifferenceInWords(image, reading.Image, data, fileName);
      result.Result = difference.empty() ? data::JobResult::Verified : data::JobResult::Differs;
      result.Verdict = difference.empty() ? "verified" : "differs: " + difference;
    }
  }
};

// Radios of every batch, by what became of them.
struct Totals {
  int Batches = 0;
  int Programmed = 0;  // took all 100 passes
  int Verified = 0;
  int Differing = 0;
  int Failed = 0;  // failed, did not answer or were stopped

  void Add(const std::vector<PortResult>& results) {
    ++Batches;
    for (const PortResult& result : results) {
      switch (result.Result) {
        case data::JobResult::Verified:
          ++Verified;
          ++Programmed;
          break;
        case data::JobResult::Differs:
          ++Differing;
          ++Programmed;
          break;
        case data::JobResult::Sent:
          ++Programmed;
          break;
        case data::JobResult::NoAnswer:
          ++Programmed;
          ++Failed;
          break;
        default:
          ++Failed;
          break;
      }
    }
  }
};

enum class NextBatch { Go, Stop, Interrupted };

// Between batches: the ports whose radio failed named again, then the
// question; "q" (or the end of the input) stops.
NextBatch AskForNextBatch(const std::vector<PortResult>& last, Streams& streams,
                          RadioSetup& setup) {
  for (const PortResult& result : last) {
    if (result.Result == data::JobResult::Verified || result.Result == data::JobResult::Sent) {
      continue;
    }
    streams.err << "Take off again: " << result.Port->Label.Text() << ": " << result.Verdict
                << "\n";
  }
  if (setup.stopRequested()) return NextBatch::Interrupted;
  streams.dropTypeAhead();
  streams.err << "Put the next radios on the ports, then press Enter (q and Enter: stop) "
              << std::flush;
  std::string answer;
  const bool entered = static_cast<bool>(std::getline(streams.in, answer));
  if (!streams.inIsTerminal || !entered) streams.err << "\n";
  if (setup.stopRequested()) return NextBatch::Interrupted;
  if (!entered || answer == "q" || answer == "Q") return NextBatch::Stop;
  return NextBatch::Go;
}

}  // namespace

int RunProgramCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup) {
  data::ProgrammingData data;
  transfer::RadioImage image{};
  if (!LoadProgrammingData(options.file, options.model, data, image, streams.err)) return 1;

  constexpr std::string_view nothingSent = "nothing was sent";
  std::vector<RunPort> ports;
  if (const StepEnd end =
          OpenPorts(options.ports, options.skipBadPorts, nothingSent, ports, streams, setup);
      end != StepEnd::GoOn) {
    return ExitStatusOf(end);
  }
  if (const StepEnd end =
          PrepareInterfaceBoxes(ports, options.skipBadPorts, nothingSent, streams, setup);
      end != StepEnd::GoOn) {
    return ExitStatusOf(end);
  }
  const std::vector<std::uint8_t> imageBytes(image.begin(), image.end());
  if (const StepEnd end = Instruct(transfer::ContinueProgrammingText, streams, setup);
      end != StepEnd::GoOn) {
    SayStopped("the interface boxes are set up, nothing was sent", streams, setup);
    for (const RunPort& port : ports) {
      if (!port.Link) continue;
      RecordJob({data::JobCommand::Program, port.Device, options.file, imageBytes,
                 data::JobResult::Stopped},
                streams, setup);
    }
    return ExitStatusOf(end);
  }
  const std::string backup = KeepBackup(data::BackupKind::Programmed, data, streams, setup);

  bool all = true;
  Totals totals;
  BatchRun batch{options, data, image, streams, setup};
  for (;;) {
    if (options.repeat) streams.err << "Batch " << totals.Batches + 1 << "\n";
    const std::vector<PortResult> results = batch.Run(ports);
    totals.Add(results);
    const data::JobResult good = options.verify ? data::JobResult::Verified : data::JobResult::Sent;
    all = all && results.size() == ports.size();
    auto result = results.begin();
    for (const RunPort& port : ports) {
      if (!port.Link) {
        SayNotUsed(port, streams);
        continue;
      }
      streams.out << port.Label.Text() << ": " << result->Verdict << "\n";
      all = all && result->Result == good;
      RecordJob({data::JobCommand::Program, port.Device, options.file, imageBytes, result->Result,
                 result->Seconds, backup},
                streams, setup);
      ++result;
    }
    streams.out << std::flush;
    if (batch.ledTellsTheRest) {
      for (const std::string& line : data::BoxTextLines(transfer::ProgrammingResultText)) {
        streams.err << line << "\n";
      }
    }
    if (!options.repeat || setup.stopRequested()) break;
    const NextBatch next = AskForNextBatch(results, streams, setup);
    if (next != NextBatch::Go) break;
  }
  if (options.repeat) {
    streams.out << "Totals: " << totals.Batches << (totals.Batches == 1 ? " batch, " : " batches, ")
                << totals.Programmed << " programmed, ";
    if (options.verify) {
      streams.out << totals.Verified << " verified, " << totals.Differing << " differing, ";
    }
    streams.out << totals.Failed << " failed\n";
  }
  const int status = all ? 0 : setup.stopRequested() ? ExitInterrupted : 1;
  return StatusWithResultsWritten(status, 1, streams);
}

}  // namespace rk570::batch
