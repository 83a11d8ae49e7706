#pragma once
// The printer: a character device, a regular file appended to, or a command
// ("|lp") that receives the report on its standard input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rk570::pc {

// Status bits in the layout of the PC printer service.
namespace printer_status {
constexpr std::uint8_t TimeOut = 0x01;
constexpr std::uint8_t IoError = 0x08;
constexpr std::uint8_t OutOfPaper = 0x20;
}  // namespace printer_status

// One print job.
class Printer {
 public:
  virtual ~Printer() = default;
  // False when the text could not be sent.
  virtual bool Write(std::string_view text) = 0;
  // The status byte; a fault when TimeOut, IoError or OutOfPaper is set.
  virtual std::uint8_t Status() = 0;
  // The bytes that end a report line: CR LF for a printer device (a printer
  // needs the carriage return), LF for a file or a command's input.
  virtual std::string_view LineEnd() const { return "\n"; }
  // How the report's pages are parted: its blank lines for the continuous
  // paper of a printer device, a form feed for a file or a spooler's
  // command, whose page printer starts the next page cleanly on it.
  virtual bool PartsPagesByFormFeed() const { return false; }
  // Ends the job (a command's input is closed and the command waited for);
  // false when the job did not complete. Status() then tells the fault.
  virtual bool Finish() { return true; }

  // Asked again and again while a write or the end of the job waits on the
  // printer; true (the user pressed Escape) ends the wait at once as a fault,
  // and every later wait of the job too.
  void SetAbortCheck(std::function<bool()> aborted) { aborted_ = std::move(aborted); }

 protected:
  bool Aborted() {
    if (!abortedOnce_ && aborted_) abortedOnce_ = aborted_();
    return abortedOnce_;
  }

 private:
  std::function<bool()> aborted_;
  bool abortedOnce_ = false;
};

class PrinterConnector {
 public:
  virtual ~PrinterConnector() = default;
  // Starts a job; never null (a printer that cannot be opened reports faults).
  virtual std::unique_ptr<Printer> Open() = 0;
};

std::unique_ptr<PrinterConnector> MakePrinterConnector(const std::string& path);

}  // namespace rk570::pc
