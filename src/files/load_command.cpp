// File/Load and File/Delete.
#include <string>

#include "files/commands.h"
#include "files/data_file_format.h"
#include "files/disk_errors.h"
#include "files/file_list.h"
#include "ui/cp437.h"
#include "ui/dialog_helpers.h"

namespace rk570::files {

namespace {

using ui::i16;

constexpr std::size_t DeleteQuestionWidth = 51;  // the interior of its box

// The start that Load and Delete share: the status box while the names are
// gathered, the list, and "No data file exist" when there is none. True when a
// file was chosen (it is in FileName).
bool OfferDataFiles(Session& session, std::string_view statusLine) {
  auto& state = session.state;
  state.DiskErrorFlag = 0;
  ui::Window gathering = ui::ShowStatusBox(session.ui, statusLine, "Please Wait", "");
  ChooseDataFile(session, gathering);
  gathering.Close();
  if (state.FileName == NoDataFile) {
    session.ui.ShowAlertBox(ui::print::Centred, "No data file exist", {6, 18, 9, 62}, "Cancel", "",
                            "");
    return false;
  }
  return !state.FileName.empty();
}

// Reads FileName into the programming data; nothing changes unless it was
// read and it is a data file (of a file beyond the read limit, a first part
// that holds every item).
void ReadChosenFile(Session& session, ui::Window& loading) {
  auto& state = session.state;
  const Result<pc::FileText> read = session.files.Read(state.FileName);
  if (!read) {
    // Every failure is told (a file that vanished is an answer: nothing).
    ReportDiskError(session, read.error(), DiskOperation::Read);
    loading.Close();
    return;
  }
  // The reader starts from the data in hand, so a field that a short file
  // does not hold keeps its value (channels are cleared by the reader).
  data::ProgrammingData incoming = state.Data;
  const TextExtent extent = read->cut ? TextExtent::FirstPart : TextExtent::WholeFile;
  if (ReadDataFileText(read->bytes, incoming, extent) != DataFileReadResult::Loaded) {
    loading.Close();
    session.ui.ShowAlertBox(ui::print::Centred, "This is not data file of RK570 radio",
                            {6, 15, 9, 65}, "Cancel", "", "");
    return;
  }
  state.Data = incoming;
  state.CurrentChannel = 1;
  loading.Close();
}

}  // namespace

void LoadDataFile(Session& session) {
  auto& state = session.state;
  if (!OfferDataFiles(session, "....Loading....")) return;

  state.DiskErrorFlag = 0;
  ui::Window loading = ui::ShowStatusBox(session.ui, "....Loading....", "Please Wait", "");
  ReadChosenFile(session, loading);
}

void DeleteDataFile(Session& session) {
  auto& state = session.state;
  if (!OfferDataFiles(session, "....Loading file names....")) return;

  // A name on disk may be longer than a DOS name: rather than lose its end
  // at the edge of the box, it gets a line of its own, shortened in the
  // middle when even that line is too narrow.
  const std::string question = "Do you really want to delete ";
  const std::string name =
      ui::ShortenInMiddle(ui::TextInBox(state.FileName), DeleteQuestionWidth - 2) + " ?";
  const bool oneLine = question.size() + name.size() <= DeleteQuestionWidth;
  const i16 answer =
      session.ui.ShowAlertBox(ui::print::Centred, question + (oneLine ? "" : "|") + name + "|",
                              {6, 15, 9, 65}, "OK", "Cancel", "");
  if (answer != 1) return;
  const Result<void> removed = session.files.Remove(state.FileName);
  if (!removed) ReportDiskError(session, removed.error(), DiskOperation::Delete);
}

}  // namespace rk570::files
