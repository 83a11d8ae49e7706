/*
 * Receives the radio's image, decodes it into the session's programming data and records how the
 * read ended. ReceiveRadioImage collects the raw buffer and knows nothing of the screen; ReadRadio
 * puts the boxes around it and repeats it for as long as the user chooses Retry. The session data
 * changes only after a successful reception, so a failed or cancelled read leaves it as it was.
 */
#include "transfer/read_radio.h"

#include "transfer/interface_box.h"
#include "transfer/transfer_block.h"
#include "ui/dialog_helpers.h"

namespace rk570::transfer {

Reception ReceiveRadioImage(RadioLink& link, const std::function<void(int bytes)>& onBlock) {
  Reception reception;
  ReceiveBuffer buffer{};
  // AwaitRadioHeader consumes the first block's header.
  buffer[0] = 0x11;
  buffer[1] = 0x20;
  buffer[2] = 0x30;
  if (Result<void> header = link.AwaitRadioHeader(); !header) {
    reception.image = tl::unexpected<Failure>(header.error());
    return reception;
  }
  // The three header bytes count as received, so that the block callbacks fall on the true ends of
  // blocks.
  reception.bytes = 3;
  for (std::size_t i = 3; i < buffer.size(); ++i) {
    const Result<std::uint8_t> byte = link.ReceiveRadioByte();
    // A radio that stops half-way would leave a half-empty image: that is a
    // failed read, not data.
    if (!byte) {
      reception.image = tl::unexpected<Failure>(byte.error());
      return reception;
    }
    buffer[i] = *byte;
    ++reception.bytes;
    if (onBlock && reception.bytes % TransferBlockSize == 0) onBlock(reception.bytes);
  }
  reception.image = CutImageFromBuffer(buffer);
  return reception;
}

void ReadRadio(Session& session, RadioLink& link) {
  // Taken once outside the loop, so the recorded time covers retries and the waits at the box as
  // well.
  const pc::TimePoint start = session.clock.Now();
  const auto record = [&](data::JobResult result, const RadioImage* image,
                          const std::string& backup) {
    RecordJob(session, {data::JobCommand::Read, link.Device(), "",
                        image ? std::vector<std::uint8_t>(image->begin(), image->end())
                              : std::vector<std::uint8_t>(),
                        result, SecondsSince(session.clock, start), backup});
  };
  for (;;) {
    ui::Window reading =
        ui::ShowStatusBox(session.ui, "....Reading....", "Please Wait Approximately 1 Minute", "");
    Reception reception;
    {
      const ui::Toolkit::BusyPeriod busy(session.ui);  // the header wait and the data
      reception = ReceiveRadioImage(link);
    }
    reading.Close();
    // A port failure ends the read without offering Retry; other failures go on to the box below.
    if (!reception.image && IsPortFailure(reception.image.error())) {
      record(data::JobResult::Failed, nullptr, "");
      ShowPortFailed(session, link.Device(), reception.image.error());
      return;
    }
    if (reception.image) {
      // Starts from a copy of the current data, since decoding replaces only channels, time-out
      // time and band; other fields, such as the model, keep their values.
      data::ProgrammingData read = session.state.Data;
      std::int16_t channel = session.state.CurrentChannel;
      DecodeRadioImage(*reception.image, read, channel);
      // A copy that cannot be written gives an empty path after its box, and the data read is
      // still taken over.
      const std::string backup = KeepBackupCopy(session, data::BackupKind::Read, read);
      session.state.Data = read;
      session.state.CurrentChannel = channel;
      session.ui.Beep();
      record(data::JobResult::Read, &*reception.image, backup);
      return;
    }
    const ui::i16 answer = session.ui.ShowAlertBox(ui::print::Centred, "Communication failed",
                                                   {6, 28, 9, 60}, "Retry", "Cancel", "");
    if (answer != 1) {
      // One record stands for the whole command: attempts followed by Retry leave none of their
      // own.
      record(data::JobResult::NoAnswer, nullptr, "");
      return;
    }
  }
}

}  // namespace rk570::transfer
