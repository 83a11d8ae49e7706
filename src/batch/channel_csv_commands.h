#pragma once
// `rk570 export FILE.DAT [-o FILE.CSV]` and `rk570 import FILE.CSV -o FILE.DAT
// [--model P1P2|P3] [--band UHF|VHF] [--timeout MIN]`: the channel CSV.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "batch/model_option.h"
#include "data/programming_data.h"
#include "files/channel_csv.h"

namespace rk570::batch {

struct ExportOptions {
  std::string File;                   // "-": the standard input
  std::optional<std::string> Output;  // standard output when not given or "-"
};

// The CSV of the data file. 0 on success; 1 after a message when the file
// cannot be read, holds a tone that the CSV cannot name, or the output is
// the input or cannot be written (nothing is written then).
int RunExportCommand(const ExportOptions& options, std::ostream& out, std::ostream& err);

// TStep of a channel, in kHz: the coarsest raster of the data check that
// both its frequencies are multiples of; 6.25 (the radio's other step) when
// none is.
files::ChannelSteps ChannelStepsOf(const data::ProgrammingData& data);

struct ImportOptions {
  std::string File;
  std::string Output;  // "-": the standard output
  files::ChannelCsvSettings Settings;
};

// The CSV read as the file layer reads it, then checked as `program` checks
// its data: a refusal of the check names the line of the channel at fault
// (line 0 when it is about no channel: "no channel is programmed").
files::ChannelCsvImport ImportChannelCsv(std::string_view text,
                                         const files::ChannelCsvSettings& settings);

// The notes, then one message per refusal told ("rk570: FILE.CSV: line 3:
// reason", without the line for line 0) and "... and N more" for the rest.
void PrintCsvMessages(std::ostream& err, const std::string& file,
                      const files::ChannelCsvImport& read);

// Writes the data file of the CSV (refused as ImportChannelCsv refuses), atomically. 0 on success;
// 1 after one message per refusal ("rk570: FILE.CSV: line 3: reason"), with nothing written, or
// when a file cannot be read or written, or the output is the input. File "-" reads the
// standard input `in`; Output "-" writes `out`.
int RunImportCommand(const ImportOptions& options, std::istream& in, std::ostream& out,
                     std::ostream& err);

// The values of the import options; nothing for a value that is not one.
// Letters in any case.
std::optional<std::int16_t> BandOption(std::string_view text);     // "UHF", "VHF"
std::optional<double> TimeOutOption(std::string_view text);        // "OFF", "0" ... "8.5"
std::optional<double> HighPowerFromOption(std::string_view text);  // watts above 0: "2", "0.5"

}  // namespace rk570::batch
