// The commands on data files as a technician's script runs them: the real
// program, its exit statuses, and what goes to standard output and error.
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_harness.h"
#include "files/data_file_format.h"

namespace rk570::e2e {
namespace {

using Outcome = rk570::testing::ProgramRun;

// The program with `arguments` (already quoted) in `dir`.
Outcome RunRk570(const TempDirectory& dir, const std::string& arguments) {
  return rk570::testing::RunProgram(dir.path(), arguments);
}

TEST(BatchEndToEnd, ExportImportAndDiffFromTheShell) {
  TempDirectory dir;
  data::ProgrammingData plan;
  plan.Model = data::P3;
  plan.Common.TimeOutTime = 2.5;
  plan.Channel(1) = {450.0125, 455.0125, 1, 1, data::Ctcss, data::Ctcss, 1};
  plan.Channel(2) = {462.5625, 0.0, 17, 0, data::DcsInvert, data::NoTone, 0};
  WriteFile(dir / "SITE4.DAT", files::DataFileText(plan));

  const Outcome exported = RunRk570(dir, "export SITE4.DAT");
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(exported.out.substr(0, exported.out.find('\n')),
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
            "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment");
  WriteFile(dir / "SITE4.CSV", exported.out);

  const Outcome imported = RunRk570(dir, "import SITE4.CSV -o BACK.DAT --model P3 --timeout 2.5");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out + imported.err, "");
  EXPECT_EQ(ReadFile(dir / "BACK.DAT"), files::DataFileText(plan));

  const Outcome same = RunRk570(dir, "diff SITE4.DAT BACK.DAT");
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out + same.err, "");

  const Outcome defaults = RunRk570(dir, "import SITE4.CSV --output DEFAULTS.DAT");
  EXPECT_EQ(defaults.status, 0) << defaults.err;
  const Outcome differ = RunRk570(dir, "diff SITE4.DAT DEFAULTS.DAT");
  EXPECT_EQ(differ.status, 1);
  EXPECT_EQ(differ.out,
            "model P3 in SITE4.DAT, P1/P2 in DEFAULTS.DAT\n"
            "time-out 2.5 min in SITE4.DAT, OFF in DEFAULTS.DAT\n");
  EXPECT_EQ(differ.err, "");
}

// A plan checked before any radio is touched, and a file of another radio
// imported as it is.
TEST(BatchEndToEnd, CheckAndImportFromTheShell) {
  TempDirectory dir;
  data::ProgrammingData plan;
  plan.Channel(1) = {450.0125, 455.0125, 0, 0, data::NoTone, data::NoTone, 0};
  WriteFile(dir / "GOOD.DAT", files::DataFileText(plan));
  plan.Channel(14) = {450.01234, 450.01234, 0, 0, data::NoTone, data::NoTone, 0};
  WriteFile(dir / "MISFIT.DAT", files::DataFileText(plan));
  WriteFile(dir / "OTHER.CSV",
            "Location;Name;Frequency;Duplex;Offset;Tone;rToneFreq;cToneFreq;Mode;Power\r\n"
            "0;CALL;446,0125;;0;TSQL;88,5;100,0;NFM;5.0W\r\n");
  const struct {
    const char* arguments;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"check GOOD.DAT", 0, "ok\n", ""},
      {"check MISFIT.DAT", 1, "", "rk570: MISFIT.DAT: channel 14: no common reference frequency\n"},
      {"check OTHER.CSV --band uhf", 0, "ok\n",
       "rk570: OTHER.CSV: Location counts from 0 here: each row is the channel one higher\n"
       "rk570: OTHER.CSV: Mode NFM (from line 2) is taken as FM, the radio's only mode\n"},
      {"import OTHER.CSV -o OTHER.DAT --high-power-from 6", 0, "",
       "rk570: OTHER.CSV: Location counts from 0 here: each row is the channel one higher\n"
       "rk570: OTHER.CSV: Mode NFM (from line 2) is taken as FM, the radio's only mode\n"},
      {"check", 2, "", nullptr},
  };
  for (const auto& c : cases) {
    const Outcome run = RunRk570(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, c.out) << c.arguments;
    if (c.err != nullptr) EXPECT_EQ(run.err, c.err) << c.arguments;
  }
  data::ProgrammingData imported;
  ASSERT_EQ(files::ReadDataFileText(ReadFile(dir / "OTHER.DAT"), imported),
            files::DataFileReadResult::Loaded);
  EXPECT_EQ(imported.Channel(1),
            (data::ChannelEntry{446.0125, 446.0125, 12, 12, data::Ctcss, data::Ctcss, 0}));
}

TEST(BatchEndToEnd, RefusalsFailuresAndMistakes) {
  TempDirectory dir;
  WriteFile(dir / "BAD.CSV", "Location,Frequency,Mode\r\n1,450.0,AM\r\n2,145.0,FM\r\n");
  const Outcome refused = RunRk570(dir, "import BAD.CSV -o OUT.DAT");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "rk570: BAD.CSV: line 2: Mode \"AM\": the radio has only FM\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT.DAT"));

  const Outcome missing = RunRk570(dir, "diff NONE.DAT BAD.CSV");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "rk570: NONE.DAT: No such file or directory\n");

  for (const char* mistake : {"import BAD.CSV", "diff A.DAT", "export A.DAT --band UHF",
                              "import BAD.CSV -o X.DAT --timeout 10"}) {
    const Outcome usage = RunRk570(dir, mistake);
    EXPECT_EQ(usage.status, 2) << mistake;
    EXPECT_EQ(usage.out, "") << mistake;
    EXPECT_EQ(usage.err.rfind("rk570: ", 0), 0u) << mistake;
    EXPECT_NE(usage.err.find("usage: rk570"), std::string::npos) << mistake;
    // The usage of the command the mistake is in, not the whole list.
    EXPECT_EQ(usage.err.find("rk570 report"), std::string::npos) << usage.err;
  }
}

}  // namespace
}  // namespace rk570::e2e
