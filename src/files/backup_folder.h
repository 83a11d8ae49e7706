#pragma once
// backups/ under the working directory: every image read from a radio and
// every image programmed into one, kept as a data file named after the local
// time (READ-20260115-093012.DAT, PROG-...; "-2", "-3" when the name is
// taken). The folder is created when first needed and never pruned.

#include <ctime>
#include <functional>
#include <string>

#include "data/backup_store.h"
#include "data/result.h"

namespace rk570::files {

class BackupFolder final : public data::BackupStore {
 public:
  using TimeSource = std::function<std::time_t()>;
  // `folder` is created with mode 0755 when missing.
  explicit BackupFolder(std::string folder = "backups", TimeSource now = nullptr);

  Result<std::string> Save(data::BackupKind kind, const data::ProgrammingData& data) override;

 private:
  std::string folder_;
  TimeSource now_;
};

// The folder, created with mode 0755 when missing; a failure when it cannot
// be made or something else has its name.
Result<void> MakeBackupsFolder(const std::string& folder);

// "READ-20260115-093012" for a read at that local time.
std::string BackupStem(data::BackupKind kind, std::time_t when);

}  // namespace rk570::files
