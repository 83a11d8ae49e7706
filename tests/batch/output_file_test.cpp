// The outputs of the batch commands: names taken as typed, and never the
// command's own input.
#include "batch/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "support/forked_child.h"
#include "support/temp_directory.h"

namespace rk570::batch {
namespace {

// A name that differs from a file's only in letter case is another file:
// the file that is there stays as it was.
TEST(OutputFile, TheNameIsTakenAsTyped) {
  testing::TempDirectory dir;
  dir.WriteFile("X.csv", "kept\n");
  std::ostringstream err;
  ASSERT_TRUE(WriteOutputFile(dir / "x.CsV", "new\n", err)) << err.str();
  EXPECT_EQ(dir.ReadFile("X.csv"), "kept\n");
  EXPECT_EQ(dir.ReadFile("x.CsV"), "new\n");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"X.csv", "x.CsV"}));
  EXPECT_EQ(err.str(), "");
}

TEST(OutputFile, AnOutputThatIsTheInputIsRefused) {
  testing::TempDirectory dir;
  dir.WriteFile("A.DAT", "input\n");
  dir.WriteFile("B.DAT", "other\n");
  ASSERT_EQ(::symlink("A.DAT", (dir / "LINK.DAT").c_str()), 0);
  ASSERT_EQ(::link((dir / "A.DAT").c_str(), (dir / "HARD.DAT").c_str()), 0);
  const struct {
    const char* input;  // as typed: found without regard to letter case
    const char* output;
    bool refused;
  } cases[] = {
      {"A.DAT", "A.DAT", true},    {"a.dat", "A.DAT", true},  {"A.DAT", "LINK.DAT", true},
      {"A.DAT", "HARD.DAT", true}, {"A.DAT", "B.DAT", false}, {"A.DAT", "NEW.DAT", false},
      {"A.DAT", "a.dat", false},  // another file, not there yet
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(OutputIsNotTheInput(dir / c.input, dir / c.output, err), !c.refused)
        << c.input << " " << c.output;
    EXPECT_EQ(err.str(), c.refused ? "rk570: " + dir / c.output +
                                         ": the output would replace the input " + dir / c.input +
                                         "; nothing was written\n"
                                   : "")
        << c.input << " " << c.output;
  }
  std::ostringstream err;
  EXPECT_TRUE(OutputIsNotTheInput(dir / "A.DAT", "-", err));
  EXPECT_EQ(dir.ReadFile("A.DAT"), "input\n");
}

// What a command asks before it starts work whose result would go to the
// file: each way the file cannot be written is named, and asking leaves
// nothing behind.
TEST(OutputFile, AnOutputThatCannotBeWrittenIsToldBeforeAnythingIsDone) {
  testing::TempDirectory dir;
  dir.WriteFile("OLD.DAT", "kept\n");
  dir.WriteFile("PLAIN", "a file\n");
  std::filesystem::create_directory(dir / "SUB");
  ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
  const struct {
    std::string output;
    std::optional<std::string> why;  // none: it can be written
  } cases[] = {
      {dir / "NEW.DAT", std::nullopt},
      {dir / "OLD.DAT", std::nullopt},
      {dir / "SUB/NEW.DAT", std::nullopt},
      {"-", std::nullopt},
      {dir / "GONE/R.DAT", "the folder " + dir / "GONE" + " does not exist"},
      {dir / "SUB", "it is a folder"},
      {dir / "SUB/", "it is a folder"},
      {dir / "SUB/..", "it is a folder"},
      {dir / "PLAIN/R.DAT", dir / "PLAIN" + " is not a folder"},
      {dir / "PIPE", "it is not a regular file"},
  };
  for (const auto& c : cases) {
    const Result<void> writable = OutputCanBeWritten(c.output);
    EXPECT_EQ(writable ? std::nullopt : std::optional(writable.error().Reason), c.why) << c.output;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"OLD.DAT", "PLAIN", "PIPE", "SUB"}));
  EXPECT_EQ(dir.ReadFile("OLD.DAT"), "kept\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "SUB"));

  // A folder its user may not write: root may write any, so the question is
  // asked as another user.
  ASSERT_EQ(::chmod((dir / "SUB").c_str(), 0555), 0);
  const std::string expected =
      "the folder " + dir / "SUB" + " cannot be written (Permission denied)";
  const auto asked = [&] {
    const Result<void> writable = OutputCanBeWritten(dir / "SUB/R.DAT");
    return !writable && writable.error().Reason == expected ? 0 : 4;
  };
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const int status = rk570::testing::WaitStatusOfChild([&] {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
      return asked();
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    EXPECT_EQ(asked(), 0);
  }
}

TEST(OutputFile, DashIsTheStandardOutput) {
  testing::TempDirectory dir;
  std::ostringstream out, err;
  ASSERT_TRUE(WriteCommandOutput("-", "text\n", out, err));
  EXPECT_EQ(out.str(), "text\n");
  EXPECT_TRUE(dir.Entries().empty());
  std::ostringstream none;
  ASSERT_TRUE(WriteCommandOutput(dir / "F.TXT", "file\n", none, err));
  EXPECT_EQ(none.str(), "");
  EXPECT_EQ(dir.ReadFile("F.TXT"), "file\n");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace rk570::batch
