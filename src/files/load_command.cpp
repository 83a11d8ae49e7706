// File/Load and File/Delete, and the list of data files they offer.
#include "files/load_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/commands.h"
#include "files/data_file_format.h"
#include "files/disk_errors.h"
#include "ui/cp437.h"
#include "ui/dialog_helpers.h"

namespace rk570::files {

namespace {

using ui::i16;

constexpr std::string_view NoFile = "NO FILE";
constexpr std::string_view DataExtension = ".DAT";
constexpr std::size_t DeleteQuestionWidth = 51;  // the interior of its box

// Name order as a DOS user sees it: letter case aside, then byte order so
// that names differing only in case keep a fixed order.
bool NameOrder(const std::string& a, const std::string& b) {
  const int order = pc::CompareIgnoringCase(a, b);
  return order != 0 ? order < 0 : a < b;
}

// The start that Load and Delete share: the status box while the names are
// gathered, the list, and "No data file exist" when there is none. True when a
// file was chosen (it is in FileName).
bool OfferDataFiles(Session& session, std::string_view statusLine) {
  auto& state = session.state;
  state.DiskErrorFlag = 0;
  ui::StatusBox gathering(session.ui, statusLine, "Please Wait", "");
  ChooseDataFile(session, gathering);
  gathering.Close();
  if (state.FileName == NoFile) {
    session.ui.ShowAlertBox(ui::print::Centred, "No data file exist", 6, 18, 9, 62, "Cancel", "",
                            "");
    return false;
  }
  return !state.FileName.empty();
}

// Reads FileName into the programming data; nothing changes unless the whole
// file was read and it is a data file.
void ReadChosenFile(Session& session, ui::StatusBox& loading) {
  auto& state = session.state;
  std::string text;
  const pc::FileResult result = session.files.Read(state.FileName, text);
  if (!result.ok()) {
    // A file that vanished or failed in no known way shows nothing.
    if (result.kind == pc::FileErrorKind::WriteProtected ||
        result.kind == pc::FileErrorKind::NotReady) {
      ReportDiskError(session, result, DiskOperation::Read);
    }
    loading.Close();
    return;
  }
  // The reader starts from the data in hand, so a field that a short file
  // does not hold keeps its value (channels are cleared by the reader).
  data::ProgrammingData incoming = state.Data;
  if (ReadDataFileText(text, incoming) != DataFileReadResult::Loaded) {
    loading.Close();
    session.ui.ShowAlertBox(ui::print::Centred, "This is not data file of RK570 radio", 6, 15, 9,
                            65, "Cancel", "", "");
    return;
  }
  state.Data = incoming;
  state.CurrentChannel = 1;
  loading.Close();
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  if (name.size() <= DataExtension.size() || name.front() == '.') return false;
  return pc::SameIgnoringCase(name.substr(name.size() - DataExtension.size()), DataExtension);
}

pc::FileResult ListDataFiles(Session& session, std::vector<std::string>& names) {
  names.clear();
  std::vector<std::string> entries;
  const pc::FileResult result = session.files.List(entries);
  if (!result.ok()) return result;
  for (auto& entry : entries) {
    if (IsDataFileName(entry)) names.push_back(std::move(entry));
  }
  std::sort(names.begin(), names.end(), NameOrder);
  if (names.size() > static_cast<std::size_t>(MaxListedFiles)) {
    names.resize(static_cast<std::size_t>(MaxListedFiles));
  }
  return {};
}

i16 CountDataFiles(Session& session) {
  std::vector<std::string> names;
  const pc::FileResult result = ListDataFiles(session, names);
  session.state.FileName = "";
  if (!result.ok()) {
    ReportDiskError(session, result, DiskOperation::List);
    return 0;
  }
  return static_cast<i16>(names.size());
}

void ChooseDataFile(Session& session, ui::StatusBox& gathering) {
  auto& state = session.state;
  std::vector<std::string> names;
  const pc::FileResult result = ListDataFiles(session, names);
  if (!result.ok()) {
    ReportDiskError(session, result, DiskOperation::List, &gathering);
    state.FileName = "";
    return;
  }
  if (names.empty()) {
    state.FileName = std::string(NoFile);
    return;
  }
  gathering.Close();
  const i16 count = static_cast<i16>(names.size());
  const i16 chosen = session.ui.PickFromList(names, count, 14);
  state.FileName = (chosen >= 1 && chosen <= count) ? names[static_cast<std::size_t>(chosen - 1)]
                                                    : "";
}

void LoadDataFile(Session& session) {
  auto& state = session.state;
  if (!OfferDataFiles(session, "....Loading....")) return;

  state.DiskErrorFlag = 0;
  ui::StatusBox loading(session.ui, "....Loading....", "Please Wait", "");
  ReadChosenFile(session, loading);
}

void DeleteDataFile(Session& session) {
  auto& state = session.state;
  if (!OfferDataFiles(session, "....Loading file names....")) return;

  // A name on disk may be longer than a DOS name: rather than lose its end
  // at the edge of the box, it gets a line of its own.
  const std::string question = "Do you really want to delete ";
  const std::string name = ui::TextInBox(state.FileName) + " ?";
  const bool oneLine = question.size() + name.size() <= DeleteQuestionWidth;
  const i16 answer =
      session.ui.ShowAlertBox(ui::print::Centred, question + (oneLine ? "" : "|") + name + "|", 6,
                              15, 9, 65, "OK", "Cancel", "");
  if (answer != 1) return;
  const pc::FileResult removed = session.files.Remove(state.FileName);
  if (!removed.ok()) ReportDiskError(session, removed, DiskOperation::Delete);
}

}  // namespace rk570::files
