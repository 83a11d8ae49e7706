#include "files/print_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/printer_backends.h"
#include "support/named_cases.h"
#include "support/printer_memory.h"
#include "support/temp_directory.h"

namespace rk570::files {
namespace {

namespace fs = std::filesystem;
using data::ChannelEntry;
using data::ProgrammingData;
using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Lines Split(const std::string& text) {
  Lines lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

ChannelEntry Channel(double rx, double tx, std::int16_t rxKind = data::NoTone,
                     std::int16_t rxIndex = 0, std::int16_t txKind = data::NoTone,
                     std::int16_t txIndex = 0) {
  ChannelEntry c;
  c.RxFrequency = rx;
  c.TxFrequency = tx;
  c.RxToneKind = rxKind;
  c.RxToneIndex = rxIndex;
  c.TxToneKind = txKind;
  c.TxToneIndex = txIndex;
  return c;
}

// Channels 1 to `count` programmed, each with its own frequencies.
ProgrammingData Programmed(int count) {
  ProgrammingData data;
  for (int n = 1; n <= count; ++n) {
    data.Channel(n) =
        Channel(450.0 + 0.0125 * n, 455.0 + 0.0125 * n, data::Ctcss, static_cast<std::int16_t>(n));
  }
  return data;
}

const std::string Banner = "                  ************ RK570 P1/P2 U ************";

// A form feed in place of the page gap's empty lines.
std::string GapForFormFeed(std::string text) {
  for (std::size_t at = text.find('\f'); at != std::string::npos; at = text.find('\f', at)) {
    text.replace(at, 1, std::string(PageGapLines, '\n'));
  }
  return text;
}

// The text of a report printed on a regular file.
std::string PrintedOnFile(ProgrammingData& data, const std::string& fileName,
                          void (*run)(pc::Printer&, ProgrammingData&, const std::string&)) {
  const rk570::testing::TempDirectory dir;
  const std::string file = dir / "printer.txt";
  run(*pc::MakePrinterConnector(file)->Open(), data, fileName);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every report is checked through the in-memory printer (a device) and
// through a regular file as the printer: both must receive the same text,
// but for the file's form feed where the device has the page gap.
class Report : public ::testing::TestWithParam<const char*> {
 public:
  std::string Print(ProgrammingData& data, const std::string& fileName = " ") {
    if (std::string(GetParam()) == "memory") {
      pc::MemoryPrinterConnector printers;
      Run(*printers.Open(), data, fileName);
      return printers.LastJob();
    }
    return GapForFormFeed(PrintedOnFile(data, fileName, Run));
  }

  static void Run(pc::Printer& printer, ProgrammingData& data, const std::string& fileName) {
    int faults = 0;
    ReportPrinter out(printer, [&] { ++faults; });
    PrintFirstLine(out);
    EXPECT_EQ(PrintReport(data, fileName, out, [] { return false; }), ReportEnd::Complete);
    out.Finish();
    EXPECT_EQ(faults, 0);
  }
};

INSTANTIATE_TEST_SUITE_P(Printers, Report, ::testing::Values("memory", "file"),
                         rk570::testing::RowName());

TEST_P(Report, NoProgrammedChannel) {
  ProgrammingData data;
  data.Channel(3).TxFrequency = 450.0;  // a transmit frequency alone is not programmed
  EXPECT_EQ(Print(data), Join({"    ", Banner, "", "     Time Out Time   :  0 min.", "", ""}));
  EXPECT_EQ(Print(data, "TEST"), Join({"    ", "                    FILE NAME: TEST", "", Banner,
                                       "", "     Time Out Time   :  0 min.", "", ""}));
}

TEST_P(Report, OneChannelHasOnlyALeftColumn) {
  ProgrammingData data;
  data.Model = data::P3;
  data.Band = data::Vhf;
  data.Common.TimeOutTime = 1.5;
  data.Channel(7) = Channel(450.0125, 0.0, data::Ctcss, 12, data::NoTone, 0);
  EXPECT_EQ(Print(data),
            Join({"    ", "                  ************ RK570 P3 V ************", "",
                  "     Time Out Time   :  1.5 min.", "", "     Channel 7 :", "",
                  "         RX Frequency  : 450.0125", "         RX CTCSS Tone : 100.0",
                  "         TX Frequency  : 0.0000", "         TX Tone       : NO TONE"}));
  EXPECT_EQ(data.Channel(7).TxFrequency, 0.0);
}

TEST_P(Report, TwoColumnsMeetAtColumn35) {
  ProgrammingData data;
  data.Common.TimeOutTime = 0.5;
  data.Channel(1) = Channel(450.0125, 449.99999, data::Ctcss, 12, data::DcsInvert, 17);
  data.Channel(2) = Channel(451.5, 450.0499879, data::NoTone, 0, data::DcsNonInvert, 1);
  const Lines lines = Split(Print(data));
  ASSERT_EQ(lines.size(), 12u);  // with the empty block after right channel 2
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[3], "     Time Out Time   :  .5 min.");
  EXPECT_EQ(lines[5], "     Channel 1 :                         Channel 2 :");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "         RX Frequency  : 450.0125        RX Frequency  : 451.5000");
  EXPECT_EQ(lines[8], "         RX CTCSS Tone : 100.0           RX Tone       : NO TONE");
  EXPECT_EQ(lines[9], "         TX Frequency  :450.0000         TX Frequency  : 450.0500");
  EXPECT_EQ(lines[10], "         TX DCS Invert : 114             TX DCS NonInv.: 23 ");
  // The right part begins in column 35, its label in column 42.
  for (std::size_t k = 7; k <= 10; ++k) {
    EXPECT_EQ(lines[k].substr(34, 7), std::string(7, ' ')) << k;
    EXPECT_EQ(lines[k].substr(41, 2), k < 9 ? "RX" : "TX") << k;
  }
  // What was printed is what is stored.
  EXPECT_EQ(data.Channel(1).TxFrequency, 450.0);
  EXPECT_EQ(data.Channel(2).TxFrequency, 450.05);
  EXPECT_EQ(data.Channel(2).RxFrequency, 451.5);
}

TEST_P(Report, ALeftChannelFrom10OnShiftsOnlyTheRightHeader) {
  ProgrammingData data;
  data.Channel(10) = Channel(450.0, 450.0);
  data.Channel(12) = Channel(460.0, 460.0);
  const Lines lines = Split(Print(data));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[5], "     Channel 10 :                         Channel 12 :");
  EXPECT_EQ(lines[5].find("Channel", 10), 42u);  // column 43
  EXPECT_EQ(lines[7], "         RX Frequency  : 450.0000        RX Frequency  : 460.0000");
  EXPECT_EQ(lines[8], "         RX Tone       : NO TONE         RX Tone       : NO TONE");
}

TEST_P(Report, ToneTextsAndWidthsOutsideTheTables) {
  ProgrammingData data;
  // CTCSS position 0; a kind outside 1 to 4 (DCS NonInv. on both sides); a
  // CTCSS position past the table: no value, but its width still counts.
  data.Channel(1) = Channel(450.0, 450.0, data::Ctcss, 0, 9, 104);
  data.Channel(2) = Channel(451.0, 451.0, 0, 16, -1, 105);
  data.Channel(3) = Channel(452.0, 452.0, data::Ctcss, 50, data::DcsInvert, -2);
  data.Channel(4) = Channel(453.0, 453.0, data::Ctcss, 38, data::Ctcss, 11);
  const Lines lines = Split(Print(data));
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[8], "         RX CTCSS Tone : NO TONE         RX DCS NonInv.: 74 ");
  EXPECT_EQ(lines[10], "         TX DCS NonInv.: 754             TX DCS NonInv.:");
  EXPECT_EQ(lines[14],
            "         RX CTCSS Tone :" + std::string(4 + 7, ' ') + "RX CTCSS Tone : 250.3");
  EXPECT_EQ(lines[16],
            "         TX DCS Invert :" + std::string(6 + 7, ' ') + "TX CTCSS Tone : 97.4");
}

