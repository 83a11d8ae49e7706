// Placeholder until the printer backends land: every job reports a fault.
#include "pc/printer.h"

namespace rk570::pc {

namespace {
class NoPrinter : public Printer {
 public:
  bool Write(std::string_view) override { return false; }
  std::uint8_t Status() override { return printer_status::IoError; }
};
class NoPrinterConnector : public PrinterConnector {
 public:
  std::unique_ptr<Printer> Open() override { return std::make_unique<NoPrinter>(); }
};
}  // namespace

std::unique_ptr<PrinterConnector> MakePrinterConnector(const std::string&) {
  return std::make_unique<NoPrinterConnector>();
}

}  // namespace rk570::pc
