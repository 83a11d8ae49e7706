#include "files/print_report.h"

#include <string>

#include "data/frequency_text.h"
#include "data/number_text.h"
#include "data/tone_tables.h"
#include "ui/dialog_helpers.h"

namespace rk570::files {

namespace {

std::string Blanks(int count) {
  return std::string(count > 0 ? static_cast<std::size_t>(count) : 0, ' ');
}

// A tone value as printed after its label, and the width that the right
// column makes up for (by the position alone, also outside the tables).
struct ToneValue {
  std::string Label;  // after the direction's two letters: 15 characters in all
  std::string Text;
  int LeftWidth;
};

ToneValue ToneValueOf(std::int16_t kind, std::int16_t position) {
  switch (kind) {
    case data::NoTone:
      return {" Tone       :", " NO TONE", 8};
    case data::Ctcss:
      return {" CTCSS Tone :", CtcssPrintText(position), position == 0 ? 8 : position > 11 ? 6 : 5};
    default: {
      // Any kind other than the first three prints as non-inverted DCS.
      const bool invert = kind == data::DcsInvert;
      return {invert ? " DCS Invert :" : " DCS NonInv.:", DcsPrintText(position),
              position == 0   ? 8
              : position > 16 ? 5
                              : 4};
    }
  }
}

class ReportWriter final {
 public:
  ReportWriter(data::ProgrammingData& data, ReportPrinter& out) : data_(data), out_(out) {}

  void Head(const std::string& fileName) {
    const bool named = !fileName.empty() && fileName != " ";
    if (named) {
      out_.PrintLine("                    FILE NAME: " + fileName);
      out_.PrintLine("");
    }
    out_.PrintLine(std::string("                  ************ ") + "RK570 " +
                   (data_.Model == data::P1P2 ? "P1/P2 " : "P3 ") +
                   (data_.Band == data::Uhf ? "U " : "V ") + "************");
    out_.PrintLine("");
    lineCount_ = named ? 5 : 3;
  }

  void TimeOut() {
    out_.PrintLine("     Time Out Time   : " + data::NumberText(data_.Common.TimeOutTime) +
                   " min.");
    out_.PrintLine("");
    lineCount_ = static_cast<std::int16_t>(lineCount_ + 2);
  }

  // One block: `left` 0 prints only its empty line (the lines are still
  // counted for the page gap).
  void Block(int left, int right) {
    data::ChannelEntry* l = left != 0 ? &data_.Channel(left) : nullptr;
    data::ChannelEntry* r = right != 0 ? &data_.Channel(right) : nullptr;
    if (l != nullptr) {
      std::string line = "     Channel" + data::NumberText(static_cast<std::int16_t>(left)) + " :";
      if (r != nullptr) {
        line += Blanks(25) + "Channel" + data::NumberText(static_cast<std::int16_t>(right)) + " :";
      }
      out_.PrintLine(line);
    }
    CountPrintedLine();
    out_.PrintLine("");
    CountPrintedLine();
    if (l != nullptr) FrequencyLine("RX", l->RxFrequency, r ? &r->RxFrequency : nullptr);
    CountPrintedLine();
    if (l != nullptr) {
      ToneLine("RX", *l, r, true);
      ++lineCount_;
    }
    CountPrintedLine();
    if (l != nullptr) FrequencyLine("TX", l->TxFrequency, r ? &r->TxFrequency : nullptr);
    CountPrintedLine();
    if (l != nullptr) {
      ToneLine("TX", *l, r, false);
      ++lineCount_;
    }
  }

 private:
  void FrequencyLine(const char* direction, double& left, double* right) {
    const std::string value = FormatPrintFrequency(left);
    std::string line = Blanks(9) + direction + " Frequency  :" + value;
    if (right != nullptr) {
      line += Blanks(10 - static_cast<int>(value.size())) + Blanks(7) + direction +
              " Frequency  :" + FormatPrintFrequency(*right);
    }
    out_.PrintLine(line);
  }

  void ToneLine(const char* direction, const data::ChannelEntry& left,
                const data::ChannelEntry* right, bool receive) {
    const ToneValue l = receive ? ToneValueOf(left.RxToneKind, left.RxToneIndex)
                                : ToneValueOf(left.TxToneKind, left.TxToneIndex);
    std::string line = Blanks(9) + direction + l.Label + l.Text;
    if (right != nullptr) {
      const ToneValue r = receive ? ToneValueOf(right->RxToneKind, right->RxToneIndex)
                                  : ToneValueOf(right->TxToneKind, right->TxToneIndex);
      line += Blanks(10 - l.LeftWidth) + Blanks(7) + direction + r.Label + r.Text;
    }
    out_.PrintLine(line);
  }