// Trailing empty lines after the last channel line: an empty final block
// follows a right channel below 16, and after exactly 12 channels that block
// reaches the page limit and brings the 14-line gap.
TEST_P(Report, TheFinalEmptyBlockAndItsGap) {
  const struct {
    int channels;
    const char* fileName;
    std::size_t lines;
    int trailingEmpty;
  } cases[] = {
      {10, " ", 5 + 5 * 6 + 1, 1},
      {11, " ", 5 + 6 * 6, 0},
      {12, " ", 5 + 6 * 6 + 1 + 14, 15},
      {12, "NAME", 7 + 6 * 6 + 1 + 14, 15},
  };
  for (const auto& c : cases) {
    ProgrammingData data = Programmed(c.channels);
    const Lines lines = Split(Print(data, c.fileName));
    ASSERT_EQ(lines.size(), c.lines) << c.channels << " channels, name " << c.fileName;
    int empty = 0;
    while (lines[lines.size() - 1 - static_cast<std::size_t>(empty)].empty()) ++empty;
    EXPECT_EQ(empty, c.trailingEmpty) << c.channels << " channels, name " << c.fileName;
  }
}

TEST_P(Report, AllSixteenChannelsGapInsideTheSeventhBlock) {
  for (const char* fileName : {" ", "NAME"}) {
    const bool named = std::string(fileName) != " ";
    ProgrammingData data = Programmed(16);
    const Lines lines = Split(Print(data, fileName));
    // Eight blocks of six lines, no empty block after channel 16, one gap.
    ASSERT_EQ(lines.size(), (named ? 7u : 5u) + 8 * 6 + 14) << fileName;
    EXPECT_EQ(lines[lines.size() - 3],
              "         RX CTCSS Tone : 110.9           RX CTCSS Tone : 114.8");
    EXPECT_EQ(lines.back(), "         TX Tone       : NO TONE         TX Tone       : NO TONE");
    std::size_t header = 0;
    while (header < lines.size() && lines[header].rfind("     Channel 13 :", 0) != 0) ++header;
    ASSERT_LT(header, lines.size());
    // The gap comes after the receive frequency line without a file-name line,
    // after the header line with one.
    const std::size_t gapStart = named ? header + 1 : header + 3;
    for (std::size_t k = gapStart; k < gapStart + 14; ++k) EXPECT_EQ(lines[k], "") << k;
    if (named) {
      EXPECT_EQ(lines[gapStart + 14], "");  // the block's own empty line
      EXPECT_EQ(lines[gapStart + 15].substr(0, 24), "         RX Frequency  :");
    } else {
      EXPECT_EQ(lines[gapStart - 1].substr(0, 24), "         RX Frequency  :");
      EXPECT_EQ(lines[gapStart + 14].substr(0, 24), "         RX CTCSS Tone :");
    }
    // No other run of empty lines.
    int emptyLines = 0;
    for (const std::string& line : lines) emptyLines += line.empty() ? 1 : 0;
    EXPECT_EQ(emptyLines, (named ? 3 : 2) + 8 + 14) << fileName;
  }
}

