#pragma once
// A backup store for tests: remembers what it was given, or fails with the
// reason set.

#include <string>
#include <utility>
#include <vector>

#include "data/backup_store.h"

namespace rk570::testing {

class RecordingBackups final : public data::BackupStore {
 public:
  Result<std::string> Save(data::BackupKind kind, const data::ProgrammingData& data) override {
    if (!failure.empty()) return Fail(FailureKind::System, failure);
    saved.push_back({kind, data});
    return "backups/COPY" + std::to_string(saved.size()) + ".DAT";
  }
  std::vector<std::pair<data::BackupKind, data::ProgrammingData>> saved;
  std::string failure;
};

}  // namespace rk570::testing
