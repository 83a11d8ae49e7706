// rk570 jobs on a record written by the record's own lines: the table with
// its totals, the day and file filters, the CSV as it is, and records that
// cannot be shown.
#include "batch/jobs_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "files/job_record_file.h"
#include "files/sha256.h"
#include "support/local_time.h"
#include "support/temp_directory.h"

namespace rk570::batch {
namespace {

using rk570::testing::LocalTime;

std::string Line(int day, data::JobCommand command, const std::string& port,
                 const std::string& file, data::JobResult result, const std::string& backup = "") {
  data::JobEntry entry{
      .Command = command, .Port = port, .File = file, .Result = result, .Backup = backup};
  if (result != data::JobResult::NoAnswer) entry.Image.assign(384, 0x5A);
  entry.Seconds = 12.0 + day;
  return files::JobRecordLine(entry, LocalTime(2026, 3, day, 23, 59));
}

class JobsCommandTest : public ::testing::Test {
 protected:
  JobsCommandTest() {
    lines = {
        Line(1, data::JobCommand::Program, "/dev/ttyUSB0", "FLEET.DAT", data::JobResult::Verified,
             "backups/COPY1.DAT"),
        Line(1, data::JobCommand::Program, "/dev/ttyUSB1", "FLEET.DAT", data::JobResult::Differs,
             "backups/COPY1.DAT"),
        Line(2, data::JobCommand::Verify, "/dev/ttyUSB0", "sites/FLEET.DAT", data::JobResult::Holds,
             "backups/READ-20260302-235900.DAT"),
        Line(2, data::JobCommand::Read, "/dev/ttyUSB2", "R.DAT", data::JobResult::NoAnswer),
        Line(3, data::JobCommand::Program, "/dev/ttyUSB0", "OTHER.DAT", data::JobResult::Verified)};
    std::string text = std::string(files::JobRecordHeader) + "\n";
    for (const std::string& line : lines) text += line;
    temp.WriteFile("jobs.csv", text);
  }
  int Run(JobsOptions options) {
    out.str("");
    err.str("");
    options.record = temp / "jobs.csv";
    return RunJobsCommand(options, out, err);
  }

