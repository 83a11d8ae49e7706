#include "transfer/read_radio.h"

#include "transfer/interface_box.h"
#include "ui/dialog_helpers.h"

namespace rk570::transfer {

namespace {

LinkStatus Receive(RadioLink& link, ReceiveBuffer& buffer) {
  // AwaitRadioHeader consumes the first block's header.
  buffer[0] = 0x11;
  buffer[1] = 0x20;
  buffer[2] = 0x30;
  const LinkStatus header = link.AwaitRadioHeader();
  if (header != LinkStatus::Ok) return header;
  for (std::size_t i = 3; i < buffer.size(); ++i) {
    const LinkStatus status = link.ReceiveRadioByte(buffer[i]);
    // A radio that stops half-way would leave a half-empty image: that is a
    // failed read, not data.
    if (status != LinkStatus::Ok) return status;
  }
  return LinkStatus::Ok;
}

}  // namespace

void ReadRadio(Session& session, RadioLink& link) {
  for (;;) {
    ui::StatusBox reading(session.ui, "....Reading....", "Please Wait Approximately 1 Minute",
                          "");
    ReceiveBuffer buffer{};
    const LinkStatus status = Receive(link, buffer);
    reading.Close();
    if (status == LinkStatus::PortFailed) {
      ShowPortFailed(session, link);
      return;
    }
    if (status == LinkStatus::Ok) {
      DecodeRadioImage(CutImageFromBuffer(buffer), session.state.Data,
                       session.state.CurrentChannel);
      session.ui.Beep();
      return;
    }
    const ui::i16 answer = session.ui.ShowAlertBox(ui::print::Centred, "Communication failed", 6,
                                                   28, 9, 60, "Retry", "Cancel", "");
    if (answer != 1) return;
  }
}

}  // namespace rk570::transfer
