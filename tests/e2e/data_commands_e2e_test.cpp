// The commands on data files as a technician's script runs them: the real
// program, its exit statuses, and what goes to standard output and error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/tmux_harness.h"
#include "files/data_file_format.h"

namespace rk570::e2e {
namespace {

using Outcome = rk570::testing::ProgramRun;

// The program with `arguments` (already quoted) in `dir`.
Outcome RunRk570(const TempDirectory& dir, const std::string& arguments) {
  // Bare file names in the arguments are found in this directory, so each test works on its own
  // files.
  return rk570::testing::RunProgram(dir.path(), arguments);
}

// One plan goes from data file to CSV and back, and each step reads what an earlier one wrote, so
// the order matters.
TEST(BatchEndToEnd, ExportImportAndDiffFromTheShell) {
  TempDirectory dir;
  data::ProgrammingData plan;
  // The CSV has no column for the model or the time-out. They are set to values other than the
  // defaults here to show that import takes them from its options.
  plan.Model = data::P3;
  plan.Common.TimeOutTime = 2.5;
  plan.Channel(1) = {450.0125, 455.0125, 1, 1, data::Ctcss, data::Ctcss, 1};
  // Channel 2 covers what channel 1 does not: an empty transmit frequency, a DCS code, no transmit
  // tone and low power.
  plan.Channel(2) = {462.5625, 0.0, 17, 0, data::DcsInvert, data::NoTone, 0};
  WriteFile(dir / "SITE4.DAT", files::DataFileText(plan));

  const Outcome exported = RunRk570(dir, "export SITE4.DAT");
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(exported.out.substr(0, exported.out.find('\n')),
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
            "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment");
  // The CSV is whatever export printed, so a stray message on standard output would end up in it.
  WriteFile(dir / "SITE4.CSV", exported.out);

  const Outcome imported = RunRk570(dir, "import SITE4.CSV -o BACK.DAT --model P3 --timeout 2.5");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out + imported.err, "");
  // The files must match byte for byte, not just in meaning.
  EXPECT_EQ(ReadFile(dir / "BACK.DAT"), files::DataFileText(plan));

  const Outcome same = RunRk570(dir, "diff SITE4.DAT BACK.DAT");
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out + same.err, "");

