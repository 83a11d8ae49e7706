// The job record: SHA-256 against known digests, the line of an entry, the
// file with its header once, runs at once appending to one file, and the
// record read back.
#include "files/job_record_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/sha256.h"
#include "support/forked_child.h"
#include "support/local_time.h"
#include "support/temp_directory.h"

namespace rk570::files {
namespace {

// Feeds known entries and texts through the job record code and compares the results exactly.
// Entry builds an entry with a fixed image, duration and backup, which the tests then adjust.
// JobRecordLine turns an entry and a time into one CSV line, ReadJobRecord splits such lines into
// rows again, and JobRecordFile appends them to jobs.csv in a folder, so the file on disk can be
// compared with text put together from the same pieces. Sha256Hex is held to fixed digests, since
// the expected lines take their digest from it.
std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Sha256Test, KnownDigests) {
  // SHA-256 adds one marker byte and an eight-byte length to the message: 56 + 1 + 8 = 65, one
  // more than a 64-byte block holds, hence the second block of the third case.
  const std::pair<std::string, const char*> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Two blocks: the padding does not fit after 56 bytes.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [text, digest] : cases) {
    // The failure message gives the size because one of the texts is a million characters long.
    EXPECT_EQ(Sha256Hex(BytesOf(text)), digest) << text.size() << " bytes";
  }
}

using rk570::testing::LocalTime;

data::JobEntry Entry(std::string port, std::string file, data::JobResult result) {
  data::JobEntry entry;
  entry.Command = data::JobCommand::Program;
  entry.Port = std::move(port);
  entry.File = std::move(file);
  entry.Image = std::vector<std::uint8_t>(384, 0xFF);
  entry.Result = result;
  // The line shows one decimal, so this must come out as 131.4.
  entry.Seconds = 131.44;
  // The line holds just the file name; the folder is dropped.
  entry.Backup = "backups/PROG-20260105-090307.DAT";
  return entry;
}

TEST(JobRecordTest, LinesNameEveryFieldAndReadBackAsWritten) {
  const std::time_t when = LocalTime(2026, 1, 5, 9, 3, 7);
  const std::string sha = Sha256Hex(std::vector<std::uint8_t>(384, 0xFF));
  data::JobEntry read = Entry("/dev/ttyUSB1", "R-2 ttyUSB1.DAT", data::JobResult::Read);
  read.Command = data::JobCommand::Read;
  data::JobEntry noAnswer = Entry("/dev/ttyUSB2", "PLAN.DAT", data::JobResult::NoAnswer);
  noAnswer.Command = data::JobCommand::Verify;
  // Without an image the digest field must stay empty, not hold the digest of zero bytes.
  noAnswer.Image.clear();
  // The backup is the last field, so without one the line ends in a comma.
  noAnswer.Backup.clear();
  noAnswer.Seconds = 27.5;
  // Keeps the written line and the values read back apart, because quoting makes them differ:
  // quotes added around a file name are gone after reading, while a line end escaped in a port
  // comes back as a backslash and an n.
  struct Case {
    data::JobEntry entry;
    std::string line;
    std::vector<std::string> fields;  // as read back: port, file, result
  };
  const Case cases[] = {
      {Entry("/dev/ttyUSB0", "PLAN.DAT", data::JobResult::Verified),
       "2026-01-05T09:03:07,program,/dev/ttyUSB0,PLAN.DAT," + sha +
           ",verified,131.4,PROG-20260105-090307.DAT\n",
       {"/dev/ttyUSB0", "PLAN.DAT", "verified"}},
      {read,
       "2026-01-05T09:03:07,read,/dev/ttyUSB1,R-2 ttyUSB1.DAT," + sha +
           ",read,131.4,PROG-20260105-090307.DAT\n",
       {"/dev/ttyUSB1", "R-2 ttyUSB1.DAT", "read"}},
      {noAnswer,
       "2026-01-05T09:03:07,verify,/dev/ttyUSB2,PLAN.DAT,,no answer,27.5,\n",
       {"/dev/ttyUSB2", "PLAN.DAT", "no answer"}},
      // Commas and quotes are quoted; a line end in a name cannot start a line.
      {Entry("/dev/tty\nS0", "a,\"b\".DAT", data::JobResult::Failed),
       "2026-01-05T09:03:07,program,/dev/tty\\nS0,\"a,\"\"b\"\".DAT\"," + sha +
           ",failed,131.4,PROG-20260105-090307.DAT\n",
       {"/dev/tty\\nS0", "a,\"b\".DAT", "failed"}},
  };
  std::string text = std::string(JobRecordHeader) + "\n";
  for (const Case& c : cases) {
    EXPECT_EQ(JobRecordLine(c.entry, when), c.line);
    text += c.line;
  }
  const JobRecordContents contents = ReadJobRecord(text);
  EXPECT_TRUE(contents.HeaderFound);
  EXPECT_TRUE(contents.BadLines.empty());
  ASSERT_EQ(contents.Rows.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const JobRecordRow& row = contents.Rows[i];
    EXPECT_EQ(row.Line, static_cast<int>(i) + 2);
    // Text is the row as it stood in the file, quotes included, without its line end.
    EXPECT_EQ(row.Text + "\n", cases[i].line);
    EXPECT_EQ(row.Time, "2026-01-05T09:03:07");
    EXPECT_EQ((std::vector<std::string>{row.Port, row.File, row.Result}), cases[i].fields);
  }
  EXPECT_EQ(contents.Rows[0].ImageSha256, sha);
  EXPECT_EQ(contents.Rows[2].ImageSha256, "");
  EXPECT_EQ(contents.Rows[2].Seconds, "27.5");
}