  // Counts a line; the page is full at exactly PageLineLimit, and the gap
  // moves the printing past the perforation.
  void CountPrintedLine() {
    ++lineCount_;
    if (lineCount_ != PageLineLimit) return;
    lineCount_ = 0;
    out_.PrintPageGap();
  }

  data::ProgrammingData& data_;
  ReportPrinter& out_;
  std::int16_t lineCount_ = 0;
};

// The first programmed channel from `from` up to 16, 0 when none.
int NextProgrammed(const data::ProgrammingData& data, int from) {
  for (int n = from; n <= data::ChannelCount; ++n) {
    if (data::IsChannelProgrammed(data, n)) return n;
  }
  return 0;
}

}  // namespace

std::string FormatPrintFrequency(double& frequency) {
  const data::FourDecimalText form = data::SplitFourDecimals(frequency);
  if (!form.Fixed) return form.IntegerPart;
  std::string text = form.IntegerPart + "." + form.Fraction;
  frequency = data::ParseFrequencyText(text);
  return text;
}

std::string CtcssPrintText(std::int16_t position) {
  if (position == 0) return " NO TONE";
  // The screen text without its trailing blank: " 67.0 " prints as " 67.0".
  std::string text = data::CtcssToneText(position);
  if (!text.empty()) text.pop_back();
  return text;
}

std::string DcsPrintText(std::int16_t position) {
  if (position == 0) return " NO TONE";
  if (position < 1 || position > static_cast<std::int16_t>(data::DcsCodeTable.size())) return "";
  return " " + std::to_string(data::DcsCodeTable[static_cast<std::size_t>(position - 1)]) + " ";
}

std::string PrintFileNameOf(std::string_view entered) {
  const std::string_view name = ui::TrimBlanks(entered);
  return name.empty() ? " " : std::string(name);
}

ReportPrinter::ReportPrinter(pc::Printer& printer, std::function<void()> showFault)
    : printer_(printer), showFault_(std::move(showFault)) {}

void ReportPrinter::PrintLine(std::string_view text) {
  std::string line(text);
  line += printer_.LineEnd();
  Send(line);
}

void ReportPrinter::PrintPageGap() {
  if (printer_.PartsPagesByFormFeed()) {
    Send("\f");  // the next line starts the new page
    return;
  }
  for (int k = 0; k < PageGapLines; ++k) PrintLine("");
}

void ReportPrinter::Send(const std::string& text) {
  if (printerFault_ != 0) return;
  // Without a fault in the status the text is lost and printing goes on.
  if (!printer_.Write(text)) CheckPrinterStatus();
}

void ReportPrinter::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!printer_.Finish() && printerFault_ == 0) CheckPrinterStatus();
}

void ReportPrinter::CheckPrinterStatus() {
  const std::uint8_t status = printer_.Status();
  constexpr std::uint8_t faults =
      pc::printer_status::OutOfPaper | pc::printer_status::IoError | pc::printer_status::TimeOut;
  if ((status & faults) == 0) return;
  printerFault_ = 1;
  if (showFault_) showFault_();
}

void PrintFirstLine(ReportPrinter& out) { out.PrintLine("    "); }

ReportEnd PrintReport(data::ProgrammingData& data, const std::string& fileName, ReportPrinter& out,
                      const std::function<bool()>& escapePressed) {
  ReportWriter writer(data, out);
  writer.Head(fileName);
  if (escapePressed()) return ReportEnd::Escaped;
  writer.TimeOut();
  if (out.PrinterFault() != 0) return ReportEnd::PrinterFault;

  // Programmed channels pair up in ascending order; after a right channel
  // below 16 one more pass finds nothing and prints an empty block.
  int nextChannel = 1;
  while (nextChannel <= data::ChannelCount) {
    if (out.PrinterFault() != 0) return ReportEnd::PrinterFault;
    const int left = NextProgrammed(data, nextChannel);
    nextChannel = left != 0 ? left + 1 : 18;
    int right = 0;
    if (nextChannel < 17) {
      right = NextProgrammed(data, nextChannel);
      nextChannel = right != 0 ? right + 1 : 18;
    } else {
      ++nextChannel;
    }
    if (escapePressed()) return ReportEnd::Escaped;
    writer.Block(left, right);
  }
  return out.PrinterFault() != 0 ? ReportEnd::PrinterFault : ReportEnd::Complete;
}

}  // namespace rk570::files
