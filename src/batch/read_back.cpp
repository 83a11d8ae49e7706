/*
 * Reads several radios in parallel and puts into words how a radio differs from its file.
 * ReadSeveralRadios takes the ports through the shared steps and hands the usable ones to
 * ReadEveryRadio, which gives each a PortRead: a thread that reads, and the view of it that the
 * display asks for. The thread updates its byte count as it goes and fills in its PortReading
 * before it sets the done flag, so the reading may be looked at only after that flag or the join.
 */
#include "batch/read_back.h"

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include "batch/progress_display.h"
#include "data/escape_controls.h"
#include "data/programming_data_differences.h"
#include "transfer/interface_box.h"
#include "transfer/read_radio.h"

namespace rk570::batch {

namespace {

constexpr std::size_t DifferencesNamed = 2;

// Result starts out as Failed, so a cut read and a port failure set only Problem. Ended is left to
// the thread that did the read.
PortReading ReadingOf(const transfer::Reception& reception) {
  PortReading reading;
  if (reception.image) {
    reading.Result = data::JobResult::Read;
    reading.Image = *reception.image;
    return reading;
  }
  switch (reception.image.error().Kind) {
    case FailureKind::TimedOut:
      if (reception.bytes == 0) {
        reading.Result = data::JobResult::NoAnswer;
      } else {
        reading.Problem = "the read was cut short after " + std::to_string(reception.bytes) +
                          " of " + std::to_string(transfer::ReceiveBufferSize) + " bytes";
      }
      break;
    case FailureKind::Stopped:
      reading.Result = data::JobResult::Stopped;
      break;
    case FailureKind::System:
    case FailureKind::BadInput:
      reading.Problem = transfer::PortFailureReason(reception.image.error());
      break;
  }
  return reading;
}

// One radio read in a thread of its own; its bar: "reading [####......]
// 336 of 840 bytes" ("waiting" until the radio sends its first block).
class PortRead final : public ShownRun {
 public:
  explicit PortRead(RunPort& port) : port_(port) {}

  // The thread keeps `this`, so the object must stay at its address until Join; held through a
  // unique_ptr, it does so while the vector of reads grows. The port must have its Link.
  void Start(pc::Clock& clock, std::function<void()> onEnd) {
    thread_ = std::thread([this, &clock, onEnd = std::move(onEnd)] {
      LeaveStopSignalsToTheMainThread();
      transfer::RadioLink& link = *port_.Link;
      const transfer::Reception reception =
          transfer::ReceiveRadioImage(link, [this](int bytes) { bytes_ = bytes; });
      bytes_ = reception.bytes;  // a read cut short within a block ends where it ended
      reading_ = ReadingOf(reception);
      reading_.Ended = clock.Now();
      // The order matters: reading_ is not atomic, so it must be complete before the flag lets
      // others read it, and onEnd comes last so that a display it wakes finds Done() true.
      done_ = true;
      onEnd();
    });
  }
  // Must be called before a started read is destroyed, since destroying a joinable std::thread
  // ends the program. A second call does nothing.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  // Once joined.
  const PortReading& Reading() const { return reading_; }

  const RunPort& Port() const override { return port_; }
  bool Done() const override { return done_; }
  std::string Status() const override {
    // Until done_ is set the thread may be writing reading_, so the word comes from the byte count
    // alone.
    if (!Done()) return bytes_ == 0 ? "waiting" : "reading";
    switch (reading_.Result) {
      case data::JobResult::Read:
        return "read";
      case data::JobResult::NoAnswer:
        return "no answer";
      case data::JobResult::Stopped:
        return "stopped";
      default:
        break;
    }
    return "failed";
  }
  std::string Progress() const override {
    // One load serves both the bar and the figure, so they agree even when a block arrives in
    // between.
    const int bytes = bytes_;
    return ProgressBar(bytes, transfer::ReceiveBufferSize, 10) + " " + std::to_string(bytes) +
           " of " + std::to_string(transfer::ReceiveBufferSize) + " bytes";
  }
  // Needs Done() to be true, as reading_ is read without a check. No answer and a stop give "" and
  // show only in the status word.
  std::string Failure() const override {
    return reading_.Result == data::JobResult::Failed ? "failed: " + reading_.Problem : "";
  }
  void WriteSteps(std::ostream& /*err*/) override {}

