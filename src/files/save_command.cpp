// File/Save: the name dialog, the file-name rules and the writing of the
// data file. A save goes through a temporary file that replaces the earlier
// one only when it is complete, so an abort or a disk error never costs the
// user the file that was there.
#include "files/save_command.h"

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "files/commands.h"
#include "files/data_file_format.h"
#include "files/disk_errors.h"
#include "files/file_name_dialog.h"
#include "ui/cp437.h"
#include "ui/dialog_helpers.h"

namespace rk570::files {

namespace {

using ui::i16;

constexpr i16 OkButton = 1;
constexpr i16 CancelButton = 2;
constexpr i16 HelpButton = 3;
constexpr std::size_t LongestBaseName = 8;

void ShowFileNameBox(Session& session, std::string_view text, ui::Rect area) {
  session.ui.ShowAlertBox(ui::print::Centred, text, area, "OK", "", "");
}

enum class WriteOutcome { Written, Aborted, Failed };

// Reads one key without waiting; Escape aborts the save, any other key is
// used up and ignored.
bool EscapePressed(Session& session) { return session.ui.ReadKeyNoWait() == ui::keys::Escape; }

// Writes the data file line by line under the status box. The keyboard is
// looked at before line 1, before line 4 and before each channel's lines.
WriteOutcome WriteDataFile(Session& session, pc::FileWriter& writer) {
  auto& state = session.state;
  if (state.DiskErrorFlag == 1) return WriteOutcome::Failed;
  const ui::Toolkit::BusyPeriod busy(session.ui);
  ui::Window saving =
      ui::ShowStatusBox(session.ui, "....Saving....", "Please Wait", "< ESC : Abort >");
  const std::vector<std::string> lines = DataFileLines(state.Data);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const bool checkpoint = index == 0 || index == 3 || (index >= 4 && (index - 4) % 7 == 0);
    if (checkpoint && EscapePressed(session)) {
      saving.Close();
      writer.Abandon();
      return WriteOutcome::Aborted;
    }
    const Result<void> written = writer.Write(lines[index] + "\r\n");
    if (!written) {
      writer.Abandon();
      ReportDiskError(session, written.error(), DiskOperation::Write, &saving);
      return WriteOutcome::Failed;
    }
  }
  const Result<void> committed = writer.Commit();
  if (!committed) {
    ReportDiskError(session, committed.error(), DiskOperation::Write, &saving);
    return WriteOutcome::Failed;
  }
  saving.Close();
  return WriteOutcome::Written;
}

// Opens the file for writing and writes it; either way the dialog is done.
void WriteUnderFileName(Session& session) {
  const Result<std::unique_ptr<pc::FileWriter>> opened =
      session.files.BeginWrite(session.state.FileName);
  if (!opened || *opened == nullptr) {
    ReportDiskError(session, opened ? FailWithErrno(EIO).value() : opened.error());
    return;
  }
  WriteDataFile(session, **opened);
}

void ShowSaveHelp(Session& session) {
  session.ui.ChangeButtonState(HelpButton, ui::button::Highlighted);
  session.state.HelpTopic = data::SaveDialogTopic;
  if (session.hooks.ShowHelp) session.hooks.ShowHelp(session);
}

}  // namespace

FileNameCheck CheckFileName(Session& session) {
  auto& state = session.state;
  std::string& name = state.FileName;
  const auto dot = name.find('.');
  // ".DAT" alone would be a hidden file that the file list never shows; any
  // other extension gets the extension message below.
  if (name.empty() || (dot == 0 && name.substr(1) == "DAT")) {
    ShowFileNameBox(session, "Invalid file name|", {9, 35, 12, 57});
    return Refuse;
  }
  if (dot == std::string::npos && name.size() > LongestBaseName) {
    ShowFileNameBox(session, "File name cannot contain more than 8 characters|", {9, 28, 12, 78});
    return Refuse;
  }
  if (dot != std::string::npos) {
    const std::string extension = name.substr(dot + 1);
    if (extension != "DAT") {
      ShowFileNameBox(
          session, "." + ui::TextInBox(extension) + " extension is invalid.|Use  .DAT  extension.|",
          {9, 35, 13, 65});
      return Refuse;
    }
  } else {
    name += ".DAT";
  }

  state.DiskErrorFlag = 0;
  const Result<void> probe = session.files.Probe(name);
  switch (pc::DiskKindOf(probe)) {
    case pc::FileErrorKind::NotFound:
      return Proceed;
    case pc::FileErrorKind::WriteProtected:
    case pc::FileErrorKind::NotReady:
      // The probe is the save's: a file it may not open cannot be saved over.
      ReportDiskError(session, probe.error(), DiskOperation::Write);
      return Refuse;
    default:
      break;  // it exists, or it could not be told: ask
  }
  const i16 answer = session.ui.ShowAlertBox(
      ui::print::Centred,
      "File " + ui::TextInBox(name) + " already exists.|Overwrite or Abandon ?|", {9, 35, 13, 73},
      "Abandon", "Overwrite", "");
  return answer == 2 ? Proceed : Refuse;
}

void SaveDataFile(Session& session) {
  auto& ui = session.ui;
  auto& state = session.state;
  state.DiskErrorFlag = 0;
  const std::vector<FileNameButton> buttons = {{"OK", 5}, {"Cancel", 15}, {"Help", 29}};
  RunFileNameDialog(session, "SAVE DATA UNDER FILE NAME", buttons,
                    [&](i16 chosen, ui::FocusRing& focus) {
                      if (chosen == CancelButton) return true;
                      // Enter with no button highlighted asks for help too.
                      if (chosen != OkButton) {
                        ShowSaveHelp(session);
                        return false;
                      }
                      state.FileName = std::string(ui::TrimBlanks(ui.EditFieldText(NameField)));
                      if (CheckFileName(session) == Refuse) {
                        ResetNameField(session, focus);
                        return false;
                      }
                      WriteUnderFileName(session);
                      return true;
                    });
}

}  // namespace rk570::files
