/*
 * Checks export from a data file to CSV, import in the other direction, and the parsing of option
 * values. The command tests set up files in a temporary directory, pass string streams in place of
 * standard input, output and error, and compare the status, messages and files left behind. Plan()
 * supplies the data for several of them, and text written by an export is often the input of the
 * next import. Most messages are compared whole, so changing their wording means changing the
 * tests.
 */
#include "batch/channel_csv_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "files/data_file_format.h"
#include "pc/file_system.h"
#include "support/posix_acl.h"
#include "support/temp_directory.h"

namespace rk570::batch {
namespace {

// Channel 1 has both frequencies and a CTCSS tone each way; channel 7 has no transmit frequency
// and an inverted DCS tone on receive only. Together they take the round trip through both an
// ordinary channel and an unusual one.
data::ProgrammingData Plan() {
  data::ProgrammingData data;
  data.Model = data::P3;
  data.Band = data::Vhf;
  data.Common.TimeOutTime = 4.5;
  data.Channel(1) = {145.5, 146.1, 1, 12, data::Ctcss, data::Ctcss, 1};
  data.Channel(7) = {150.0125, 0.0, 104, 0, data::DcsInvert, data::NoTone, 0};
  return data;
}

TEST(ChannelSteps, TheCoarsestRasterOfTheDataCheckThatTheChannelFits) {
  // Frequencies are in MHz and steps in kHz. Both frequencies must fit: 450.0 alone would allow
  // 50, but paired with 450.005 it gives 5. 450.0001 fits none of the steps and ends at 6.25,
  // while a channel without a receive frequency gives 50 whatever its transmit frequency is.
  const struct {
    double rx, tx, step;
  } cases[] = {
      {450.0, 450.0, 50.0},   {450.025, 450.0, 25.0},  {450.0125, 0.0, 12.5},
      {450.01, 450.0, 10.0},  {450.005, 450.0, 5.0},   {450.0, 450.005, 5.0},
      {450.00625, 0.0, 6.25}, {450.0, 450.0001, 6.25}, {0.0, 450.0001, 50.0},
  };
  for (const auto& c : cases) {
    data::ProgrammingData data;
    data.Channel(2) = {450.0, 450.0125, 0, 0, data::NoTone, data::NoTone, 0};  // not looked at
    data.Channel(5) = {c.rx, c.tx, 0, 0, data::NoTone, data::NoTone, 0};
    // The result counts from 0 and channels from 1, so channel 5 is at index 4.
    EXPECT_EQ(ChannelStepsOf(data)[5 - 1], c.step) << c.rx << " " << c.tx;
  }
}

TEST(ChannelCsvCommands, ExportThenImportGivesBackTheFile) {
  testing::TempDirectory dir;
  const std::string original = files::DataFileText(Plan());
  dir.WriteFile("PLAN.DAT", original);

  std::ostringstream out, err;
  ASSERT_EQ(RunExportCommand({dir / "PLAN.DAT", std::nullopt}, out, err), 0) << err.str();
  EXPECT_EQ(out.str().substr(0, 9), "Location,");
  // Channel 7 shows both special forms: a transmit frequency of 0 becomes Duplex off with offset
  // 0, and a DCS tone on receive alone becomes Cross.
  EXPECT_NE(out.str().find("\n7,,150.012500,off,0.000000,Cross,"), std::string::npos) << out.str();

  std::ostringstream quiet, exportErr;
  ASSERT_EQ(RunExportCommand({dir / "PLAN.DAT", dir / "PLAN.CSV"}, quiet, exportErr), 0);
  // With an output file named, standard output stays empty, and the file holds the same text that
  // the first export printed.
  EXPECT_EQ(quiet.str(), "");
  EXPECT_EQ(dir.ReadFile("PLAN.CSV"), out.str());

  std::istringstream noInput;
  std::ostringstream importOut;  // the data file, with -o -
  std::ostringstream importErr;
  // Model and time-out repeat the values in Plan(), because the comparison below covers the entire
  // data file and not just its channels.
  files::ChannelCsvSettings settings{data::P3, std::nullopt, 4.5};  // band from the frequencies
  ASSERT_EQ(RunImportCommand({dir / "PLAN.CSV", dir / "BACK.DAT", settings}, noInput, importOut,
                             importErr),
            0)
      << importErr.str();
  EXPECT_EQ(importErr.str(), "");
  EXPECT_EQ(dir.ReadFile("BACK.DAT"), original);

  // "-": the CSV on standard input, as from rk570 export FILE.DAT | rk570 import -.
  std::istringstream piped(out.str());
  ASSERT_EQ(RunImportCommand({"-", dir / "PIPED.DAT", settings}, piped, importOut, importErr), 0)
      << importErr.str();
  EXPECT_EQ(dir.ReadFile("PIPED.DAT"), original);
}

// The outputs replace a file as Save does: its ACL stays.
TEST(ChannelCsvCommands, AnOutputThatReplacesAFileKeepsItsAcl) {
  // The entry for a named user cannot be expressed in plain permission bits, so an output that
  // merely copied the old file's mode would fail here.
  constexpr const char* Shared = "u::rw-,u:4341:rw-,g::r--,m::rw-,o::---";
  const struct {
    const char* command;
    const char* output;
  } cases[] = {{"export", "PLAN.CSV"}, {"import", "BACK.DAT"}};
  for (const auto& c : cases) {
    testing::TempDirectory dir;
    dir.WriteFile("PLAN.DAT", files::DataFileText(Plan()));
    std::ostringstream csv, err;
    ASSERT_EQ(RunExportCommand({dir / "PLAN.DAT", std::nullopt}, csv, err), 0) << err.str();
    dir.WriteFile("PLAN.CSV", csv.str());
    // Both outputs must exist beforehand, since the ACL to be kept is that of the replaced file.
    // PLAN.CSV is the output in one case and the input in the other.
    dir.WriteFile("BACK.DAT", "old");
    const std::string refused = testing::SetAcl(dir / c.output, testing::AccessAclName, Shared);
    // A non-empty result is the reason the ACL could not be set, for instance on a file system
    // without ACLs; the test is then skipped rather than failed.
    if (!refused.empty()) GTEST_SKIP() << refused;
    std::ostringstream out;
    std::istringstream noInput;
    std::ostringstream importOut;  // the data file, with -o -
    const int status =
        std::string(c.command) == "export"
            ? RunExportCommand({dir / "PLAN.DAT", dir / c.output}, out, err)
            : RunImportCommand({dir / "PLAN.CSV", dir / c.output, {data::P3, std::nullopt, 4.5}},
                               noInput, importOut, err);
    ASSERT_EQ(status, 0) << c.command << ": " << err.str();
    EXPECT_EQ(testing::AclOf(dir / c.output), Shared) << c.command;
  }
}

TEST(ChannelCsvCommands, RefusalsAreMessagesAndNothingIsWritten) {
  testing::TempDirectory dir;
  dir.WriteFile("BAD.CSV",
                "Location,Frequency,Tone,rToneFreq\n1,450.0,Tone,67.5\n2,450.0,,\n2,430.0,,\n");
  dir.WriteFile("OLD.DAT", "what was there\r\n");
  std::istringstream noInput;
  std::ostringstream importOut;  // the data file, with -o -
  std::ostringstream err;
  EXPECT_EQ(RunImportCommand({dir / "BAD.CSV", dir / "OLD.DAT", {}}, noInput, importOut, err), 1);
  EXPECT_EQ(err.str(), "rk570: " + dir / "BAD.CSV" +
                           ": line 2: rToneFreq \"67.5\" is not a tone of the CTCSS table\n"
                           "rk570: " +
                           dir / "BAD.CSV" + ": line 4: Location 2 is already on line 3\n");
  EXPECT_EQ(dir.ReadFile("OLD.DAT"), "what was there\r\n");
  std::ostringstream newErr;
  EXPECT_EQ(RunImportCommand({dir / "BAD.CSV", dir / "NEW.DAT", {}}, noInput, importOut, newErr),
            1);
  EXPECT_FALSE(dir.Exists("NEW.DAT"));
  // Listing the whole directory also catches a temporary file left behind by a refused import.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"BAD.CSV", "OLD.DAT"}));
  // From standard input the messages name it.
  std::istringstream bad(dir.ReadFile("BAD.CSV"));
  std::ostringstream pipedErr;
  EXPECT_EQ(RunImportCommand({"-", dir / "NEW.DAT", {}}, bad, importOut, pipedErr), 1);
  // rfind with position 0 can match only at the start, which makes this a test for a prefix.
  EXPECT_EQ(pipedErr.str().rfind("rk570: standard input: line 2: rToneFreq", 0), 0u)
      << pipedErr.str();
  EXPECT_FALSE(dir.Exists("NEW.DAT"));

  data::ProgrammingData odd = Plan();
  // One bad tone index refuses the whole export: although channels 1 and 7 are valid, no file
  // appears.
  odd.Channel(3) = {145.0, 145.0, 50, 0, data::Ctcss, data::NoTone, 0};
  dir.WriteFile("ODD.DAT", files::DataFileText(odd));
  std::ostringstream out, exportErr;
  EXPECT_EQ(RunExportCommand({dir / "ODD.DAT", dir / "ODD.CSV"}, out, exportErr), 1);
  EXPECT_EQ(exportErr.str(), "rk570: " + dir / "ODD.DAT" +
                                 ": channel 3: RX tone kind 2 with index 50 is no tone of the "
                                 "CTCSS or DCS table\n");
  EXPECT_FALSE(dir.Exists("ODD.CSV"));
}

// Import refuses what `program` would refuse, naming the line of the channel
// the data check stops at; a CSV with no channel is refused too.
TEST(ChannelCsvCommands, ImportRunsTheDataCheckOfProgram) {
  const std::string header = "Location,Frequency,Duplex,Offset\n";
  const struct {
    std::string csv;
    std::string message;  // after "rk570: FILE: "
  } cases[] = {
      {header + "1,450.0,,\n2,450.01234,,\n", "line 3: channel 2: no common reference frequency"},
      {header + "4,450.0,,\n9,450.03750001,,\n",
       "line 3: channel 9: no common reference frequency"},
      {header + "16,450.00625,,\n", "line 2: channel 16: no common reference frequency"},
      {header + "3,450.0,+,0.00625\n", "line 2: channel 3: no common reference frequency"},
      // Each fits a raster, but no raster fits both.
      {header + "5,450.0125,off,\n1,450.005,off,\n",
       "line 3: channel 1: no common reference frequency"},
      {header, "no channel is programmed"},
      {header + ",,,\n\n", "no channel is programmed"},
  };
  for (const auto& c : cases) {
    testing::TempDirectory dir;
    dir.WriteFile("PLAN.CSV", c.csv);
    std::istringstream noInput;
    std::ostringstream importOut;  // the data file, with -o -
    std::ostringstream err;
    EXPECT_EQ(RunImportCommand({dir / "PLAN.CSV", dir / "PLAN.DAT", {}}, noInput, importOut, err),
              1)
        << c.csv;
    EXPECT_EQ(err.str(), "rk570: " + dir / "PLAN.CSV" + ": " + c.message + "\n") << c.csv;
    EXPECT_FALSE(dir.Exists("PLAN.DAT")) << c.csv;
  }
  // What the check passes is written.
  testing::TempDirectory dir;
  // Both channels fit a 12.5 kHz raster. Duplex + adds the offset to the receive frequency, so
  // channel 2 transmits on 450.0125 + 5 = 455.0125.
  dir.WriteFile("GOOD.CSV", header + "2,450.0125,+,5\n7,450.025,,\n");
  std::istringstream noInput;
  std::ostringstream importOut;  // the data file, with -o -
  std::ostringstream err;
  ASSERT_EQ(RunImportCommand({dir / "GOOD.CSV", dir / "GOOD.DAT", {}}, noInput, importOut, err), 0)
      << err.str();
  data::ProgrammingData written;
  ASSERT_EQ(files::ReadDataFileText(dir.ReadFile("GOOD.DAT"), written),
            files::DataFileReadResult::Loaded);
  EXPECT_EQ(written.Channel(2).TxFrequency, 455.0125);
}

TEST(ChannelCsvCommands, ImportSaysWhatItReadOtherwiseAndCountsRefusalsBeyondTheFirst) {
  testing::TempDirectory dir;
  dir.WriteFile("OTHER.CSV",
                "Location,Frequency,Mode,Power\n0,446.0125,NFM,5.0W\n1,446.025,FM,0.5W\n");
  std::istringstream noInput;
  std::ostringstream importOut;  // the data file, with -o -
  std::ostringstream err;
  // Readings that differ from the CSV are only notes: they go to the error stream while the status
  // stays 0 and the file is written.
  ASSERT_EQ(RunImportCommand({dir / "OTHER.CSV", dir / "OTHER.DAT", {}}, noInput, importOut, err),
            0)
      << err.str();
  EXPECT_EQ(err.str(), "rk570: " + dir / "OTHER.CSV" +
                           ": Location counts from 0 here: each row is the channel one higher\n"
                           "rk570: " +
                           dir / "OTHER.CSV" +
                           ": Mode NFM (from line 2) is taken as FM, the radio's only mode\n");
  data::ProgrammingData written;
  ASSERT_EQ(files::ReadDataFileText(dir.ReadFile("OTHER.DAT"), written),
            files::DataFileReadResult::Loaded);
  // Location 0 became channel 1 and Location 1 became channel 2. With no power option given, 5.0W
  // is read as high power and 0.5W as low.
  EXPECT_EQ(written.Channel(1).RxFrequency, 446.0125);
  EXPECT_EQ(written.Channel(1).HighPower, 1);
  EXPECT_EQ(written.Channel(2).HighPower, 0);

  std::string bad = "Location,Frequency\n";
  // Rows reuse Location 1 and have frequencies from 90 to 924, so each is refused.
  for (int row = 0; row < 25; ++row) bad += "1,9" + std::to_string(row) + "\n";
  dir.WriteFile("BAD.CSV", bad);
  std::ostringstream badErr;
  EXPECT_EQ(RunImportCommand({dir / "BAD.CSV", dir / "BAD.DAT", {}}, noInput, importOut, badErr),
            1);
  const std::string said = badErr.str();
  // Twenty refusals are printed in full and the last line counts the others: 26 - 20 = 6, which
  // makes 21 lines.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 21) << said;
  // 25 rows, and "more than 16 channels": 26 refusals.
  EXPECT_EQ(said.substr(said.rfind("rk570: ")), "rk570: " + dir / "BAD.CSV" + ": ... and 6 more\n");
  EXPECT_FALSE(dir.Exists("BAD.DAT"));
}

TEST(ChannelCsvCommands, WhatTheCsvLeavesOutIsSaid) {
  testing::TempDirectory dir;
  data::ProgrammingData data = Plan();
  data.Channel(9).TxFrequency = 146.0;  // no receive frequency: not a row
  dir.WriteFile("PLAN.DAT", files::DataFileText(data));
  std::ostringstream out, err;
  // Leaving out a channel is a note and not a failure, so the status is 0 and the other channels
  // are still exported.
  EXPECT_EQ(RunExportCommand({dir / "PLAN.DAT", std::nullopt}, out, err), 0);
  EXPECT_EQ(err.str(), "rk570: " + dir / "PLAN.DAT" +
                           ": channel 9: no receive frequency, so its other values are left out\n");
  EXPECT_EQ(out.str().find("\n9,"), std::string::npos);
}

TEST(ChannelCsvCommands, FilesThatCannotBeReadOrWritten) {
  testing::TempDirectory dir;
  dir.WriteFile("PLAN.DAT", files::DataFileText(Plan()));
  dir.WriteFile("PLAN.CSV", "Location,Frequency\n1,145.5\n");
  // The directory itself is missing, so the output cannot be created; the message names the output
  // and not the input.
  const std::string nowhere = dir / "missing/OUT";
  std::ostringstream out, err;
  EXPECT_EQ(RunExportCommand({dir / "PLAN.DAT", nowhere}, out, err), 1);
  EXPECT_EQ(err.str(), "rk570: " + nowhere + ": No such file or directory\n");
  std::istringstream noInput;
  std::ostringstream importOut;  // the data file, with -o -
  std::ostringstream importErr;
  EXPECT_EQ(RunImportCommand({dir / "PLAN.CSV", nowhere, {}}, noInput, importOut, importErr), 1);
  EXPECT_EQ(importErr.str(), "rk570: " + nowhere + ": No such file or directory\n");
  // Beyond what is read of a file: refused, not cut short unseen.
  dir.WriteFile("HUGE.CSV", "Location,Frequency,Comment\n1,145.5," +
                                std::string(pc::MaxReadBytes, 'x') + "\n2,146.5,\n");
  std::ostringstream hugeErr;
  // The comment alone is as long as the read limit, which puts the file over it. The row for
  // Location 2 comes after the filler, so a shortened read would have lost that channel without
  // notice.
  EXPECT_EQ(RunImportCommand({dir / "HUGE.CSV", dir / "HUGE.DAT", {}}, noInput, importOut, hugeErr),
            1);
  EXPECT_EQ(hugeErr.str(), "rk570: " + dir / "HUGE.CSV" + ": File too large\n");
  EXPECT_FALSE(dir.Exists("HUGE.DAT"));
  std::ostringstream missingErr;
  EXPECT_EQ(RunImportCommand({dir / "NONE.CSV", dir / "X.DAT", {}}, noInput, importOut, missingErr),
            1);
  EXPECT_EQ(missingErr.str(), "rk570: " + dir / "NONE.CSV" + ": No such file or directory\n");
  std::ostringstream notData, notDataErr;
  // A CSV given where a data file belongs is refused before anything reaches standard output.
  EXPECT_EQ(RunExportCommand({dir / "PLAN.CSV", std::nullopt}, notData, notDataErr), 1);
  EXPECT_EQ(notData.str(), "");
  EXPECT_EQ(notDataErr.str(),
            "rk570: " + dir / "PLAN.CSV" + ": This is not data file of RK570 radio\n");
}

TEST(ChannelCsvCommands, OptionValues) {
  // Case and the slash do not matter, and P2 alone selects the shared P1P2 model. Text left over
  // after a known name is refused, as in P1P2P3.
  EXPECT_EQ(ModelOption("P1P2"), data::P1P2);
  EXPECT_EQ(ModelOption("P3"), data::P3);
  EXPECT_EQ(ModelOption("p1/P2"), data::P1P2);
  EXPECT_EQ(ModelOption("P2"), data::P1P2);
  EXPECT_EQ(ModelOption("P4"), std::nullopt);
  EXPECT_EQ(ModelOption("P1P2P3"), std::nullopt);
  EXPECT_EQ(ModelOption(""), std::nullopt);
  EXPECT_EQ(BandOption("UHF"), data::Uhf);
  EXPECT_EQ(BandOption("vhf"), data::Vhf);
  EXPECT_EQ(BandOption("HF"), std::nullopt);
  // Values go in half minutes, so 2.25 is refused; 8.5 is accepted and 9 is not. OFF in any case
  // means 0, and the whole text must match, so neither "of" nor "1min" passes.
  const std::pair<const char*, std::optional<double>> timeOuts[] = {
      {"OFF", 0.0},           {"0", 0.0},
      {"0.5", 0.5},           {"2.5", 2.5},
      {"8.5", 8.5},           {"9", std::nullopt},
      {"2.25", std::nullopt}, {"-0.5", std::nullopt},
      {"", std::nullopt},     {"1min", std::nullopt},
      {"off", 0.0},           {"Off", 0.0},
      {"of", std::nullopt}};
  for (const auto& [text, minutes] : timeOuts) EXPECT_EQ(TimeOutOption(text), minutes) << text;
  // Only plain positive decimals pass: no unit, exponent, inf or nan. The last entry, a 1 with 400
  // zeros, has the right form but exceeds the range of a double, so it must be refused rather than
  // become infinity.
  const std::pair<std::string, std::optional<double>> watts[] = {
      {"2", 2.0},
      {"0.5", 0.5},
      {"12.5", 12.5},
      {"0", std::nullopt},
      {"-1", std::nullopt},
      {"5W", std::nullopt},
      {"", std::nullopt},
      {"inf", std::nullopt},
      {"1e3", std::nullopt},
      {"nan", std::nullopt},
      {"1" + std::string(400, '0'), std::nullopt}};
  for (const auto& [text, value] : watts) EXPECT_EQ(HighPowerFromOption(text), value) << text;
}

}  // namespace
}  // namespace rk570::batch
