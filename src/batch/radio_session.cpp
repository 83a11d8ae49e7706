#include "batch/radio_session.h"

#include <istream>
#include <ostream>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "batch/model_option.h"
#include "data/escape_controls.h"
#include "transfer/data_check.h"
#include "transfer/interface_box.h"
#include "ui/dialog_helpers.h"

namespace rk570::batch {

bool LoadProgrammingData(const RadioOptions& options, data::ProgrammingData& data,
                         transfer::RadioImage& image, Streams& streams) {
  if (!ReadDataFileForBatch(options.file, data, streams.err)) return false;
  // As the model box does: any answer but P3 is P1/P2.
  data.Model = ModelOption(options.model).value_or(data.Model == data::P3 ? data::P3 : data::P1P2);
  const transfer::ReferenceSearch search = transfer::SearchReferenceFrequency(data);
  if (search.result != 0) {
    PrintFailure(streams.err, options.file, transfer::CheckFailureLine(search));
    return false;
  }
  image = transfer::BuildRadioImage(data, search.referenceFrequency);
  return true;
}

bool Instruct(std::string_view boxText, Streams& streams, RadioSetup& setup) {
  for (const std::string& line : ui::BoxTextLines(boxText)) streams.err << line << "\n";
  streams.err << "[Enter: go on, Ctrl-C: stop] " << std::flush;
  std::string answer;
  const bool entered = static_cast<bool>(std::getline(streams.in, answer));
  if (!streams.inIsTerminal || !entered) streams.err << "\n";
  return entered && !setup.stopRequested();
}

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

bool SetUpInterfaceBox(transfer::RadioLink& link, Streams& streams) {
  if (link.ConfigureInterfaceBox() == transfer::LinkStatus::Ok &&
      link.OpenRadioLink() == transfer::LinkStatus::Ok) {
    return true;
  }
  PrintFailure(streams.err, link.Device(), link.Error());
  return false;
}

std::string ProgressBar(long done, long total, int width) {
  const long filled = total > 0 ? done * width / total : 0;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + "]";
}

bool ReceiveImage(transfer::RadioLink& link, transfer::RadioImage& image, Streams& streams) {
  streams.err << "Reading...\n";
  const auto onBlock = [&](int bytes) {
    if (!streams.errIsTerminal) return;
    streams.err << "\r" << ProgressBar(bytes, transfer::ReceiveBufferSize, 40) << " " << bytes
                << " of " << transfer::ReceiveBufferSize << " bytes" << std::flush;
  };
  const transfer::Reception reception = transfer::ReceiveRadioImage(link, onBlock);
  if (streams.errIsTerminal && reception.bytes > 0) streams.err << "\n";
  switch (reception.status) {
    case transfer::LinkStatus::Ok:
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
  if (!Instruct(transfer::DeactivateBoxText, streams, setup)) {
    streams.err << "rk570: stopped; nothing was read\n";
    return false;
  }
  const std::unique_ptr<transfer::RadioLink> link = OpenPort(device, streams, setup);
  if (!link || !SetUpInterfaceBox(*link, streams)) return false;
  if (!Instruct(transfer::ReadSwitchOnText, streams, setup)) {
    streams.err << "rk570: stopped; nothing was read\n";
    return false;
  }
  return ReceiveImage(*link, image, streams);
}

void KeepBackup(data::BackupKind kind, const data::ProgrammingData& data, Streams& streams,
                RadioSetup& setup) {
  if (setup.backups == nullptr) return;
  std::string error;
  const std::string path = setup.backups->Save(kind, data, error);
  if (path.empty()) {
    streams.err << "rk570: the backup copy could not be written: " << data::EscapeControls(error)
                << "\n";
  } else {
    streams.err << "Backup: " << data::EscapeControls(path) << "\n";
  }
}

}  // namespace rk570::batch
