/*
 * Takes a run from the names of its devices to ports whose radios can be read, then reads one
 * radio and keeps the backup and job record. OpenPorts builds the list of RunPort,
 * PrepareInterfaceBoxes readies the box behind each, and ReceiveImage reads over one link;
 * ReadForJob runs them in that order, with the switch-on instruction just before the read. A null
 * Link marks a port as out of the run, and later steps go by that alone. Steps hand back a
 * StepEnd, and a caller goes on only with GoOn.
 */
#include "batch/radio_session.h"

#include <signal.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <thread>

#include "batch/failure_message.h"
#include "batch/output_file.h"
#include "data/escape_controls.h"
#include "data/text_rules.h"
#include "transfer/interface_box.h"

namespace rk570::batch {

int ExitStatusOf(StepEnd end) {
  switch (end) {
    case StepEnd::GoOn:
      return 0;
    case StepEnd::Interrupted:
      return ExitInterrupted;
    case StepEnd::Failed:
      break;
  }
  return 1;
}

// The output is checked whatever the status is: when it was not written in full, 0 turns into
// `failed`, while 130 stays 130.
int StatusWithResultsWritten(int status, int failed, Streams& streams) {
  if (StandardOutputWritten(streams.out, streams.err)) return status;
  return status == ExitInterrupted ? status : failed;
}

StepEnd FailedOrInterrupted(const RadioSetup& setup) {
  return setup.stopRequested() ? StepEnd::Interrupted : StepEnd::Failed;
}

// A stop is looked for on both sides of the wait: before it, so that a run already asked to end
// prints no instruction, and after it, because a signal may have ended the wait. With --yes only
// the first look takes place.
StepEnd Instruct(std::string_view boxText, Streams& streams, RadioSetup& setup) {
  if (setup.stopRequested()) return StepEnd::Interrupted;
  for (const std::string& line : data::BoxTextLines(boxText)) streams.err << line << "\n";
  if (setup.answerYes) {
    streams.err << "[--yes: taken as done]\n" << std::flush;
    return StepEnd::GoOn;
  }
  // With --yes the terminal is not touched: a run in the background may go on.
  streams.dropTypeAhead();
  streams.err << "[Enter: go on, Ctrl-C: stop] " << std::flush;
  std::string answer;
  // What is typed does not matter: an empty line counts as Enter, and so does a last line without
  // its line end. Input that ends before giving a character leaves `entered` false.
  const bool entered = static_cast<bool>(std::getline(streams.in, answer));
  if (!streams.inIsTerminal || !entered) streams.err << "\n";
  if (setup.stopRequested()) return StepEnd::Interrupted;
  return entered ? StepEnd::GoOn : StepEnd::Failed;
}

void StartAfterAnEchoedCtrlC(Streams& streams, const RadioSetup& setup) {
  if (streams.errIsTerminal && setup.stopCause() == "Ctrl-C") streams.err << "\n";
}

// Serves also when the input ended with no stop asked: "rk570: stopped; nothing was read" then,
// "rk570: stopped by Ctrl-C; nothing was read" after a Ctrl-C.
void SayStopped(std::string_view nothingDone, Streams& streams, const RadioSetup& setup) {
  streams.err << "rk570: stopped"
              << (setup.stopRequested() ? " by " + setup.stopCause() : std::string()) << "; "
              << nothingDone << "\n";
}

namespace {

// The ports still in use.
std::size_t Usable(const std::vector<RunPort>& ports) {
  return static_cast<std::size_t>(std::count_if(
      ports.begin(), ports.end(), [](const RunPort& p) { return p.Link != nullptr; }));
}

// After some ports have been found unusable: stop, or go on with the others.
StepEnd GoOnWithoutBadPorts(const std::vector<RunPort>& ports, bool skipBadPorts,
                            std::string_view nothingDone, Streams& streams) {
  // With 1 bad port of 3 the line says "1 of 3 ports cannot be used", then either "going on with
  // the other 2" or `nothingDone` and the hint. When skipping was asked for but no port is left,
  // the hint is dropped, as the option has been given already.
  const std::size_t usable = Usable(ports);
  if (usable == ports.size()) return StepEnd::GoOn;
  // One port has said why in its own line.
  if (ports.size() == 1) return StepEnd::Failed;
  streams.err << "rk570: " << ports.size() - usable << " of " << ports.size()
              << " ports cannot be used";
  if (skipBadPorts && usable > 0) {
    streams.err << "; going on with the other " << usable << "\n";
    return StepEnd::GoOn;
  }
  streams.err << "; " << nothingDone << (skipBadPorts ? "" : " (see --skip-bad-ports)") << "\n";
  return StepEnd::Failed;
}

}  // namespace

// pthread_sigmask changes the calling thread alone, so this must run inside the new thread. Called
// from the main thread it would block the very signals that have to end the wait for Enter.
void LeaveStopSignalsToTheMainThread() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGWINCH})
    sigaddset(&stops, signalNumber);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