TEST(JobRecordTest, ReadingSkipsLinesThatAreNotJobs) {
  // Eight fields, with file, digest and backup empty; with ",extra" behind it the line has nine
  // and is refused.
  const std::string good = "2026-01-05T09:03:07,read,/dev/ttyS0,,,no answer,27.5,";
  const JobRecordContents contents = ReadJobRecord(std::string(JobRecordHeader) + "\r\n" + good +
                                                   "\r\nnot a job\n\n" + good + ",extra\n" + good);
  EXPECT_TRUE(contents.HeaderFound);
  ASSERT_EQ(contents.Rows.size(), 2u);
  EXPECT_EQ(contents.Rows[0].Line, 2);
  EXPECT_EQ(contents.Rows[1].Line, 6);
  EXPECT_EQ(contents.Rows[1].Result, "no answer");
  EXPECT_EQ(contents.BadLines, (std::vector<int>{3, 5}));
  // Without a header the first line is still read as a job.
  EXPECT_FALSE(ReadJobRecord(good + "\n").HeaderFound);
  EXPECT_EQ(ReadJobRecord(good + "\n").Rows.size(), 1u);
}

TEST(JobRecordTest, TheFileStartsWithItsHeaderOnceAndFailuresAreReported) {
  rk570::testing::TempDirectory temp;
  const std::time_t when = LocalTime(2026, 1, 5, 9, 3, 7);
  // The clock is passed in so that the expected lines are exact. The test does not create the
  // folder, so the first Append has to.
  JobRecordFile record(temp / "backups", [&] { return when; });
  EXPECT_EQ(record.Path(), temp / "backups/jobs.csv");
  const data::JobEntry entry = Entry("/dev/ttyUSB0", "PLAN.DAT", data::JobResult::Sent);
  // The second pass finds the file in place and must add its line without another header.
  for (int twice = 0; twice < 2; ++twice) {
    const Result<void> appended = record.Append(entry);
    ASSERT_TRUE(appended) << appended.error().Reason;
  }
  EXPECT_EQ(temp.ReadFile("backups/jobs.csv"), std::string(JobRecordHeader) + "\n" +
                                                   JobRecordLine(entry, when) +
                                                   JobRecordLine(entry, when));

  // A file where the folder should be, a record that may not be written.
  temp.WriteFile("plain", "");
  JobRecordFile blocked(temp / "plain", [&] { return when; });
  const Result<void> inTheWay = blocked.Append(entry);
  ASSERT_FALSE(inTheWay);
  EXPECT_NE(inTheWay.error().Reason.find(temp / "plain"), std::string::npos)
      << inTheWay.error().Reason;
  // Root may write whatever the mode says, so the refusal cannot be provoked there.
  if (geteuid() != 0) {
    ASSERT_EQ(chmod((temp / "backups/jobs.csv").c_str(), 0444), 0);
    // Permission is checked when a file is opened, so this expects Append to open the record anew
    // and not to reuse a handle from the earlier appends.
    const Result<void> refused = record.Append(entry);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().Reason.find("jobs.csv: Permission denied"), std::string::npos)
        << refused.error().Reason;
  }
}

// Runs at once in one folder, the first append of each waiting until all are
// ready, so that all of them find the record missing together. Each line
// must arrive whole, and the header once, first.
TEST(JobRecordTest, RunsAtOnceAppendWholeLinesToOneRecord) {
  // Keep this at ten or fewer: the port's last digit must be the whole run number, as the expected
  // letter is derived from it.
  constexpr int Runs = 6;
  constexpr int LinesEach = 40;
  rk570::testing::TempDirectory temp;
  const auto statuses = rk570::testing::WaitStatusesOfChildrenTogether(
      Runs, [&](int run, const std::function<void()>& waitForAll) {
        waitForAll();
        JobRecordFile record(temp / "backups");
        // A failed expectation in a child would not reach the parent's test, so the outcome
        // travels as the exit code.
        bool all = true;
        // Append stands left of the &&, so a run tries its remaining lines even after one has
        // failed.
        for (int k = 0; k < LinesEach; ++k) {
          // A long name makes each line longer than a pipe's atomic write.
          all = record
                    .Append(Entry("/dev/ttyUSB" + std::to_string(run),
                                  std::string(5000, static_cast<char>('a' + run)) + ".DAT",
                                  data::JobResult::Sent))
                    .has_value() &&
                all;
        }
        return all ? 0 : 1;
      });
  for (const int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const JobRecordContents contents = ReadJobRecord(temp.ReadFile("backups/jobs.csv"));
  EXPECT_TRUE(contents.HeaderFound);
  EXPECT_TRUE(contents.BadLines.empty());
  ASSERT_EQ(contents.Rows.size(), static_cast<std::size_t>(Runs * LinesEach));
  std::map<std::string, int> perPort;
  for (const JobRecordRow& row : contents.Rows) {
    // Port /dev/ttyUSB3 belongs to run 3, which wrote the letter d. A line mixed from two runs
    // would show the wrong letter for its port.
    const char letter = static_cast<char>('a' + (row.Port.back() - '0'));
    EXPECT_EQ(row.File, std::string(5000, letter) + ".DAT") << row.Line;
    ++perPort[row.Port];
  }
  EXPECT_EQ(perPort.size(), static_cast<std::size_t>(Runs));
  for (const auto& [port, lines] : perPort) EXPECT_EQ(lines, LinesEach) << port;
}

}  // namespace
}  // namespace rk570::files
