/*
 * Holds the steps the radio commands have in common. PrepareInterfaceBoxes prompts, opens the
 * ports and sets up the boxes; ReadRadioImage builds on it, prompts again for the radio and lets
 * ReceiveImage take the bytes. A false or empty result means the user has already been told why,
 * so callers just return. Prompts, progress and messages go to the error stream, which leaves
 * `out` free for results.
 */
#include "batch/radio_session.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <thread>

#include "batch/failure_message.h"
#include "data/escape_controls.h"
#include "transfer/interface_box.h"
#include "ui/dialog_helpers.h"

namespace rk570::batch {

bool Instruct(std::string_view boxText, Streams& streams, RadioSetup& setup) {
  streams.dropTypeAhead();
  for (const std::string& line : ui::BoxTextLines(boxText)) streams.err << line << "\n";
  streams.err << "[Enter: go on, Ctrl-C: stop] " << std::flush;
  std::string answer;
  // Any line will do, even a last one without a line end; only input that ends with nothing left
  // to read counts as no Enter.
  const bool entered = static_cast<bool>(std::getline(streams.in, answer));
  if (!streams.inIsTerminal || !entered) streams.err << "\n";
  // Ctrl-C wins over an Enter: a stop requested while the prompt was open counts even if a line
  // was read.
  return entered && !setup.stopRequested();
}

namespace {

// The port opened; null after a message ("rk570: DEV: reason").
std::unique_ptr<transfer::RadioLink> OpenPort(const std::string& device, Streams& streams,
                                              RadioSetup& setup) {
  std::string error;
  std::unique_ptr<pc::SerialPort> port = setup.serial.Open(device, error);
  if (!port) {
    PrintFailure(streams.err, device, error);
    return nullptr;
  }
  return std::make_unique<transfer::RadioLink>(std::move(port), device, setup.clock);
}

}  // namespace

void SayStopped(std::string_view nothingDone, Streams& streams) {
  streams.err << "rk570: stopped; " << nothingDone << "\n";
}

std::vector<std::unique_ptr<transfer::RadioLink>> PrepareInterfaceBoxes(
    const std::vector<std::string>& devices, std::string_view nothingDone, Streams& streams,
    RadioSetup& setup) {
  if (!Instruct(transfer::DeactivateBoxText, streams, setup)) {
    SayStopped(nothingDone, streams);
    return {};
  }
  std::vector<std::unique_ptr<transfer::RadioLink>> links;
  for (const std::string& device : devices) {
    links.push_back(OpenPort(device, streams, setup));
    // Returning here closes over the links opened so far: they are owned by the vector and go with
    // it, before any set-up thread exists.
    if (!links.back()) return {};
  }
  // One char per link rather than vector<bool>, whose elements share bytes: the threads below
  // write their own entries at the same time. Neither vector may change size while they run.
  std::vector<char> ready(links.size(), 0);
  {
    std::vector<std::thread> setUps;
    for (std::size_t i = 0; i < links.size(); ++i) {
      setUps.emplace_back(
          [&, i] { ready[i] = links[i]->PrepareForRadio() == transfer::LinkStatus::Ok; });
    }
    // Each thread is joined before `ready` is read, and also before an error return could destroy
    // the links in use.
    for (std::thread& setUp : setUps) setUp.join();
  }
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (ready[i] == 0) {
      // Only the first port that is not ready is named, in the order given; one failure gives up
      // all of them.
      PrintFailure(streams.err, links[i]->Device(), links[i]->Error());
      return {};
    }
  }
  return links;
}

std::string ProgressBar(long done, long total, int width) {
  // Rounds down, so the bar is full only at the end: 420 of 840 at width 40 gives 20 marks, 839
  // gives 39. A total of 0 gives an empty bar. `done` must stay within 0 to `total`, or one of the
  // two lengths turns negative.
  const long filled = total > 0 ? done * width / total : 0;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + "]";
}

std::string FitToTerminal(std::string line, const Streams& streams) {
  // One column stays free: 80 columns give 79 characters. The lower limit of 1 keeps a width of 0
  // from becoming a huge unsigned number.
  const std::size_t width = static_cast<std::size_t>(std::max(streams.errColumns - 1, 1));
  if (line.size() > width) line.resize(width);
  return line;
}

bool ReceiveImage(transfer::RadioLink& link, transfer::RadioImage& image, Streams& streams) {
  streams.err << "Reading...\n";
  const auto onBlock = [&](int bytes) {
    if (!streams.errIsTerminal) return;
    const std::string line = ProgressBar(bytes, transfer::ReceiveBufferSize, 40) + " " +
                             std::to_string(bytes) + " of " +
                             std::to_string(transfer::ReceiveBufferSize) + " bytes";
    // Going back to the line start is enough without erasing, since the text does not get shorter
    // as the byte count grows.
    streams.err << "\r" << FitToTerminal(line, streams) << std::flush;
  };
  const transfer::Reception reception = transfer::ReceiveRadioImage(link, onBlock);
  // Ends the progress line, so that a message does not land on it; with no bytes received there is
  // no such line.
  if (streams.errIsTerminal && reception.bytes > 0) streams.err << "\n";
  switch (reception.status) {
    case transfer::LinkStatus::Ok:
      // Assigned only on success: after a failed read the caller's image is as it was.
      image = reception.image;
      return true;
    case transfer::LinkStatus::TimedOut:
      if (reception.bytes == 0) {
        streams.err << "rk570: the radio did not answer\n";
      } else {
        streams.err << "rk570: the read was cut short after " << reception.bytes << " of "
                    << transfer::ReceiveBufferSize << " bytes\n";
      }
      return false;
    case transfer::LinkStatus::PortFailed:
      break;
  }
  PrintFailure(streams.err, link.Device(), link.Error());
  return false;
}

bool ReadRadioImage(const std::string& device, transfer::RadioImage& image, Streams& streams,
                    RadioSetup& setup) {
  constexpr std::string_view nothingDone = "nothing was read";
  const auto links = PrepareInterfaceBoxes({device}, nothingDone, streams, setup);
  if (links.empty()) return false;
  if (!Instruct(transfer::ReadSwitchOnText, streams, setup)) {
    SayStopped(nothingDone, streams);
    return false;
  }
  // The link is owned by this function's vector, so it lasts through the read and is released on
  // return.
  return ReceiveImage(*links.front(), image, streams);
}

void KeepBackup(data::BackupKind kind, const data::ProgrammingData& data, Streams& streams,
                RadioSetup& setup) {
  if (setup.backups == nullptr) return;
  std::string error;
  const std::string path = setup.backups->Save(kind, data, error);
  // An empty path is the sign of failure. Nothing is returned, so the command goes on without its
  // backup.
  if (path.empty()) {
    streams.err << "rk570: the backup copy could not be written: " << data::EscapeControls(error)
                << "\n";
  } else {
    streams.err << "Backup: " << data::EscapeControls(path) << "\n";
  }
}

}  // namespace rk570::batch