void SayNotUsed(const RunPort& port, Streams& streams) {
  streams.out << port.Label.Text() << ": not used: " << data::EscapeControls(port.Problem) << "\n";
}

// Each device gets an entry in `ports`, a failed one too, so ports[i] belongs to devices[i] and
// the labels count from 1 in the order given.
StepEnd OpenPorts(const std::vector<std::string>& devices, bool skipBadPorts,
                  std::string_view nothingDone, std::vector<RunPort>& ports, Streams& streams,
                  RadioSetup& setup) {
  ports.clear();
  for (std::size_t i = 0; i < devices.size(); ++i) {
    RunPort port{devices[i], LabelOfPort(static_cast<int>(i + 1), devices[i]), nullptr, {}};
    Result<std::unique_ptr<pc::SerialPort>> serial = setup.serial.Open(port.Device);
    if (serial) {
      port.Link =
          std::make_unique<transfer::RadioLink>(std::move(*serial), port.Device, setup.clock);
      port.Link->SetStopCheck(setup.stopRequested);
    } else {
      port.Problem = serial.error().Reason;
      PrintFailure(streams.err, port.Device, port.Problem);
    }
    ports.push_back(std::move(port));
  }
  // Asked before the bad ports are counted, so that a stopped run ends as Interrupted and not with
  // a hint about --skip-bad-ports.
  if (setup.stopRequested()) {
    SayStopped(nothingDone, streams, setup);
    return StepEnd::Interrupted;
  }
  return GoOnWithoutBadPorts(ports, skipBadPorts, nothingDone, streams);
}

StepEnd PrepareInterfaceBoxes(std::vector<RunPort>& ports, bool skipBadPorts,
                              std::string_view nothingDone, Streams& streams, RadioSetup& setup) {
  if (const StepEnd end = Instruct(transfer::DeactivateBoxText, streams, setup);
      end != StepEnd::GoOn) {
    SayStopped(nothingDone, streams, setup);
    return end;
  }
  // One slot per port, made before the threads start: each thread writes its own slot alone, so no
  // lock is needed, and the slots are read only after the joins.
  std::vector<Result<void>> ready(ports.size());
  {
    std::vector<std::thread> setUps;
    for (std::size_t i = 0; i < ports.size(); ++i) {
      if (!ports[i].Link) continue;
      // `i` is captured by value because the loop goes on changing it while the thread runs.
      setUps.emplace_back([&, i] {
        LeaveStopSignalsToTheMainThread();
        ready[i] = ports[i].Link->PrepareForRadio();
      });
    }
    for (std::thread& setUp : setUps) setUp.join();
  }
  bool boxFailed = false;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].Link && !ready[i]) {
      ports[i].Problem = ready[i].error().Reason;
      PrintFailure(streams.err, ports[i].Device, ports[i].Problem);
      // Without its link the port is out of the run; Problem stays behind to say why.
      ports[i].Link.reset();
      boxFailed = true;
    }
  }
  if (setup.stopRequested()) {
    SayStopped(nothingDone, streams, setup);
    return StepEnd::Interrupted;
  }
  // The ports left out before the instruction have been told already.
  if (!boxFailed) return StepEnd::GoOn;
  // The count takes in ports lost at opening: of 4 ports with one not opened and one box failed,
  // the line says 2 of 4.
  return GoOnWithoutBadPorts(ports, skipBadPorts, nothingDone, streams);
}

// `done` must lie between 0 and `total`, or the count of dots would go negative and turn into a
// huge size. The division rounds down: 31 of 100 at width 10 gives 310 / 100 = 3, "[###.......]".
// A total of 0 draws an empty bar.
std::string ProgressBar(long done, long total, int width) {
  const long filled = total > 0 ? done * width / total : 0;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + "]";
}

// The last column stays free, 79 characters on 80 columns; a width of 0 or 1 still leaves one
// character.
std::string FitToTerminal(std::string line, const Streams& streams) {
  const std::size_t width = static_cast<std::size_t>(std::max(streams.errColumns - 1, 1));
  if (line.size() > width) line.resize(width);
  return line;
}