// A file or a spooler's command gets one form feed where a device gets the
// 14 empty lines, at the same place: after the line that reached the limit.
TEST(ReportPageGap, AFormFeedForAFileOrACommandTheEmptyLinesForADevice) {
  for (const char* fileName : {" ", "NAME"}) {
    ProgrammingData forDevice = Programmed(16);
    pc::MemoryPrinterConnector device;
    Report::Run(*device.Open(), forDevice, fileName);
    const std::string gapText = device.LastJob();

    ProgrammingData forSpooler = Programmed(16);
    pc::MemoryPrinterConnector spooler;
    spooler.SetFormFeedPages(true);
    Report::Run(*spooler.Open(), forSpooler, fileName);
    const std::string formFeedText = spooler.LastJob();

    ASSERT_EQ(std::count(formFeedText.begin(), formFeedText.end(), '\f'), 1) << fileName;
    EXPECT_EQ(formFeedText.find(std::string(PageGapLines, '\n')), std::string::npos);
    const std::size_t at = formFeedText.find('\f');
    EXPECT_EQ(formFeedText[at - 1], '\n');  // the page ends with a whole line
    EXPECT_EQ(GapForFormFeed(formFeedText), gapText) << fileName;

    ProgrammingData forFile = Programmed(16);
    EXPECT_EQ(PrintedOnFile(forFile, fileName, Report::Run), formFeedText) << fileName;
  }
}

TEST(PrintFrequency, PrintedTextAndTheValueStoredBack) {
  const struct {
    double value;
    const char* text;
    double stored;
  } cases[] = {
      {450.0499879, " 450.0500", 450.05}, {450.0129, " 450.0130", 450.013},
      {449.99999, "450.0000", 450.0},     {450.0121, " 450.0120", 450.012},
      {450.0124, " 450.0125", 450.0125},  {450.0125, " 450.0125", 450.0125},
      {451.0, " 451.0000", 451.0},        {0.0, " 0.0000", 0.0},
      {145.5, " 145.5000", 145.5},        {450.00625, " 450.0062", 450.0062},
      {0.99999, "1.0000", 1.0},
  };
  for (const auto& c : cases) {
    double value = c.value;
    EXPECT_EQ(FormatPrintFrequency(value), c.text) << c.value;
    EXPECT_EQ(value, c.stored) << c.value;
  }
  double huge = 1e20;  // no frequency: printed as its number, left as it is
  EXPECT_EQ(FormatPrintFrequency(huge), " 1E+20");
  EXPECT_EQ(huge, 1e20);
}

