#pragma once
// The printed report of the programming data: its lines, sent one by one to a
// printer job, with the print forms of frequencies and tones. No screen here:
// the Print command and `rk570 report` supply what the report asks of them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/programming_data.h"
#include "pc/printer.h"

namespace rk570::files {

constexpr std::int16_t PageLineLimit = 50;
constexpr std::int16_t PageGapLines = 14;

// " 450.0125" for 450.0125, "451.0000" (no sign position) after a full carry
// from 450.99999, " 0.0000" for 0.0. The frequency is set to the value of the
// printed text, so that what is stored is what was printed. A value without a
// fixed-point number text (exponent form) prints as that text and is kept.
std::string FormatPrintFrequency(double& frequency);

// " NO TONE" for 0, " 67.0" ... " 250.3" for 1 to 38, "" otherwise.
std::string CtcssPrintText(std::int16_t position);
// " NO TONE" for 0, " 23 " ... " 754 " for 1 to 104, "" otherwise.
std::string DcsPrintText(std::int16_t position);

// The name as the report prints it: leading and trailing blanks removed, a
// single blank " " (no file-name line) when nothing is left.
std::string PrintFileNameOf(std::string_view entered);

// The output steps of one print job. Each report line is one step, sent with
// the printer's line end; a step that fails runs CheckPrinterStatus, and once
// that has found a fault every further step is skipped.
class ReportPrinter final {
 public:
  // `showFault` runs when CheckPrinterStatus finds a fault: the caller's
  // alert (the report itself knows no screen).
  ReportPrinter(pc::Printer& printer, std::function<void()> showFault);

  void PrintLine(std::string_view text);
  // The page gap: PageGapLines empty lines, or one form feed for a printer
  // that parts pages by it.
  void PrintPageGap();
  // Ends the job; a job that did not complete is checked like a failed step.
  void Finish();
  std::int16_t PrinterFault() const { return printerFault_; }

 private:
  void CheckPrinterStatus();
  // One output step.
  void Send(const std::string& text);

  pc::Printer& printer_;
  std::function<void()> showFault_;
  std::int16_t printerFault_ = 0;
  bool finished_ = false;
};

// The first report line, four blanks: sending it is the printer check.
void PrintFirstLine(ReportPrinter& out);

enum class ReportEnd { Complete, Escaped, PrinterFault };

// Everything after the first line: the file-name line (unless `fileName` is
// " " or empty), the banner, the time-out line and the channel blocks, two
// programmed channels side by side, with the page gaps. `escapePressed`
// takes one pending key and answers whether it was Escape; it is asked before
// the time-out line and before each block. Printed frequencies are stored
// back into `data`.
ReportEnd PrintReport(data::ProgrammingData& data, const std::string& fileName, ReportPrinter& out,
                      const std::function<bool()>& escapePressed);

}  // namespace rk570::files