 private:
  RunPort& port_;
  std::thread thread_;
  std::atomic<int> bytes_{0};
  std::atomic<bool> done_{false};
  PortReading reading_;
};

}  // namespace

std::vector<PortReading> ReadEveryRadio(const std::vector<RunPort*>& ports, Streams& streams,
                                        RadioSetup& setup) {
  streams.err << "Reading " << ports.size() << (ports.size() == 1 ? " radio" : " radios") << "...\n"
              << std::flush;
  std::vector<std::unique_ptr<PortRead>> reads;
  std::vector<ShownRun*> shown;
  for (RunPort* port : ports) {
    reads.push_back(std::make_unique<PortRead>(*port));
    shown.push_back(reads.back().get());
  }
  // "no answer" is the longest word Status() gives, 9 characters; a longer one added there must be
  // named here.
  ProgressDisplay display(shown, std::string_view("no answer").size(), streams);
  // Each thread ends by calling into the display, so the display is made before they start and the
  // joins below finish before it goes.
  for (auto& read : reads) read->Start(setup.clock, [&] { display.RunEnded(); });
  // Without a terminal nothing more is written until the verdicts: the
  // error stream of a script keeps its lines.
  if (streams.errIsTerminal) {
    display.ListDevices();
    display.FollowUntilAllDone();
  }
  std::vector<PortReading> readings;
  // Joining in port order keeps the readings in that order, whichever radio ends first. Without a
  // terminal these joins are the whole wait.
  for (auto& read : reads) {
    read->Join();
    readings.push_back(read->Reading());
  }
  // The bars, redrawn after the stop, have covered the "^C" the terminal echoed.
  if (setup.stopRequested() && !display.Drawn()) StartAfterAnEchoedCtrlC(streams, setup);
  return readings;
}

StepEnd ReadSeveralRadios(const std::vector<std::string>& devices, bool skipBadPorts,
                          std::vector<RunPort>& ports, std::vector<RunPort*>& usable,
                          std::vector<PortReading>& readings, Streams& streams, RadioSetup& setup) {
  constexpr std::string_view nothingDone = "nothing was read";
  if (const StepEnd end = OpenPorts(devices, skipBadPorts, nothingDone, ports, streams, setup);
      end != StepEnd::GoOn) {
    return end;
  }
  if (const StepEnd end = PrepareInterfaceBoxes(ports, skipBadPorts, nothingDone, streams, setup);
      end != StepEnd::GoOn) {
    return end;
  }
  // The pointers lead into `ports`, which must not grow or be cleared while `usable` is in use.
  for (RunPort& port : ports) {
    if (port.Link) usable.push_back(&port);
  }
  if (const StepEnd end = Instruct(transfer::ReadSwitchOnText, streams, setup);
      end != StepEnd::GoOn) {
    SayStopped(nothingDone, streams, setup);
    // The boxes are set up by now, so each usable port gets a reading, Stopped even when the input
    // merely ended; usable[i] and readings[i] stay a pair as after a real read.
    readings.assign(usable.size(),
                    PortReading{data::JobResult::Stopped, {}, {}, setup.clock.Now()});
    return end;
  }
  // GoOn says only that the radios were asked: a single read may still have failed, and its
  // reading tells.
  readings = ReadEveryRadio(usable, streams, setup);
  return StepEnd::GoOn;
}

std::string DifferenceInWords(const transfer::RadioImage& expected,
                              const transfer::RadioImage& read,
                              const data::ProgrammingData& fileData, const std::string& fileName) {
  if (expected == read) return {};
  // Only what survives the image counts: the file's data as the radio would
  // give it back, against what it gave.
  data::ProgrammingData asProgrammed = fileData;
  // Both copies start from the file's data, so a field that decoding does not set is equal in both
  // and is not reported.
  data::ProgrammingData inRadio = fileData;
  std::int16_t channel = 1;
  transfer::DecodeRadioImage(expected, asProgrammed, channel);
  transfer::DecodeRadioImage(read, inRadio, channel);
  const std::vector<std::string> lines =
      data::DescribeDifferences(asProgrammed, inRadio, fileName, "the radio");
  // The images differ but no described field does, so the bytes that differ are counted instead.
  if (lines.empty()) {
    int bytes = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) bytes += expected[i] != read[i] ? 1 : 0;
    return std::to_string(bytes) + " of " + std::to_string(transfer::RadioImageSize) +
           " bytes differ";
  }
  std::string text;
  // With 5 differences the first two are joined by "; " and "; 3 more" follows.
  for (std::size_t i = 0; i < lines.size() && i < DifferencesNamed; ++i) {
    std::string line = lines[i];
    // "channel 3: RX ..." reads "channel 3 RX ..." after "differs: ".
    if (line.rfind("channel ", 0) == 0) {
      if (const auto colon = line.find(": "); colon != std::string::npos) line.erase(colon, 1);
    }
    text += (i == 0 ? "" : "; ") + line;
  }
  if (lines.size() > DifferencesNamed) {
    text += "; " + std::to_string(lines.size() - DifferencesNamed) + " more";
  }
  return data::EscapeControls(text);
}

// A read cut at 336 bytes gives "failed: the read was cut short after 336 of 840 bytes".
std::string UnreadText(const PortReading& reading, const RadioSetup& setup) {
  switch (reading.Result) {
    case data::JobResult::NoAnswer:
      return "no answer";
    case data::JobResult::Stopped:
      return "stopped by " + setup.stopCause();
    default:
      break;
  }
  return "failed: " + data::EscapeControls(reading.Problem);
}

}  // namespace rk570::batch