  // Without the two options the model and time-out fall back to P1/P2 and OFF, which the next diff
  // reports as its only differences.
  const Outcome defaults = RunRk570(dir, "import SITE4.CSV --output DEFAULTS.DAT");
  EXPECT_EQ(defaults.status, 0) << defaults.err;
  const Outcome differ = RunRk570(dir, "diff SITE4.DAT DEFAULTS.DAT");
  // A difference gives status 1 with the lines on standard output; standard error stays empty
  // because nothing failed.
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
    if (c.err != nullptr) {
      EXPECT_EQ(run.err, c.err) << c.arguments;
    }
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

// A device named for a file is told as one, by every command that reads a
// file: never read as an endless or empty file, never as a raw error.
TEST(BatchEndToEnd, ADeviceNamedForAFileIsToldAsOne) {
  TempDirectory dir;
  data::ProgrammingData plan;
  plan.Channel(1) = {450.0125, 455.0125, 0, 0, data::NoTone, data::NoTone, 0};
  WriteFile(dir / "SITE4.DAT", files::DataFileText(plan));
  const struct {
    const char* arguments;
    const char* device;
    int status;  // diff: 2, a file it cannot read
  } cases[] = {
      {"image /dev/zero", "/dev/zero", 1},
      {"decode /dev/zero --model P3", "/dev/zero", 1},
      {"report /dev/null", "/dev/null", 1},
      {"export /dev/null", "/dev/null", 1},
      {"diff SITE4.DAT /dev/zero", "/dev/zero", 2},
      {"import /dev/zero -o OUT.DAT", "/dev/zero", 1},
      {"check /dev/null", "/dev/null", 1},
      {"program /dev/null --port /dev/null --yes", "/dev/null", 1},
  };
  for (const auto& c : cases) {
    const Outcome run = RunRk570(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.err, std::string("rk570: ") + c.device + ": a device, not a file\n")
        << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT.DAT"));
}

// A shell script run in `dir` with $RK570 the program, standard input
// /dev/null: its exit status (the last command's) and what it wrote.
Outcome RunScript(const TempDirectory& dir, const std::string& script) {
  using rk570::testing::ShellQuote;
  const std::string command = "cd " + ShellQuote(dir.path()) +
                              " && RK570=" + ShellQuote(std::getenv("RK570_BINARY")) + " sh -c " +
                              ShellQuote(script) + " </dev/null >.stdout 2>.stderr";
  const int raw = std::system(command.c_str());
  Outcome run;
  if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.out = ReadFile(dir / ".stdout");
  run.err = ReadFile(dir / ".stderr");
  return run;
}

// SITE4.DAT, a P3 plan of one channel, in `dir`, with its image (IMAGE.TXT)
// and its channel CSV (SITE4.CSV); the plan.
data::ProgrammingData WriteSite4(const TempDirectory& dir) {
  data::ProgrammingData plan;
  plan.Model = data::P3;
  plan.Channel(1) = {450.0125, 455.0125, 1, 1, data::Ctcss, data::Ctcss, 1};
  WriteFile(dir / "SITE4.DAT", files::DataFileText(plan));
  EXPECT_EQ(RunScript(dir, "\"$RK570\" image SITE4.DAT >IMAGE.TXT").status, 0);
  EXPECT_EQ(RunScript(dir, "\"$RK570\" export SITE4.DAT >SITE4.CSV").status, 0);
  return plan;
}

// Every command that reads a data file takes "-", a pipe or a FIFO as it
// takes the file, and "-o -" is the standard output.
TEST(BatchEndToEnd, InputsFromPipesAndFifosOutputToStandardOutput) {
  TempDirectory dir;
  WriteSite4(dir);
  // IN is where the input goes; FILE is the file it comes from.
  const struct {
    std::string command;
    std::string file;
    bool prints = true;  // diff of a file with itself prints nothing
  } commands[] = {
      {"image IN", "SITE4.DAT"},
      {"report IN --name x", "SITE4.DAT"},
      {"export IN", "SITE4.DAT"},
      {"export IN -o -", "SITE4.DAT"},
      {"diff IN SITE4.DAT", "SITE4.DAT", false},
      {"decode IN --model p3", "IMAGE.TXT"},
      {"import IN -o - --model P3", "SITE4.CSV"},
  };
  const struct {
    const char* what;
    std::string before;  // the shell text before "$RK570 COMMAND", with FILE
    std::string in;
    std::string after;
  } forms[] = {
      {"standard input", "", "-", " <FILE"},
      {"pipe", "cat FILE | ", "-", ""},
      {"/dev/stdin", "cat FILE | ", "/dev/stdin", ""},
      {"FIFO", "rm -f P && mkfifo P && { timeout 20 cat FILE >P & } && ", "P", ""},
  };
  const auto replaced = [](std::string text, const std::string& word, const std::string& by) {
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size())) {
      text.replace(at, word.size(), by);
    }
    return text;
  };
  for (const auto& c : commands) {
    const Outcome plain = RunScript(dir, "\"$RK570\" " + replaced(c.command, "IN", c.file));
    ASSERT_EQ(plain.status, 0) << c.command << ": " << plain.err;
    ASSERT_EQ(plain.out.empty(), !c.prints) << c.command;
    for (const auto& form : forms) {
      const std::string script = replaced(form.before, "FILE", c.file) + "\"$RK570\" " +
                                 replaced(c.command, "IN", form.in) +
                                 replaced(form.after, "FILE", c.file);
      const Outcome run = RunScript(dir, script);
      EXPECT_EQ(run.status, 0) << script << ": " << run.err;
      EXPECT_EQ(run.out, plain.out) << script;
      EXPECT_EQ(run.err, "") << script;
    }
  }
  // What comes down a pipe goes on through the next command.
  const Outcome chain =
      RunScript(dir,
                "\"$RK570\" export SITE4.DAT | \"$RK570\" import - -o - --model P3 | "
                "\"$RK570\" diff - SITE4.DAT");
  EXPECT_EQ(chain.status, 0) << chain.err;
  EXPECT_EQ(chain.out + chain.err, "");
  // A pipe that brings no data file is refused as a file would be.
  const Outcome notData = RunScript(dir, "echo hello | \"$RK570\" report -");
  EXPECT_EQ(notData.status, 1);
  EXPECT_EQ(notData.err, "rk570: standard input: This is not data file of RK570 radio\n");
}

