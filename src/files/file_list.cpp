// The list of data files that Load and Delete offer.
#include "files/file_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/text_rules.h"
#include "files/disk_errors.h"

namespace rk570::files {

namespace {

using ui::i16;

constexpr std::string_view DataExtension = ".DAT";

// Name order as a DOS user sees it: letter case aside, then byte order so
// that names differing only in case keep a fixed order.
bool NameOrder(const std::string& a, const std::string& b) {
  const int order = data::CompareIgnoringCase(a, b);
  return order != 0 ? order < 0 : a < b;
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  if (name.size() <= DataExtension.size() || name.front() == '.') return false;
  return data::SameIgnoringCase(name.substr(name.size() - DataExtension.size()), DataExtension);
}

Result<std::vector<std::string>> ListDataFiles(Session& session) {
  Result<std::vector<std::string>> entries = session.files.List();
  if (!entries) return entries;
  std::vector<std::string> names;
  for (auto& entry : *entries) {
    if (IsDataFileName(entry)) names.push_back(std::move(entry));
  }
  std::sort(names.begin(), names.end(), NameOrder);
  if (names.size() > static_cast<std::size_t>(MaxListedFiles)) {
    names.resize(static_cast<std::size_t>(MaxListedFiles));
  }
  return names;
}

void ChooseDataFile(Session& session, ui::Window& gathering) {
  auto& state = session.state;
  const Result<std::vector<std::string>> listed = ListDataFiles(session);
  if (!listed) {
    ReportDiskError(session, listed.error(), DiskOperation::List, &gathering);
    state.FileName = "";
    return;
  }
  const std::vector<std::string>& names = *listed;
  if (names.empty()) {
    state.FileName = std::string(NoDataFile);
    return;
  }
  gathering.Close();
  const i16 count = static_cast<i16>(names.size());
  const i16 chosen = session.ui.PickFromList(names, count, 14);
  state.FileName =
      (chosen >= 1 && chosen <= count) ? names[static_cast<std::size_t>(chosen - 1)] : "";
}

}  // namespace rk570::files
