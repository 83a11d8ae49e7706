/*
 * Runs the check command in-process on data files and channel CSVs and holds it to an exit status
 * and exact text. The inputs come from the program's own data file writer or are literal text, and
 * reach the command through a temporary directory or a string stream that stands for the standard
 * input. A good plan gives 0 and "ok" on the output stream; a bad or unreadable one gives 1, an
 * empty output stream and a message on the error stream that names the source.
 */
#include "batch/check_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "files/data_file_format.h"
#include "support/temp_directory.h"

namespace rk570::batch {
namespace {

// Gives each listed channel one frequency for both receive and transmit and leaves the other
// channels and settings at their defaults.
data::ProgrammingData WithChannels(std::initializer_list<std::pair<int, double>> channels) {
  data::ProgrammingData data;
  for (const auto& [number, rx] : channels) data.Channel(number) = {rx, rx, 0, 0, 0, 0, 0};
  return data;
}

TEST(CheckCommand, SaysOkOrWhatIsWrongForDataFilesAndCsvs) {
  testing::TempDirectory dir;
  const struct {
    const char* name;
    std::string text;
    int status;
    std::string said;  // "ok", or the message after "rk570: FILE: "
  } cases[] = {
      {"GOOD.DAT", files::DataFileText(WithChannels({{1, 450.0}, {2, 450.0125}})), 0, "ok"},
      {"MISFIT.DAT", files::DataFileText(WithChannels({{1, 450.0}, {14, 450.01234}})), 1,
       "channel 14: no common reference frequency"},
      {"EMPTY.DAT", files::DataFileText(data::ProgrammingData{}), 1, "no channel is programmed"},
      {"BROKEN.DAT", "RK570\r\n 1 \r\n x \r\n", 1, "This is not data file of RK570 radio"},
      {"good.csv", "Location,Frequency\n3,145.5\n", 0, "ok"},
      // Not named .CSV: what it holds decides.
      {"PLAN.TXT", "Location,Frequency\n3,145.5\n4,146.00625\n", 1,
       "line 3: channel 4: no common reference frequency"},
      {"HEADER.CSV", "Location,Frequency\n", 1, "no channel is programmed"},
      {"TONE.CSV", "Location,Frequency,Tone,rToneFreq\n1,450.0,Tone,67.5\n", 1,
       "line 2: rToneFreq \"67.5\" is not a tone of the CTCSS table"},
  };
  for (const auto& c : cases) {
    dir.WriteFile(c.name, c.text);
    std::istringstream noInput;
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckCommand(dir / c.name, {}, noInput, out, err), c.status) << c.name;
    if (c.status == 0) {
      EXPECT_EQ(out.str(), "ok\n") << c.name;
      EXPECT_EQ(err.str(), "") << c.name;
    } else {
      EXPECT_EQ(out.str(), "") << c.name;
      // The / of the directory binds tighter than +, so the path is complete before the message is
      // put together around it.
      EXPECT_EQ(err.str(), "rk570: " + dir / c.name + ": " + c.said + "\n") << c.name;
    }
  }
}

TEST(CheckCommand, ReadsStandardInputAndTakesTheBandOfImport) {
  std::istringstream dataFile(files::DataFileText(WithChannels({{5, 145.0125}})));
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand("-", {}, dataFile, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "ok\n");

  const std::string vhf = "Location,Frequency\n1,145.0\n";
  files::ChannelCsvSettings uhf;
  uhf.Band = data::Uhf;
  std::istringstream csv(vhf);
  std::ostringstream uhfOut, uhfErr;
  EXPECT_EQ(RunCheckCommand("-", uhf, csv, uhfOut, uhfErr), 1);
  EXPECT_EQ(uhfErr.str(),
            "rk570: standard input: line 2: Frequency 145.000000 is outside the UHF band "
            "[402-512]\n");
  EXPECT_EQ(uhfOut.str(), "");

  testing::TempDirectory dir;
  std::istringstream noInput;
  std::ostringstream missingOut, missingErr;
  EXPECT_EQ(RunCheckCommand(dir / "NONE.DAT", {}, noInput, missingOut, missingErr), 1);
  EXPECT_EQ(missingErr.str(), "rk570: " + dir / "NONE.DAT" + ": No such file or directory\n");
}

}  // namespace
}  // namespace rk570::batch
