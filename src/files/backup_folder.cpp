/*
 * Saves programming data under a time-stamped name in a folder made on demand. Save first makes
 * sure of the folder, then builds the stem from the clock, lists the candidate names and lets
 * WriteUnderFreeName claim one of them; the result is the path of the file written.
 */
#include "files/backup_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/data_file_format.h"
#include "pc/file_system.h"

namespace rk570::files {

namespace {

constexpr int MostNumberedNames = 999;

}  // namespace

// An empty TimeSource falls back to the system clock; passing one fixes the time used in the name.
BackupFolder::BackupFolder(std::string folder, TimeSource now)
    : folder_(std::move(folder)), now_(now ? std::move(now) : [] { return std::time(nullptr); }) {}

std::string BackupStem(data::BackupKind kind, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(kind == data::BackupKind::Read ? "READ-" : "PROG-") + stamp;
}

Result<void> MakeBackupsFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return FailWithErrno(errno, folder);
  // mkdir also reports EEXIST for a plain file of that name, so the kind must still be checked.
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return FailWithErrno(ENOTDIR, folder);
  }
  return {};
}

Result<std::string> BackupFolder::Save(data::BackupKind kind, const data::ProgrammingData& data) {
  if (Result<void> made = MakeBackupsFolder(folder_); !made) return tl::unexpected(made.error());
  pc::DirectoryFileSystem files(folder_);
  const std::string stem = BackupStem(kind, now_());
  // Two runs in one second take the next number; a name is claimed as the
  // file is put in place, so runs at once never share one.
  std::vector<std::string> names{stem + ".DAT"};
  // Adds "-2" to "-999", which with the plain name makes 999 candidates.
  for (int n = 2; n <= MostNumberedNames; ++n)
    names.push_back(stem + "-" + std::to_string(n) + ".DAT");
  const Result<std::string> name = files.WriteUnderFreeName(names, DataFileText(data));
  if (!name) {
    if (name.error().Errno == EEXIST) {
      return Fail(FailureKind::System, folder_ + ": no free name for " + stem);
    }
    return FailWithErrno(name.error().Errno, folder_ + "/" + stem + ".DAT");
  }
  return folder_ + "/" + *name;
}

}  // namespace rk570::files
