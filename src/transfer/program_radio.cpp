/*
 * Sends the radio image over the link pass after pass and reports how the run ended.
 * SendProgrammingPasses holds the sending loop and knows nothing of the screen; it asks its
 * observer once for the switch-on prompt, and between blocks whether to go on. ScreenObserver
 * answers with boxes and the keyboard. ProgramRadio builds the image, keeps the backup copy, runs
 * the loop, records the job and then shows the result.
 */
#include "transfer/program_radio.h"

#include <chrono>
#include <cstdio>

#include "transfer/interface_box.h"
#include "transfer/transfer_block.h"
#include "ui/dialog_helpers.h"

namespace rk570::transfer {

Result<ProgrammingOutcome> SendProgrammingPasses(RadioLink& link, const RadioImage& image,
                                                 ProgrammingObserver& observer) {
  // The bytes sent leave before the run ends; a port that fails to let them
  // leave fails the run.
  const auto drainedThen = [&](ProgrammingOutcome outcome) -> Result<ProgrammingOutcome> {
    // map puts the outcome in place of Drain's empty success, while a failed drain passes through
    // as the error of the run.
    return link.Drain().map([outcome] { return outcome; });
  };
  link.StartPacing();
  for (int pass = 1; pass <= ProgrammingPasses; ++pass) {
    for (int block = 1; block <= BlocksPerImage; ++block) {
      if (Result<void> sent = link.SendRadioBytes(MakeTransferBlock(image, block)); !sent) {
        return tl::unexpected<Failure>(sent.error());
      }
      if (pass == 1 && block == PromptAfterBlock) {
        // The prompt waits for the user: let the first blocks leave first.
        if (Result<void> drained = link.Drain(); !drained) {
          return tl::unexpected<Failure>(drained.error());
        }
        // Drain has just succeeded, so a cancelled run returns without draining again.
        if (!observer.RadioSwitchedOn()) return ProgrammingOutcome::Cancelled;
        // The user may take any time over the prompt, so pacing starts afresh here instead of
        // counting from the start of the run.
        link.StartPacing();
      }
      if (!observer.KeepSending(pass, block)) return drainedThen(ProgrammingOutcome::Stopped);
    }
  }
  return drainedThen(ProgrammingOutcome::Completed);
}

data::JobResult JobResultOf(const Result<ProgrammingOutcome>& outcome) {
  if (!outcome) return data::JobResult::Failed;
  switch (*outcome) {
    case ProgrammingOutcome::Completed:
      return data::JobResult::Sent;
    case ProgrammingOutcome::Stopped:
    case ProgrammingOutcome::Cancelled:
      break;
  }
  return data::JobResult::Stopped;
}

long BlocksLeft(int pass, int block) {
  // After block 10 of pass 1 there are 99 * 24 + 14 = 2390 blocks left; after the last block of
  // the last pass there are 0.
  return static_cast<long>(ProgrammingPasses - pass) * BlocksPerImage + (BlocksPerImage - block);
}

std::string ProgressText(int pass, int block) {
  const auto left = BlocksLeft(pass, block) * TransferBlockSize * BytePacing;
  // Rounded up to whole seconds, so 0:00 shows only when no block is left; 102 seconds print as
  // 1:42.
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
    // Due at once: KeepSending for the same block follows directly and prints the first progress
    // text.
    nextProgress_ = session_.clock.Now();
    return true;
  }

  bool KeepSending(int pass, int block) override {
    // The box opens after the switch-on prompt, so the blocks before it show no progress, though
    // Escape is already read for them.
    if (programming_.IsOpen() && session_.clock.Now() >= nextProgress_) {
      session_.ui.PrintOnBottomBorder(" " + ProgressText(pass, block) + " ");
      session_.ui.Refresh();
      // Counting on from the due time instead of from now keeps the texts from drifting by the
      // time a block takes.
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
  // ReferenceFrequency is used as it stands in the session; CheckProgrammingData sets it when its
  // search succeeds.
  const RadioImage image = BuildRadioImage(session.state.Data, session.state.ReferenceFrequency);
  const std::string backup =
      KeepBackupCopy(session, data::BackupKind::Programmed, session.state.Data);
  ScreenObserver observer(session);
  Result<ProgrammingOutcome> outcome;
  {
    const ui::Toolkit::BusyPeriod busy(session.ui);
    outcome = SendProgrammingPasses(link, image, observer);
  }
  observer.Finish();
  session.ui.Beep();
  // Recorded before the closing box, so the seconds do not include the time that box stays open.
  // Failed and stopped runs are recorded too.
  RecordJob(session, {data::JobCommand::Program, link.Device(), session.state.FileName,
                      std::vector<std::uint8_t>(image.begin(), image.end()), JobResultOf(outcome),
                      SecondsSince(session.clock, start), backup});
  if (!outcome) {
    ShowPortFailed(session, link.Device(), outcome.error());
    return;
  }
  // Nothing is read back from the radio during the run, so the user judges by its LED; stopped and
  // cancelled runs get the same box.
  session.ui.ShowAlertBox(ui::print::Centred, ProgrammingResultText, {6, 12, 10, 67}, "", "", "");
}

}  // namespace rk570::transfer