TEST(PrintTones, TableTexts) {
  EXPECT_EQ(CtcssPrintText(0), " NO TONE");
  EXPECT_EQ(CtcssPrintText(1), " 67.0");
  EXPECT_EQ(CtcssPrintText(5), " 79.7");
  EXPECT_EQ(CtcssPrintText(12), " 100.0");
  EXPECT_EQ(CtcssPrintText(38), " 250.3");
  EXPECT_EQ(CtcssPrintText(39), "");
  EXPECT_EQ(CtcssPrintText(-1), "");
  EXPECT_EQ(DcsPrintText(0), " NO TONE");
  EXPECT_EQ(DcsPrintText(1), " 23 ");
  EXPECT_EQ(DcsPrintText(16), " 74 ");
  EXPECT_EQ(DcsPrintText(17), " 114 ");
  EXPECT_EQ(DcsPrintText(104), " 754 ");
  EXPECT_EQ(DcsPrintText(105), "");
  EXPECT_EQ(DcsPrintText(-5), "");
}

TEST(PrintFileName, TrimmedOrASingleBlank) {
  EXPECT_EQ(PrintFileNameOf(" TEST        "), "TEST");
  EXPECT_EQ(PrintFileNameOf("A B"), "A B");
  EXPECT_EQ(PrintFileNameOf("            "), " ");
  EXPECT_EQ(PrintFileNameOf(""), " ");
}

// Escape is looked for before the time-out line and before each block.
TEST(ReportStops, AtTheEscapeCheckPoints) {
  const struct {
    int escapeAtCheck;
    std::size_t lines;
  } cases[] = {{1, 3}, {2, 5}, {3, 11}, {4, 17}};
  for (const auto& c : cases) {
    ProgrammingData data = Programmed(4);
    pc::MemoryPrinterConnector printers;
    auto job = printers.Open();
    ReportPrinter out(*job, [] {});
    PrintFirstLine(out);
    int checks = 0;
    const ReportEnd end = PrintReport(data, " ", out, [&] { return ++checks == c.escapeAtCheck; });
    EXPECT_EQ(end, ReportEnd::Escaped) << c.escapeAtCheck;
    EXPECT_EQ(Split(printers.LastJob()).size(), c.lines) << c.escapeAtCheck;
  }
}

TEST(ReportStops, AtAPrinterFault) {
  ProgrammingData data = Programmed(4);
  pc::MemoryPrinterConnector printers;
  printers.RefuseWrites(8, pc::printer_status::OutOfPaper);  // channel 1's RX frequency line
  auto job = printers.Open();
  int alerts = 0;
  ReportPrinter out(*job, [&] { ++alerts; });
  PrintFirstLine(out);
  int checks = 0;
  EXPECT_EQ(PrintReport(data, " ", out, [&] { return ++checks > 99; }), ReportEnd::PrinterFault);
  EXPECT_EQ(alerts, 1);
  EXPECT_EQ(out.PrinterFault(), 1);
  EXPECT_EQ(checks, 2);  // the block was finished without output, then the report ended
  EXPECT_EQ(Split(printers.LastJob()).size(), 7u);
  out.Finish();
  EXPECT_EQ(alerts, 1);
}

TEST(ReportStops, NotAtAnOutputErrorWithoutFaultBits) {
  ProgrammingData data = Programmed(2);
  pc::MemoryPrinterConnector printers;
  printers.RefuseWrites(2, 0, 1);  // the banner is lost, the rest is printed
  auto job = printers.Open();
  int alerts = 0;
  ReportPrinter out(*job, [&] { ++alerts; });
  PrintFirstLine(out);
  EXPECT_EQ(PrintReport(data, " ", out, [] { return false; }), ReportEnd::Complete);
  EXPECT_EQ(alerts, 0);
  const Lines lines = Split(printers.LastJob());
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "     Time Out Time   :  0 min.");
}

TEST(ReportStops, AJobThatDoesNotCompleteIsAFault) {
  ProgrammingData data;
  pc::MemoryPrinterConnector printers;
  printers.RefuseFinish(pc::printer_status::IoError);
  printers.SetLineEnd("\r\n");
  auto job = printers.Open();
  int alerts = 0;
  ReportPrinter out(*job, [&] { ++alerts; });
  PrintFirstLine(out);
  PrintReport(data, " ", out, [] { return false; });
  out.Finish();
  EXPECT_EQ(alerts, 1);
  EXPECT_EQ(printers.LastJob().substr(0, 8), "    \r\n  ");
}

}  // namespace
}  // namespace rk570::files
