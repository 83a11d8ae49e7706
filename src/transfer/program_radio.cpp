#include "transfer/program_radio.h"

#include <chrono>
#include <cstdio>

#include "transfer/interface_box.h"
#include "transfer/transfer_block.h"
#include "ui/dialog_helpers.h"

namespace rk570::transfer {

ProgrammingOutcome SendProgrammingPasses(RadioLink& link, const RadioImage& image,
                                         ProgrammingObserver& observer) {
  link.StartPacing();
  for (int pass = 1; pass <= ProgrammingPasses; ++pass) {
    for (int block = 1; block <= BlocksPerImage; ++block) {
      if (link.SendRadioBytes(MakeTransferBlock(image, block)) != LinkStatus::Ok) {
        return ProgrammingOutcome::PortFailed;
      }
      if (pass == 1 && block == PromptAfterBlock) {
        // The prompt waits for the user: let the first blocks leave first.
        if (link.Drain() != LinkStatus::Ok) return ProgrammingOutcome::PortFailed;
        if (!observer.RadioSwitchedOn()) return ProgrammingOutcome::Cancelled;
        link.StartPacing();
      }
      if (!observer.KeepSending(pass, block)) {
        return link.Drain() == LinkStatus::Ok ? ProgrammingOutcome::Stopped
                                              : ProgrammingOutcome::PortFailed;
      }
    }
  }
  return link.Drain() == LinkStatus::Ok ? ProgrammingOutcome::Completed
                                        : ProgrammingOutcome::PortFailed;
}

data::JobResult JobResultOf(ProgrammingOutcome outcome) {
  switch (outcome) {
    case ProgrammingOutcome::Completed:
      return data::JobResult::Sent;
    case ProgrammingOutcome::Stopped:
    case ProgrammingOutcome::Cancelled:
      return data::JobResult::Stopped;
    case ProgrammingOutcome::PortFailed:
      break;
  }
  return data::JobResult::Failed;
}

long BlocksLeft(int pass, int block) {
  return static_cast<long>(ProgrammingPasses - pass) * BlocksPerImage + (BlocksPerImage - block);
}

std::string ProgressText(int pass, int block) {
  const auto left = BlocksLeft(pass, block) * TransferBlockSize * BytePacing;
  const long seconds = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(left).count());
  char text[48];
  std::snprintf(text, sizeof text, "Pass %d of %d, %ld:%02ld left", pass, ProgrammingPasses,
                seconds / 60, seconds % 60);
  return text;
}

namespace {

// The full-screen user: the prompt box, the status box with the progress on
// its bottom border (once a second), and Escape between blocks.
class ScreenObserver final : public ProgrammingObserver {
 public:
  explicit ScreenObserver(Session& session) : session_(session) {}

  bool RadioSwitchedOn() override {
    const ui::i16 answer = session_.ui.ShowAlertBox(ui::print::LeftCut, ProgramSwitchOnText,
                                                    {8, 14, 15, 66}, "OK", "Cancel", "");
    if (answer != 1) return false;
    programming_ = ui::ShowStatusBox(session_.ui, "....Programming....",
                                     "Please Wait Approximately 1 Minute", "< ESC: Abort >");
    nextProgress_ = session_.clock.Now();
    return true;
  }

  bool KeepSending(int pass, int block) override {
    if (programming_.IsOpen() && session_.clock.Now() >= nextProgress_) {
      session_.ui.PrintOnBottomBorder(" " + ProgressText(pass, block) + " ");
      session_.ui.Refresh();
      nextProgress_ += std::chrono::seconds(1);
    }
    // One key per block; anything but Escape is dropped.
    return session_.ui.ReadKeyNoWait() != ui::keys::Escape;
  }

  // The status box goes before the result is shown.
  void Finish() { programming_.Close(); }

 private:
  Session& session_;
  ui::Window programming_;
  pc::TimePoint nextProgress_{};
};

}  // namespace

void ProgramRadio(Session& session, RadioLink& link) {
  const pc::TimePoint start = session.clock.Now();
  const RadioImage image = BuildRadioImage(session.state.Data, session.state.ReferenceFrequency);
  const std::string backup =
      KeepBackupCopy(session, data::BackupKind::Programmed, session.state.Data);
  ScreenObserver observer(session);
  ProgrammingOutcome outcome{};
  {
    const ui::Toolkit::BusyPeriod busy(session.ui);
    outcome = SendProgrammingPasses(link, image, observer);
  }
  observer.Finish();
  session.ui.Beep();
  RecordJob(session, {data::JobCommand::Program, link.Device(), session.state.FileName,
                      std::vector<std::uint8_t>(image.begin(), image.end()), JobResultOf(outcome),
                      SecondsSince(session.clock, start), backup});
  if (outcome == ProgrammingOutcome::PortFailed) {
    ShowPortFailed(session, link);
    return;
  }
  session.ui.ShowAlertBox(ui::print::Centred, ProgrammingResultText, {6, 12, 10, 67}, "", "", "");
}

}  // namespace rk570::transfer