  testing::TempDirectory temp;
  std::vector<std::string> lines;
  std::ostringstream out, err;
};

// Each day once, its jobs under it by their time of day; the port by its
// device's name, the image by its first 8 hex digits (none when nothing was
// read), the backup under its job; then the totals.
TEST_F(JobsCommandTest, TheTableHasAColumnEachAndTotalsByCommandAndResult) {
  ASSERT_EQ(Run({}), 0) << err.str();
  const std::string image =
      files::Sha256Hex(std::vector<std::uint8_t>(384, 0x5A)).substr(0, 8) + "  ";
  EXPECT_EQ(out.str(),
            "time      command  port     file             image     result     seconds\n"
            "2026-03-01\n"
            "23:59:00  program  ttyUSB0  FLEET.DAT        " +
                image +
                "verified   13.0\n"
                "          backup COPY1.DAT\n"
                "23:59:00  program  ttyUSB1  FLEET.DAT        " +
                image +
                "differs    13.0\n"
                "          backup COPY1.DAT\n"
                "2026-03-02\n"
                "23:59:00  verify   ttyUSB0  sites/FLEET.DAT  " +
                image +
                "holds      14.0\n"
                "          backup READ-20260302-235900.DAT\n"
                "23:59:00  read     ttyUSB2  R.DAT                      no answer  14.0\n"
                "2026-03-03\n"
                "23:59:00  program  ttyUSB0  OTHER.DAT        " +
                image +
                "verified   15.0\n"
                "5 radios; program: 2 verified, 1 differs; verify: 1 holds; read: 1 no answer\n");
}

// The longest of what a production run writes, a two-digit USB port, a data
// file in a folder, the longest result and a second backup of the same
// second, still fits an 80-column terminal; the CSV keeps every field whole.
TEST_F(JobsCommandTest, TheTableOfAProductionRunFitsEightyColumns) {
  const std::string line =
      Line(4, data::JobCommand::Program, "/dev/ttyUSB10", "sites/FLEET-2026.DAT",
           data::JobResult::NoAnswer, "backups/READ-20260304-235900-2.DAT");
  temp.WriteFile("jobs.csv", std::string(files::JobRecordHeader) + "\n" + lines[0] + line);
  ASSERT_EQ(Run({}), 0) << err.str();
  std::istringstream table(out.str());
  for (std::string row; std::getline(table, row);) EXPECT_LE(row.size(), 80u) << row;
  for (const char* whole : {"ttyUSB10", "sites/FLEET-2026.DAT", "READ-20260304-235900-2.DAT"}) {
    EXPECT_NE(out.str().find(whole), std::string::npos) << out.str();
  }
  ASSERT_EQ(Run({.csv = true}), 0) << err.str();
  EXPECT_EQ(out.str(), std::string(files::JobRecordHeader) + "\n" + lines[0] + line);
}

TEST_F(JobsCommandTest, SinceADayAndForAFileTheJobsAreChosen) {
  struct Case {
    JobsOptions options;
    std::vector<std::size_t> lines;  // of `lines`, in order
  };
  const Case cases[] = {
      {{.since = "2026-03-02"}, {2, 3, 4}},
      {{.since = "2026-03-03"}, {4}},
      {{.since = "2026-03-04"}, {}},
      {{.since = "2025-12-31"}, {0, 1, 2, 3, 4}},
      // A name matches with or without its folder, never a part of it.
      {{.file = "FLEET.DAT"}, {0, 1, 2}},
      {{.file = "sites/FLEET.DAT"}, {2}},
      {{.file = "LEET.DAT"}, {}},
      // The names are those of the run's folder, where jobs is run: any way of
      // writing the same path there names the same file.
      {{.file = "./FLEET.DAT"}, {0, 1}},
      {{.file = "sites/../FLEET.DAT"}, {0, 1}},
      {{.file = "./sites//FLEET.DAT"}, {2}},
      {{.file = (std::filesystem::current_path() / "FLEET.DAT").string()}, {0, 1}},
      {{.file = (std::filesystem::current_path() / "sites/FLEET.DAT").string()}, {2}},
      {{.file = "other/FLEET.DAT"}, {}},
      {{.since = "2026-03-02", .file = "FLEET.DAT"}, {2}},
  };
  for (const Case& c : cases) {
    JobsOptions options = c.options;
    options.csv = true;
    ASSERT_EQ(Run(options), 0) << err.str();
    std::string expected = std::string(files::JobRecordHeader) + "\n";
    for (std::size_t line : c.lines) expected += lines[line];
    EXPECT_EQ(out.str(), expected)
        << c.options.since.value_or("") << " " << c.options.file.value_or("");
    options.csv = false;
    ASSERT_EQ(Run(options), 0);
    EXPECT_NE(out.str().find(std::to_string(c.lines.size()) +
                             (c.lines.size() == 1 ? " radio" : " radios")),
              std::string::npos)
        << out.str();
  }
}

TEST_F(JobsCommandTest, ARecordThatCannotBeShownIsSaidSo) {
  temp.WriteFile("jobs.csv", "Location,Frequency\n1,450.0\n");
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(err.str(), "rk570: " + temp / "jobs.csv" +
                           ": not a job record (the first line is not its header)\n");
  std::remove((temp / "jobs.csv").c_str());
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(err.str(), "rk570: " + temp / "jobs.csv" + ": no job has been recorded here yet\n");
  // A line that is not a job's is named and left out; the rest is shown.
  temp.WriteFile("jobs.csv", std::string(files::JobRecordHeader) + "\n" + lines[0] +
                                 "half a line,\n" + lines[3]);
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(err.str(), "rk570: " + temp / "jobs.csv" + ": line 3 is not a job's line; left out\n");
  EXPECT_NE(out.str().find("2 radios; program: 1 verified; read: 1 no answer"), std::string::npos)
      << out.str();
}

TEST(JobDate, OnlyDaysThatExist) {
  for (const char* good : {"2026-01-31", "2024-02-29", "2000-02-29", "2026-12-01"}) {
    EXPECT_TRUE(IsJobDate(good)) << good;
  }
  for (const char* bad : {"2026-02-29", "1900-02-29", "2026-13-01", "2026-04-31", "2026-00-10",
                          "2026-1-01", "26-01-01", "2026/01/01", "2026-01-0x", "", "2026-01-011"}) {
    EXPECT_FALSE(IsJobDate(bad)) << bad;
  }
}

}  // namespace
}  // namespace rk570::batch
