/*
 * Stores an image as a data file under a name built from its kind and the local time. Save makes
 * sure of the folder, looks for a free name, then writes and commits. It returns the path, or an
 * empty string with the reason in the error text.
 */
#include "files/backup_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "files/data_file_format.h"
#include "pc/file_system.h"

namespace rk570::files {

// An empty time source is replaced by the system clock.
BackupFolder::BackupFolder(std::string folder, TimeSource now)
    : folder_(std::move(folder)), now_(now ? std::move(now) : [] { return std::time(nullptr); }) {}

std::string BackupStem(data::BackupKind kind, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(kind == data::BackupKind::Read ? "READ-" : "PROG-") + stamp;
}

std::string BackupFolder::Save(data::BackupKind kind, const data::ProgrammingData& data,
                               std::string& error) {
  // EEXIST also comes back when a plain file has that name, hence the directory check that
  // follows.
  if (mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
    error = folder_ + ": " + std::strerror(errno);
    return {};
  }
  struct stat info {};
  if (stat(folder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = folder_ + ": " + std::strerror(ENOTDIR);
    return {};
  }
  pc::DirectoryFileSystem files(folder_);
  const std::string stem = BackupStem(kind, now_());
  std::string name = stem + ".DAT";
  // A name already taken (two runs in one second) gets a number; the probe
  // also finds another spelling of the same name.
  for (int n = 2; files.Probe(name).kind != pc::FileErrorKind::NotFound; ++n) {
    // The numbers run from -2 to -999 before the search gives up.
    if (n > 999) {
      error = folder_ + ": no free name for " + stem;
      return {};
    }
    name = stem + "-" + std::to_string(n) + ".DAT";
  }
  std::unique_ptr<pc::FileWriter> writer;
  pc::FileResult result = files.BeginWrite(name, writer);
  // Each step runs only if the one before succeeded, so the first failure is the one reported.
  if (result.ok()) result = writer->Write(DataFileText(data));
  if (result.ok()) result = writer->Commit();
  if (!result.ok()) {
    if (writer) writer->Abandon();
    error = folder_ + "/" + name + ": " + std::strerror(result.error);
    return {};
  }
  return folder_ + "/" + name;
}

}  // namespace rk570::files
