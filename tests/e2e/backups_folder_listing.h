#pragma once
// What a run left in a working directory's backups/: the data files kept,
// and the job record's lines.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/job_record_file.h"
#include "tmux_harness.h"

namespace rk570::e2e {

// The data files in `folder`, the job record left out, by name.
inline std::vector<std::string> BackupFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != files::JobRecordName) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// "command result" for each line of the job record in `folder`, in order;
// a record without its header gives "no header".
inline std::vector<std::string> JobResults(const std::string& folder) {
  const files::JobRecordContents record =
      files::ReadJobRecord(ReadFile(folder + "/" + std::string(files::JobRecordName)));
  if (!record.HeaderFound) return {"no header"};
  std::vector<std::string> results;
  for (const files::JobRecordRow& row : record.Rows)
    results.push_back(row.Command + " " + row.Result);
  return results;
}

}  // namespace rk570::e2e
