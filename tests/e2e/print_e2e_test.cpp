// Printing from outside: F5 in the full-screen program with --printer, and
// `rk570 report` as a process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "batch/report_command.h"
#include "e2e/program_steps.h"
#include "e2e/tmux_harness.h"
#include "files/data_file_format.h"
#include "files/print_report.h"
#include "support/printer_memory.h"

namespace rk570::e2e {
namespace {

// The full-screen program in `dir`, printing on `printer`.
TmuxOptions WithPrinter(const TempDirectory& dir, const std::string& printer) {
  TmuxOptions options;
  options.arguments = {"--printer", printer};
  options.workingDirectory = dir.path();
  return options;
}

// A regular file is appended to; "|tee FILE" runs tee without a shell.
TEST(PrintEndToEnd, F5PrintsToThePrinterGivenWithPrinter) {
  const std::string report =
      "    \n"
      "                    FILE NAME: E2E\n"
      "\n"
      "                  ************ RK570 P1/P2 U ************\n"
      "\n"
      "     Time Out Time   :  0 min.\n"
      "\n"
      "\n";
  for (const std::string prefix : {"", "|tee "}) {
    TempDirectory dir;
    const std::string output = dir / "printer.txt";
    TmuxSession app(WithPrinter(dir, prefix + output));
    PassStartUpBoxes(app);
    app.SendKeys({"F5"});
    ASSERT_TRUE(app.WaitForText("PRINT DATA UNDER FILE NAME")) << app.Dump();
    app.SendText("e2e");
    ASSERT_TRUE(app.WaitForText("E2E")) << app.Dump();
    app.SendKeys({"Enter"});
    ASSERT_TRUE(app.WaitForTextGone("PRINT DATA UNDER FILE NAME")) << app.Dump();
    EXPECT_TRUE(app.WaitUntil([&] { return ReadFile(output) == report; })) << prefix << "\n"
                                                                           << ReadFile(output);
    // The box stays until the command has ended.
    EXPECT_TRUE(app.WaitForTextGone("....Printing....")) << app.Dump();
    EXPECT_FALSE(app.ScreenContains("Printer fault")) << app.Dump();
    ExitWithOk(app);
    EXPECT_EQ(app.ExitStatus(), 0);
  }
}

// Sixteen channels fill more than a page: a file gets a form feed where a
// printer device gets the 14 empty lines, and nothing else changes.
TEST(PrintEndToEnd, AFilePrinterGetsAFormFeedForThePageGap) {
  TempDirectory dir;
  data::ProgrammingData data;
  for (int c = 1; c <= data::ChannelCount; ++c) {
    data.Channel(c).RxFrequency = 450.0 + 0.025 * c;
    data.Channel(c).TxFrequency = 455.0 + 0.025 * c;
  }
  WriteFile(dir / "FULL.DAT", files::DataFileText(data));
  pc::MemoryPrinterConnector spooler;
  spooler.SetFormFeedPages(true);
  {
    data::ProgrammingData printed = data;
    auto job = spooler.Open();
    files::ReportPrinter out(*job, [] {});
    files::PrintFirstLine(out);
    files::PrintReport(printed, " ", out, [] { return false; });
    out.Finish();
  }
  const std::string expected = spooler.LastJob();
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\f'), 1);

  const std::string output = dir / "printer.txt";
  TmuxSession app(WithPrinter(dir, output));
  PassStartUpBoxes(app);
  app.SendKeys({"F4"});
  ASSERT_TRUE(app.WaitForText("FULL.DAT")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("FULL.DAT")) << app.Dump();
  app.SendKeys({"F5"});
  ASSERT_TRUE(app.WaitForText("PRINT DATA UNDER FILE NAME")) << app.Dump();
  app.SendKeys({"Escape"});  // no name line
  ASSERT_TRUE(app.WaitForTextGone("PRINT DATA UNDER FILE NAME")) << app.Dump();
  EXPECT_TRUE(app.WaitForTextGone("....Printing....")) << app.Dump();
  EXPECT_TRUE(app.WaitUntil([&] { return ReadFile(output) == expected; })) << ReadFile(output);
  ExitWithOk(app);
}

TEST(PrintEndToEnd, APrinterThatCannotBeOpenedShowsPrinterFault) {
  TempDirectory dir;
  TmuxSession app(WithPrinter(dir, dir / "no-such-folder/printer.txt"));
  PassStartUpBoxes(app);
  app.SendKeys({"F5"});
  ASSERT_TRUE(app.WaitForText("Printer fault")) << app.Dump();
  EXPECT_TRUE(app.ScreenContains("< Cancel >")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("Printer fault")) << app.Dump();
  EXPECT_FALSE(app.ScreenContains("PRINT DATA UNDER FILE NAME")) << app.Dump();
  ExitWithOk(app);
}

// A FIFO printer whose reader goes away after the printer check: the next
// write meets a closed pipe, which is a printer fault, and the program goes on.
TEST(PrintEndToEnd, AFifoPrinterWhoseReaderWentAwayIsAPrinterFault) {
  TempDirectory dir;
  const std::string fifo = dir / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader takes the first line (the printer check) and ends.
  const std::string done = dir / "reader.done";
  RunCommand("(head -c 5 <" + ShellQuote(fifo) + " >/dev/null 2>&1; touch " + ShellQuote(done) +
             ") >/dev/null 2>&1 &");
  TmuxSession app(WithPrinter(dir, fifo));
  PassStartUpBoxes(app);
  app.SendKeys({"F5"});
  ASSERT_TRUE(app.WaitForText("PRINT DATA UNDER FILE NAME")) << app.Dump();
  // Once the reader has ended, the report meets a pipe without a reader.
  ASSERT_TRUE(app.WaitUntil([&] { return std::filesystem::exists(done); }));
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("Printer fault")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("Printer fault")) << app.Dump();
  ExitWithOk(app);
  EXPECT_EQ(app.ExitStatus(), 0);
}

TEST(ReportProcess, WritesTheSameReportAsThePrinter) {
  TempDirectory dir;
  data::ProgrammingData data;
  data.Channel(2).RxFrequency = 462.5625;
  data.Channel(2).TxFrequency = 467.5625;
  data.Channel(2).RxToneKind = data::Ctcss;
  data.Channel(2).RxToneIndex = 38;
  data.Channel(9).RxFrequency = 450.0124;
  WriteFile(dir / "RADIO.DAT", files::DataFileText(data));

  std::ostringstream expected;
  std::ostringstream ignored;
  ASSERT_EQ(batch::RunReportCommand(dir / "RADIO.DAT", "site a", expected, ignored), 0);
  ASSERT_NE(expected.str().find("FILE NAME: SITE A\n"), std::string::npos);
  ASSERT_NE(expected.str().find("RX CTCSS Tone : 250.3"), std::string::npos);

  const char* program = std::getenv("RK570_BINARY");
  ASSERT_NE(program, nullptr);
  const std::string binary = program;
  int status = -1;
  EXPECT_EQ(RunCommand(ShellQuote(binary) + " report " + ShellQuote(dir / "RADIO.DAT") +
                           " --name 'site a'",
                       &status),
            expected.str());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunCommand(ShellQuote(binary) + " report " + ShellQuote(dir / "RADIO.DAT"), &status)
                .substr(0, 10),
            "    \n     ");
  EXPECT_EQ(status, 0);

  WriteFile(dir / "OTHER.DAT", "NOT RK570\r\n");
  const std::string message = RunCommand(
      ShellQuote(binary) + " report " + ShellQuote(dir / "OTHER.DAT") + " 2>&1 >/dev/null",
      &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("This is not data file of RK570 radio"), std::string::npos) << message;
}

}  // namespace
}  // namespace rk570::e2e
