#pragma once
// The generic channel CSV that radio programmers exchange, as pure functions
// between text and programming data: one row per programmed channel, read by
// the header's column names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/programming_data.h"
#include "files/channel_csv_mapping.h"

namespace rk570::files {

// The TStep column of each channel 1 to 16, in kHz (the caller's raster).
using ChannelSteps = std::array<double, data::ChannelCount>;

struct ChannelCsvExport {
  std::string Text;                   // the header and the rows, "\n" line ends
  std::vector<std::string> Refusals;  // "channel 3: ..."; Text is empty when any
  std::vector<std::string> Notes;     // what is left out: "channel 5: ..."
};

// Programmed channels (receive frequency above 0.0) become rows; model, band,
// time-out and the fields of empty channels have no column (an empty channel
// that holds other values gets a note). A squelch tone that two columns may
// hold is written into both where the other is unused (programs differ in
// which they read); other unused tone columns hold 88.5, 023 and NN. A tone
// kind and index that name no tone of the tables cannot be written and are
// refused.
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

// A file of faults is told by its first refusals and a count of the rest.
constexpr std::size_t MostRefusalsTold = 20;

struct ChannelCsvImport {
  std::optional<data::ProgrammingData> Data;  // only when nothing was refused
  std::vector<CsvRefusal> Refusals;           // the first MostRefusalsTold, in line order
  int MoreRefusals = 0;                       // those found beyond them
  std::vector<std::string> Notes;             // what was read otherwise than written
  // The line of each channel's row, 0 for a channel that has none.
  std::array<int, data::ChannelCount> LineOfChannel{};
};

// Any column order, unknown columns ignored, quoted fields, CRLF or LF line
// ends, blank lines and rows of empty fields skipped. The header's first
// comma, semicolon or tab is the separator (a ";" file may write a decimal
// comma); column names and the words of Tone, Duplex, CrossMode, Mode,
// Power and DtcsPolarity in any letter case; no DtcsPolarity is NN. Files
// of other radios: a Location 0 anywhere means the file counts from 0 (each
// row is the channel one higher, with a note), Mode NFM is FM (with a note),
// a Power in watts ("5.0W") is High from settings.HighPowerFrom up. A
// squelch tone that two columns may hold (TSQL: rToneFreq and cToneFreq;
// DTCS, Tone->DTCS and ->DTCS: DtcsCode and RxDtcsCode) is taken from the
// two when they agree or when one holds the neutral value (88.5, 023).
// Refused: what the radio cannot hold (more than 16 rows, a location outside
// 1 to 16 or repeated, a frequency outside the band, a tone not in the CTCSS
// table or a code not in the DCS table, a mode other than FM, two tone
// columns that disagree) and what does not read as the format, such as a
// number beyond what a double holds. Memory stays within a few times the
// text: the text is read a field at a time.
ChannelCsvImport ReadChannelCsv(std::string_view text, const ChannelCsvSettings& settings);

}  // namespace rk570::files
