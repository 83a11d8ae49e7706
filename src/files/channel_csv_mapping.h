#pragma once
// One channel and one row of the channel CSV, both ways: the columns, the
// squelch tone of each direction as the tone columns hold it, the duplex and
// offset, the mode and the power.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/decimal_text.h"
#include "data/programming_data.h"
#include "data/tone_tables.h"
#include "files/csv_records.h"

namespace rk570::files {

// The header, in the order export writes the columns.
constexpr std::array<std::string_view, 17> ChannelCsvColumns = {
    "Location",  "Name",      "Frequency", "Duplex",       "Offset",     "Tone",
    "rToneFreq", "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode",
    "Mode",      "TStep",     "Skip",      "Power",        "Comment"};

// The squelch tone of one direction: none, a tone of the CTCSS table, or a
// code of the DCS table and its polarity.
struct CsvTone {
  data::ToneClass Class = data::ToneClass::None;  // None, Ctcss or Dcs
  std::int16_t Position = 0;                      // in the class's table; 0 for none
  bool Inverted = false;                          // a DCS code of polarity R

  friend bool operator==(const CsvTone&, const CsvTone&) = default;
};

// The tone a kind and index of the programming data name; nothing where no
// table holds them.
std::optional<CsvTone> CsvToneOf(std::int16_t kind, std::int16_t index);
// The kind and index of the programming data that hold the tone.
void StoreTone(const CsvTone& tone, std::int16_t& kind, std::int16_t& index);

// A frequency in MHz as the Frequency column holds it: six decimals, or more
// where the value needs them to read back exactly.
std::string CsvFrequencyText(double frequency);

using ChannelCsvRow = std::array<std::string, ChannelCsvColumns.size()>;

// The row of programmed channel `number` with the step `stepKHz` in its TStep
// column. A tone kind and index that name no tone of the tables, and
// frequencies that have no text, cannot be written: nothing, with a reason
// for each added to `reasons`.
std::optional<ChannelCsvRow> RowOfChannel(int number, const data::ChannelEntry& channel,
                                          double stepKHz, std::vector<std::string>& reasons);

// The columns import reads; the others are ignored.
enum Column : std::size_t {
  LocationColumn,
  FrequencyColumn,
  DuplexColumn,
  OffsetColumn,
  ToneColumn,
  RToneColumn,
  CToneColumn,
  CodeColumn,
  PolarityColumn,
  RxCodeColumn,
  CrossModeColumn,
  ModeColumn,
  PowerColumn,
  ReadColumnCount
};
constexpr std::array<std::string_view, ReadColumnCount> ReadColumnNames = {
    "Location", "Frequency",    "Duplex",     "Offset",    "Tone", "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "Power"};

// The read column of that name in any letter case.
std::optional<Column> ColumnNamed(std::string_view name);

// Where each read column stands in the header.
using ColumnPositions = std::array<std::optional<std::size_t>, ReadColumnCount>;

// A Location as written: the whole text an integer.
std::optional<int> LocationNumber(std::string_view text);

// What the whole file says of how to read a row.
struct RowRules {
  bool DecimalComma = false;  // a ";" file: "450,0125"
  int LocationShift = 0;      // 1 when the file counts its locations from 0
  double HighPowerFrom = 2.0;
};

// Reads one row (a record of the read columns) into a channel, a part at a
// time; each fault adds a reason, and a reason is told once.
class ChannelRowReader {
 public:
  ChannelRowReader(const CsvRecord& row, const RowRules& rules, std::vector<std::string>& reasons)
      : row_(row), rules_(rules), reasons_(reasons) {}

  // The Location as written (before the rules' shift), when it names a channel.
  std::optional<int> Location();
  // Frequency, and the transmit frequency from Duplex and Offset.
  void Frequencies(data::ChannelEntry& channel);
  // Both directions' tones from Tone, CrossMode, DtcsPolarity and the tone columns.
  void Tones(data::ChannelEntry& channel);
  // FM, or NFM (narrow FM of other radios) taken as FM: true for NFM.
  bool Mode();
  // High or Low, or watts ("5.0W", as other radios have them): High from
  // the rules' watts up.
  void Power(data::ChannelEntry& channel);

 private:
  std::string DecimalPoint(std::string_view text) const;
  std::optional<data::Decimal> Number(std::string_view text) const;

  // Nothing for an empty column; a refusal for one that names no tone.
  std::optional<std::int16_t> CtcssOf(Column column, bool mayBeEmpty);
  std::optional<std::int16_t> DcsOf(Column column, bool mayBeEmpty);
  using ToneReader = std::optional<std::int16_t> (ChannelRowReader::*)(Column, bool);
  std::optional<std::int16_t> OfPair(Column first, Column second, Column whenEmpty, ToneReader read,
                                     std::int16_t neutral);
  std::optional<std::int16_t> CtcssOfPair();
  std::optional<std::int16_t> DcsOfPair(Column whenEmpty);

  void Refuse(std::string reason);

  const CsvRecord& row_;
  const RowRules& rules_;
  std::vector<std::string>& reasons_;
};

}  // namespace rk570::files
