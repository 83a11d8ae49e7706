// `rk570 report FILE.DAT [--name NAME]`: the report that Print would send,
// on standard output with "\n" line ends.
#include "batch/report_command.h"

#include <cctype>
#include <ostream>

#include "batch/batch_input.h"
#include "data/escape_controls.h"
#include "data/programming_data.h"
#include "files/print_report.h"
#include "pc/printer.h"

namespace rk570::batch {

namespace {

class StreamPrinter final : public pc::Printer {
 public:
  explicit StreamPrinter(std::ostream& out) : out_(out) {}
  bool Write(std::string_view text) override {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out_);
  }
  std::uint8_t Status() override { return out_ ? 0 : pc::printer_status::IoError; }
  bool Finish() override { return static_cast<bool>(out_.flush()); }

 private:
  std::ostream& out_;
};

// The name field of the print dialog upper-cases letters; the command line
// gives the same report. Its control bytes are shown escaped.
std::string NameAsPrinted(const std::optional<std::string>& name) {
  if (!name) return " ";
  std::string upper = *name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return files::PrintFileNameOf(data::EscapeControls(upper));
}

}  // namespace

int RunReportCommand(const std::string& file, const std::optional<std::string>& name,
                     std::ostream& out, std::ostream& err) {
  data::ProgrammingData data;
  if (!ReadDataFileForBatch(file, data, err)) return 1;
  StreamPrinter printer(out);
  bool failed = false;
  files::ReportPrinter report(printer, [&] { failed = true; });
  files::PrintFirstLine(report);
  files::PrintReport(data, NameAsPrinted(name), report, [] { return false; });
  report.Finish();
  if (failed) {
    err << "rk570: the report could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace rk570::batch
