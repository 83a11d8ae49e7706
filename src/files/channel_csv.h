#pragma once
// The generic channel CSV that radio programmers exchange, as pure functions
// between text and programming data: one row per programmed channel, read by
// the header's column names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/programming_data.h"

namespace rk570::files {

// The header, in the order export writes the columns.
constexpr std::array<std::string_view, 17> ChannelCsvColumns = {
    "Location",  "Name",      "Frequency", "Duplex",       "Offset",     "Tone",
    "rToneFreq", "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode",
    "Mode",      "TStep",     "Skip",      "Power",        "Comment"};

// The TStep column of each channel 1 to 16, in kHz (the caller's raster).
using ChannelSteps = std::array<double, data::ChannelCount>;

struct ChannelCsvExport {
  std::string Text;                   // the header and the rows, "\n" line ends
  std::vector<std::string> Refusals;  // "channel 3: ..."; Text is empty when any
  std::vector<std::string> Notes;     // what is left out: "channel 5: ..."
};

// Programmed channels (receive frequency above 0.0) become rows; model, band,
// time-out and the fields of empty channels have no column (an empty channel
// that holds other values gets a note). A tone kind and
// index that name no tone of the tables cannot be written and are refused.
ChannelCsvExport ChannelCsvText(const data::ProgrammingData& data, const ChannelSteps& steps);

// What the CSV does not hold.
struct ChannelCsvSettings {
  std::int16_t Model = data::P1P2;
  std::optional<std::int16_t> Band;  // from the frequencies when not given
  double TimeOutTime = 0.0;
  double HighPowerFrom = 2.0;  // watts: a Power given in watts is High from here up
};

struct CsvRefusal {
  int Line = 0;  // the line on which the row (or the quoted field) begins
  std::string Reason;

  friend bool operator==(const CsvRefusal&, const CsvRefusal&) = default;
};

struct ChannelCsvImport {
  std::optional<data::ProgrammingData> Data;  // only when nothing was refused
  std::vector<CsvRefusal> Refusals;           // every one found, in line order
  // The line of each channel's row, 0 for a channel that has none.
  std::array<int, data::ChannelCount> LineOfChannel{};
};

// Any column order, unknown columns ignored, quoted fields, CRLF or LF line
// ends, blank lines and rows of empty fields skipped. Refused: what the radio
// cannot hold (more than 16 rows, a location outside 1 to 16 or repeated, a
// frequency outside the band, a tone not in the CTCSS table or a code not in
// the DCS table, a mode other than FM) and what does not read as the format.
ChannelCsvImport ReadChannelCsv(std::string_view text, const ChannelCsvSettings& settings);

}  // namespace rk570::files
