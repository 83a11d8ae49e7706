/*
 * Compares small plans, written as data files into a temporary directory, through the diff
 * command. The exit status has three meanings here: 0 for equal plans, 1 for plans that differ and
 * 2 when an input cannot be used. Differences go to the output stream and failures to the error
 * stream, so the tests look at both.
 */
#include "batch/diff_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "files/data_file_format.h"
#include "support/temp_directory.h"

namespace rk570::batch {
namespace {

data::ProgrammingData Plan() {
  data::ProgrammingData data;
  data.Channel(3) = {450.0125, 455.0125, 1, 1, data::Ctcss, data::Ctcss, 0};
  return data;
}

TEST(DiffCommand, ExitStatusAndLinesNameTheFiles) {
  testing::TempDirectory dir;
  data::ProgrammingData changed = Plan();
  changed.Channel(3).RxFrequency = 450.025;
  changed.Common.TimeOutTime = 1.5;
  dir.WriteFile("A.DAT", files::DataFileText(Plan()));
  dir.WriteFile("SAME.DAT", files::DataFileText(Plan()));
  dir.WriteFile("B.DAT", files::DataFileText(changed));
  const std::string a = dir / "A.DAT";
  const std::string b = dir / "B.DAT";

  std::ostringstream out, err;
  EXPECT_EQ(RunDiffCommand({a, b}, out, err), 1);
  // The time-out line comes before the channel line although the test changed the channel first,
  // and 450.025 is printed with four decimals.
  EXPECT_EQ(out.str(), "time-out OFF in " + a + ", 1.5 min in " + b + "\n" +
                           "channel 3: RX 450.0125 in " + a + ", 450.0250 in " + b + "\n");
  EXPECT_EQ(err.str(), "");

  std::ostringstream sameOut, sameErr;
  EXPECT_EQ(RunDiffCommand({a, dir / "same.dat"}, sameOut, sameErr), 0);  // found as SAME.DAT
  EXPECT_EQ(sameOut.str(), "");
  EXPECT_EQ(sameErr.str(), "");
}

TEST(DiffCommand, AFileThatCannotBeReadIsAFailureNotADifference) {
  testing::TempDirectory dir;
  dir.WriteFile("A.DAT", files::DataFileText(Plan()));
  dir.WriteFile("NOTE.TXT", "hello\n");
  const std::string a = dir / "A.DAT";
  for (const std::string& other : {dir / "MISSING.DAT", dir / "NOTE.TXT"}) {
    // The unusable file is tried on either side; the message must name it and not the readable
    // A.DAT.
    for (const auto& [first, second] : {std::pair{a, other}, std::pair{other, a}}) {
      std::ostringstream out, err;
      EXPECT_EQ(RunDiffCommand({first, second}, out, err), 2);
      EXPECT_EQ(out.str(), "");
      // With position 0, rfind matches only at the start, so the reason after the name is not
      // compared.
      EXPECT_EQ(err.str().rfind("rk570: " + other + ": ", 0), 0u) << err.str();
    }
  }
  // The standard input cannot be both files: refused before it is read.
  std::ostringstream out, err;
  EXPECT_EQ(RunDiffCommand({"-", "-"}, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "rk570: standard input: given for both files; it can be read only once\n");
}

}  // namespace
}  // namespace rk570::batch
