// The backups folder: names from the local time, numbered when taken, the
// data file format, and failures that are reported instead of thrown.
#include "files/backup_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "files/data_file_format.h"
#include "pc/file_system.h"
#include "support/forked_child.h"
#include "support/local_time.h"
#include "support/posix_acl.h"
#include "support/temp_directory.h"

namespace rk570::files {
namespace {

using rk570::testing::LocalTime;

TEST(BackupFolderTest, NamesFollowTheTimeAndAreNumberedWhenTaken) {
  rk570::testing::TempDirectory temp;
  const std::time_t when = LocalTime(2026, 1, 5, 9, 3, 7);
  BackupFolder folder(temp / "backups", [&] { return when; });
  data::ProgrammingData data;
  data.Channel(2).RxFrequency = 451.5;
  const std::pair<data::BackupKind, std::string> expected[] = {
      {data::BackupKind::Read, "READ-20260105-090307.DAT"},
      {data::BackupKind::Read, "READ-20260105-090307-2.DAT"},
      {data::BackupKind::Read, "READ-20260105-090307-3.DAT"},
      {data::BackupKind::Programmed, "PROG-20260105-090307.DAT"},
  };
  for (const auto& [kind, name] : expected) {
    const Result<std::string> path = folder.Save(kind, data);
    ASSERT_TRUE(path) << path.error().Reason;
    EXPECT_EQ(*path, temp / "backups/" + name);
    EXPECT_EQ(temp.ReadFile("backups/" + name), DataFileText(data));
  }
  struct stat info {};
  ASSERT_EQ(stat((temp / "backups").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // The working directory's listing (the Load list) holds no backup.
  const Result<std::vector<std::string>> names = pc::DirectoryFileSystem(temp.path()).List();
  ASSERT_TRUE(names.has_value());
  EXPECT_TRUE(names->empty()) << names->front();
}

std::string ContentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs that start in the same second in one folder: each child's clock
// waits until every child has asked it, so all of them look for a free name
// at once. Each must keep a backup of its own under a name of its own.
TEST(BackupFolderTest, RunsAtOnceInOneFolderEachKeepTheirOwnBackup) {
  constexpr int Runs = 6;
  rk570::testing::TempDirectory temp;
  const std::time_t when = LocalTime(2026, 12, 30, 18, 48, 1);
  const auto statuses = rk570::testing::WaitStatusesOfChildrenTogether(
      Runs, [&](int run, const std::function<void()>& waitForAll) {
        BackupFolder folder(temp / "backups", [&] {
          waitForAll();
          return when;
        });
        data::ProgrammingData data;
        data.Channel(1).RxFrequency = 450.0 + run;
        const Result<std::string> path = folder.Save(data::BackupKind::Read, data);
        // The child tells its backup's name as a file named after the run.
        std::ofstream(temp / ("run" + std::to_string(run))) << path.value_or("");
        return path ? 0 : 1;
      });
  for (const int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::set<std::string> reported;
  for (int run = 0; run < Runs; ++run) {
    const std::string path = temp.ReadFile("run" + std::to_string(run));
    reported.insert(path);
    data::ProgrammingData expected;
    expected.Channel(1).RxFrequency = 450.0 + run;
    EXPECT_EQ(ContentsOf(path), DataFileText(expected)) << path;
  }
  EXPECT_EQ(reported.size(), static_cast<std::size_t>(Runs));
  std::set<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(temp / "backups")) {
    kept.insert(entry.path().filename().string());
  }
  std::set<std::string> expectedNames{"READ-20261230-184801.DAT"};
  for (int n = 2; n <= Runs; ++n)
    expectedNames.insert("READ-20261230-184801-" + std::to_string(n) + ".DAT");
  EXPECT_EQ(kept, expectedNames) << "six backups and no temporary file";
}

// A backup is a new file like any other: a default ACL of the folder gives
// its permissions, not the umask.
TEST(BackupFolderTest, ABackupTakesTheFoldersDefaultAcl) {
  constexpr const char* Shared = "u::rw-,u:4341:rw-,g::r--,m::rw-,o::---";
  rk570::testing::TempDirectory temp;
  ASSERT_EQ(mkdir((temp / "backups").c_str(), 0755), 0);
  const std::string refused =
      rk570::testing::SetAcl(temp / "backups", rk570::testing::DefaultAclName, Shared);
  if (!refused.empty()) GTEST_SKIP() << refused;
  BackupFolder folder(temp / "backups");
  const Result<std::string> path = folder.Save(data::BackupKind::Programmed, {});
  ASSERT_TRUE(path) << path.error().Reason;
  EXPECT_EQ(rk570::testing::AclOf(*path), Shared);
}

TEST(BackupFolderTest, AFolderThatCannotBeMadeIsAnError) {
  rk570::testing::TempDirectory temp;
  temp.WriteFile("backups", "a file in the way");
  BackupFolder folder(temp / "backups");
  const Result<std::string> path = folder.Save(data::BackupKind::Read, {});
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error().Reason, temp / "backups" + ": Not a directory");
  EXPECT_EQ(temp.ReadFile("backups"), "a file in the way");
}

}  // namespace
}  // namespace rk570::files