// `image` is written only when the read succeeds, `result` on each way out.
StepEnd ReceiveImage(transfer::RadioLink& link, transfer::RadioImage& image, Streams& streams,
                     RadioSetup& setup, data::JobResult& result) {
  streams.err << "Reading...\n";
  int drawn = 0;  // the count the bar shows
  const auto onBlock = [&](int bytes) {
    if (!streams.errIsTerminal) return;
    // A resize is taken up at the next block, and the new width stays in `streams` for later
    // lines.
    if (const int columns = streams.newColumns(); columns > 0) streams.errColumns = columns;
    const std::string line = ProgressBar(bytes, transfer::ReceiveBufferSize, 40) + " " +
                             std::to_string(bytes) + " of " +
                             std::to_string(transfer::ReceiveBufferSize) + " bytes";
    streams.err << "\r" << FitToTerminal(line, streams) << std::flush;
    drawn = bytes;
  };
  const transfer::Reception reception = transfer::ReceiveRadioImage(link, onBlock);
  // A read that ended within a block ends its bar where it ended.
  if (reception.bytes != drawn && reception.bytes > 0) onBlock(reception.bytes);
  if (streams.errIsTerminal && reception.bytes > 0) streams.err << "\n";
  if (reception.image) {
    image = *reception.image;
    result = data::JobResult::Read;
    return StepEnd::GoOn;
  }
  switch (reception.image.error().Kind) {
    case FailureKind::TimedOut:
      // Both kinds of silence are timeouts and only the count tells them apart: 0 bytes is no
      // answer, 336 of 840 a failed read.
      if (reception.bytes == 0) {
        streams.err << "rk570: the radio did not answer\n";
        result = data::JobResult::NoAnswer;
      } else {
        streams.err << "rk570: the read was cut short after " << reception.bytes << " of "
                    << transfer::ReceiveBufferSize << " bytes\n";
        result = data::JobResult::Failed;
      }
      return StepEnd::Failed;
    case FailureKind::Stopped:
      result = data::JobResult::Stopped;
      // A bar drawn has had its line ended above.
      if (reception.bytes == 0) StartAfterAnEchoedCtrlC(streams, setup);
      SayStopped(reception.bytes == 0
                     ? "nothing was read"
                     : "the read was cut short after " + std::to_string(reception.bytes) + " of " +
                           std::to_string(transfer::ReceiveBufferSize) + " bytes",
                 streams, setup);
      return StepEnd::Interrupted;
    case FailureKind::System:
    case FailureKind::BadInput:
      break;
  }
  PrintFailure(streams.err, link.Device(), reception.image.error().Reason);
  result = data::JobResult::Failed;
  return StepEnd::Failed;
}

// An end before the switch-on instruction leaves `job` as it was. After a good read only
// job.Result is set: Seconds and the record are left to the caller.
StepEnd ReadForJob(data::JobEntry& job, pc::TimePoint start, transfer::RadioImage& image,
                   Streams& streams, RadioSetup& setup) {
  constexpr std::string_view nothingDone = "nothing was read";
  std::vector<RunPort> ports;
  if (const StepEnd end = OpenPorts({job.Port}, false, nothingDone, ports, streams, setup);
      end != StepEnd::GoOn) {
    return end;
  }
  if (const StepEnd end = PrepareInterfaceBoxes(ports, false, nothingDone, streams, setup);
      end != StepEnd::GoOn) {
    return end;
  }
  StepEnd end = Instruct(transfer::ReadSwitchOnText, streams, setup);
  if (end != StepEnd::GoOn) {
    SayStopped(nothingDone, streams, setup);
    // Noted as stopped even when the input merely ended, where `end` is Failed.
    job.Result = data::JobResult::Stopped;
  } else {
    // The link is there: with one port and no skipping, the two steps above give GoOn only when it
    // can be used.
    end = ReceiveImage(*ports.front().Link, image, streams, setup, job.Result);
    if (end == StepEnd::GoOn) return end;
  }
  job.Seconds = pc::SecondsSince(setup.clock, start);
  RecordJob(job, streams, setup);
  return end;
}

// An empty path stands both for no store and for a failed save. Controls are escaped in the
// printed line only; the caller gets the path as the store gave it.
std::string KeepBackup(data::BackupKind kind, const data::ProgrammingData& data, Streams& streams,
                       RadioSetup& setup) {
  if (setup.backups == nullptr) return {};
  Result<std::string> path = setup.backups->Save(kind, data);
  if (!path) {
    streams.err << "rk570: the backup copy could not be written: "
                << data::EscapeControls(path.error().Reason) << "\n";
    return {};
  }
  streams.err << "Backup: " << data::EscapeControls(*path) << "\n";
  return *path;
}

void RecordJob(const data::JobEntry& entry, Streams& streams, RadioSetup& setup) {
  if (setup.jobs == nullptr) return;
  if (Result<void> appended = setup.jobs->Append(entry); !appended) {
    streams.err << "rk570: the job record could not be written: "
                << data::EscapeControls(appended.error().Reason) << "\n";
  }
}

}  // namespace rk570::batch