// A result that does not reach the standard output (a full disk, a closed
// descriptor) fails the command with a message, so that a script never takes
// a lost result for a written one.
TEST(BatchEndToEnd, AStandardOutputThatCannotBeWrittenFailsTheCommand) {
  TempDirectory dir;
  data::ProgrammingData other = WriteSite4(dir);
  other.Channel(2) = other.Channel(1);
  WriteFile(dir / "OTHER.DAT", files::DataFileText(other));
  std::filesystem::create_directory(dir / "backups");
  WriteFile(dir / "backups/jobs.csv",
            "time,command,port,file,image_sha256,result,seconds,backup\n"
            "2026-03-01T10:00:00,program,/dev/ttyUSB0,SITE4.DAT,,sent,106.0,\n");
  const struct {
    const char* arguments;
    int status;  // diff tells a difference by 1: a failure is its 2
    const char* message;
  } cases[] = {
      {"image SITE4.DAT", 1, "rk570: the standard output cannot be written\n"},
      {"decode IMAGE.TXT --model P3", 1, "rk570: the standard output cannot be written\n"},
      {"report SITE4.DAT", 1, "rk570: the report could not be written\n"},
      {"diff SITE4.DAT OTHER.DAT", 2, "rk570: the standard output cannot be written\n"},
      {"export SITE4.DAT", 1, "rk570: the standard output cannot be written\n"},
      {"import SITE4.CSV -o - --model P3", 1, "rk570: the standard output cannot be written\n"},
      {"check SITE4.DAT", 1, "rk570: the standard output cannot be written\n"},
      {"ports --names /dev/null", 1, "rk570: the standard output cannot be written\n"},
      {"jobs", 1, "rk570: the standard output cannot be written\n"},
      {"jobs --csv", 1, "rk570: the standard output cannot be written\n"},
      {"help image", 1, "rk570: the standard output cannot be written\n"},
      {"--version", 1, "rk570: the standard output cannot be written\n"},
  };
  for (const auto& c : cases) {
    for (const char* where : {" >/dev/full", " >&-"}) {
      const std::string script = std::string("\"$RK570\" ") + c.arguments + where;
      const Outcome run = RunScript(dir, script);
      EXPECT_EQ(run.status, c.status) << script << ": " << run.err;
      EXPECT_EQ(run.err, c.message) << script;
    }
  }
}

// Output names are taken as typed, and an output that is the command's
// input is refused before anything is written.
TEST(BatchEndToEnd, OutputsAreTheNamesTypedAndNeverTheInput) {
  TempDirectory dir;
  data::ProgrammingData plan;
  plan.Band = data::Vhf;
  plan.Channel(1) = {150.0, 150.0, 0, 0, data::NoTone, data::NoTone, 0};
  const std::string planText = files::DataFileText(plan);
  WriteFile(dir / "VHF.DAT", planText);
  WriteFile(dir / "X.csv", "kept\n");
  WriteFile(dir / "SITE4.DAT", "kept\r\n");
  ASSERT_EQ(RunRk570(dir, "export VHF.DAT -o d.csv").status, 0);
  const std::string csv = ReadFile(dir / "d.csv");
  const struct {
    std::string arguments;
    int status;
    std::string created;  // the file the command writes, "" none
    std::string contents;
    std::string message;
  } cases[] = {
      {"export VHF.DAT -o x.CsV", 0, "x.CsV", csv, ""},
      {"import d.csv -o site4.dat", 0, "site4.dat", planText, ""},
      {"export VHF.DAT -o VHF.DAT", 1, "", "",
       "rk570: VHF.DAT: the output would replace the input VHF.DAT; nothing was written\n"},
      {"export vhf.dat -o VHF.DAT", 1, "", "",
       "rk570: VHF.DAT: the output would replace the input vhf.dat; nothing was written\n"},
      {"import d.csv -o d.csv", 1, "", "",
       "rk570: d.csv: the output would replace the input d.csv; nothing was written\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunRk570(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
    if (!c.created.empty()) {
      EXPECT_EQ(ReadFile(dir / c.created), c.contents) << c.arguments;
    }
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.arguments << ": " << run.err;
    // What was there before stays as it was.
    EXPECT_EQ(ReadFile(dir / "X.csv"), "kept\n") << c.arguments;
    EXPECT_EQ(ReadFile(dir / "SITE4.DAT"), "kept\r\n") << c.arguments;
    EXPECT_EQ(ReadFile(dir / "VHF.DAT"), planText) << c.arguments;
    EXPECT_EQ(ReadFile(dir / "d.csv"), csv) << c.arguments;
  }
  // The standard input is an input too.
  const Outcome fromInput =
      rk570::testing::RunProgram(dir.path(), "import - -o d.csv", dir / "d.csv");
  EXPECT_EQ(fromInput.status, 1) << fromInput.err;
  EXPECT_EQ(
      fromInput.err,
      "rk570: d.csv: the output would replace the input standard input; nothing was written\n");
  EXPECT_EQ(ReadFile(dir / "d.csv"), csv);
}

}  // namespace
}  // namespace rk570::e2e
