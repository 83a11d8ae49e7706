#include "transfer/program_radio.h"

#include "transfer/interface_box.h"
#include "ui/dialog_helpers.h"

namespace rk570::transfer {

namespace {

enum class Prompt { NotYet, Prompted, Cancelled };

// Sends all passes; false when the port failed. The status box opens after
// the prompt and stays open until the caller is done with the link.
bool SendPasses(Session& session, RadioLink& link, const RadioImage& image, Prompt& prompt,
                ui::StatusBox& programming) {
  link.StartPacing();
  for (int pass = 1; pass <= ProgrammingPasses; ++pass) {
    for (int block = 1; block <= BlocksPerImage; ++block) {
      for (std::uint8_t byte : MakeTransferBlock(image, block)) {
        if (link.SendRadioByte(byte) != LinkStatus::Ok) return false;
      }
      if (pass == 1 && block == 10 && prompt == Prompt::NotYet) {
        // The box waits for the user: let the first blocks leave first.
        if (link.Drain() != LinkStatus::Ok) return false;
        const ui::i16 answer =
            session.ui.ShowAlertBox(ui::print::LeftCut,
                                    "|"
                                    "   1. Press and hold Key Lock and Monitor switch|"
                                    "      while turning the RK570 radio on.|"
                                    "   2. Press Enter|",
                                    8, 14, 15, 66, "OK", "Cancel", "");
        if (answer != 1) {
          prompt = Prompt::Cancelled;
          return true;
        }
        prompt = Prompt::Prompted;
        programming = ui::StatusBox(session.ui, "....Programming....",
                                    "Please Wait Approximately 1 Minute", "< ESC: Abort >");
        link.StartPacing();
      }
      // One key per block; anything but Escape is dropped.
      if (session.ui.ReadKeyNoWait() == ui::keys::Escape) return true;
    }
  }
  return true;
}

}  // namespace

void ProgramRadio(Session& session, RadioLink& link) {
  const RadioImage image =
      BuildRadioImage(session.state.Data, session.state.ReferenceFrequency);
  Prompt prompt = Prompt::NotYet;
  ui::StatusBox programming;
  const bool sent =
      SendPasses(session, link, image, prompt, programming) && link.Drain() == LinkStatus::Ok;
  programming.Close();
  session.ui.Beep();
  if (!sent) {
    ShowPortFailed(session, link);
    return;
  }
  session.ui.ShowAlertBox(ui::print::Centred,
                          "If the LED is blinking, programming was successful.|"
                          "If the LED is not blinking, programming has failed.|",
                          6, 12, 10, 67, "", "", "");
}

}  // namespace rk570::transfer
