#pragma once
// The printer backends behind MakePrinterConnector, open to tests: a printer
// device written directly, a regular file appended to, and a command that
// reads the report on its standard input.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/printer.h"

namespace rk570::pc {

// The fault bits (printer_status) of a parallel port's raw status register,
// as LPGETSTATUS returns it: paper-out is active high, the error line is
// active low (a clear bit is an error), a clear select line is a printer off
// line (counted as an I/O error). Busy and acknowledge are no faults, and the
// register's low bits carry no time-out: that comes from a stalled write.
std::uint8_t FaultBitsOfPortStatus(int raw);

// The fault bit for the errno of a failed write or open.
std::uint8_t FaultBitsOfErrno(int error);

// A printer that reports an I/O error for every write: a job that could not
// be started.
std::unique_ptr<Printer> MakeFaultyPrinter();

// How long a printer may take no data before the write counts as timed out,
// and how long a print command may take to end after its input.
constexpr std::chrono::milliseconds WriteStallLimit{20'000};
constexpr std::chrono::milliseconds CommandExitLimit{10'000};

// A character device, opened without blocking. A write that makes no
// progress for `stallLimit` fails with a time-out; one refused while the
// port status shows a fault fails at once.
std::unique_ptr<Printer> OpenDevicePrinter(const std::string& path,
                                           std::chrono::milliseconds stallLimit);

// A regular file (created when missing), every job appended to its end; or
// a FIFO, whose reader may stop reading: a write that makes no progress for
// `stallLimit` fails with a time-out.
std::unique_ptr<Printer> OpenFilePrinter(const std::string& path,
                                         std::chrono::milliseconds stallLimit = WriteStallLimit);

// The words of a command line, split on blanks and tabs (no quoting: the
// command runs without a shell).
std::vector<std::string> SplitCommandLine(std::string_view command);

// Starts `words` (searched on PATH), in a process group of its own, with the
// report on its standard input and its standard output and error on
// `outputFd` (closed by the caller; -1 for /dev/null, so that a spooler's
// messages do not reach the screen). A write the command does not take for
// WriteStallLimit fails with a time-out. Finish closes the input and waits
// for the command: a command that has not ended `exitLimit` after its input
// was closed is stopped, and counts as a fault, as does one that exits with a
// failure; on a fault the command's whole process group is ended.
std::unique_ptr<Printer> StartCommandPrinter(const std::vector<std::string>& words, int outputFd,
                                             std::chrono::milliseconds exitLimit);

}  // namespace rk570::pc
