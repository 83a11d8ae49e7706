// The backups folder: names from the local time, numbered when taken, the
// data file format, and failures that are reported instead of thrown.
#include "files/backup_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/data_file_format.h"
#include "pc/file_system.h"
#include "support/temp_directory.h"

namespace rk570::files {
namespace {

// mktime counts years from 1900 and months from 0, so January 2026 becomes 126 and 0. With
// tm_isdst at -1 it finds out itself whether summer time applies; a fixed 0 would move summer
// times by an hour.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(BackupFolderTest, NamesFollowTheTimeAndAreNumberedWhenTaken) {
  rk570::testing::TempDirectory temp;
  const std::time_t when = LocalTime(2026, 1, 5, 9, 3, 7);
  // The clock stands still, so that all the saves fall in one second and compete for the same
  // name.
  BackupFolder folder(temp / "backups", [&] { return when; });
  data::ProgrammingData data;
  data.Channel(2).RxFrequency = 451.5;
  // Order matters: the second and third Read find the names before them taken and get -2 and -3,
  // while the PROG name is still free and needs no number.
  const std::pair<data::BackupKind, std::string> expected[] = {
      {data::BackupKind::Read, "READ-20260105-090307.DAT"},
      {data::BackupKind::Read, "READ-20260105-090307-2.DAT"},
      {data::BackupKind::Read, "READ-20260105-090307-3.DAT"},
      {data::BackupKind::Programmed, "PROG-20260105-090307.DAT"},
  };
  for (const auto& [kind, name] : expected) {
    std::string error;
    EXPECT_EQ(folder.Save(kind, data, error), temp / "backups/" + name) << error;
    EXPECT_EQ(temp.ReadFile("backups/" + name), DataFileText(data));
  }
  struct stat info {};
  ASSERT_EQ(stat((temp / "backups").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // The working directory's listing (the Load list) holds no backup.
  std::vector<std::string> names;
  ASSERT_TRUE(pc::DirectoryFileSystem(temp.path()).List(names).ok());
  EXPECT_TRUE(names.empty()) << names.front();
}

TEST(BackupFolderTest, AFolderThatCannotBeMadeIsAnError) {
  rk570::testing::TempDirectory temp;
  temp.WriteFile("backups", "a file in the way");
  BackupFolder folder(temp / "backups");
  std::string error;
  // Failure shows as an empty name plus a text with path and reason; the file in the way keeps its
  // content.
  EXPECT_EQ(folder.Save(data::BackupKind::Read, data::ProgrammingData{}, error), "");
  EXPECT_EQ(error, temp / "backups" + ": Not a directory");
  EXPECT_EQ(temp.ReadFile("backups"), "a file in the way");
}

}  // namespace
}  // namespace rk570::files
