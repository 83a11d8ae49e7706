// The outputs of the batch commands: names taken as typed, and never the
// command's own input.
#include "batch/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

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
