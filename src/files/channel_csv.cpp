#include "files/channel_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "data/decimal_text.h"
#include "data/text_rules.h"
#include "data/tone_tables.h"
#include "files/csv_records.h"

namespace rk570::files {

namespace {

using data::Decimal;
using data::DecimalText;
using data::DecimalValue;
using data::FixedText;
using data::ParseDecimal;

constexpr int FrequencyDecimals = 6;
// The format's values of a tone column that is not used.
constexpr const char* NeutralCtcss = "88.5";
constexpr const char* NeutralDcs = "023";
constexpr std::int16_t NeutralCtcssPosition = 8;  // 88.5 in the CTCSS table
constexpr std::int16_t NeutralDcsPosition = 1;    // 023 in the DCS table

// MHz with six decimals, or more where the value needs them to read back
// exactly. Offsets are the difference of the two frequency texts, worked out
// on their digits: added back on import they give exactly the transmit text
// again, which double arithmetic would not promise.
std::string FrequencyText(double value) { return data::ExactFixedText(value, FrequencyDecimals); }

// ---- Export ----

using data::ToneClass;

const char* ClassName(ToneClass toneClass) {
  switch (toneClass) {
    case ToneClass::Ctcss:
      return "Tone";
    case ToneClass::Dcs:
      return "DTCS";
    default:
      return "";
  }
}

struct ToneColumns {
  std::string Tone;
  std::string RTone = NeutralCtcss;
  std::string CTone = NeutralCtcss;
  std::string Code = NeutralDcs;
  std::string Polarity = "NN";
  std::string RxCode = NeutralDcs;
  std::string CrossMode = "Tone->Tone";
};

char PolarityLetter(std::int16_t kind) { return kind == data::DcsInvert ? 'R' : 'N'; }

ToneColumns ToneColumnsOf(const data::ChannelEntry& channel) {
  const ToneClass tx = data::ClassOfTone(channel.TxToneKind, channel.TxToneIndex);
  const ToneClass rx = data::ClassOfTone(channel.RxToneKind, channel.RxToneIndex);
  ToneColumns columns;
  columns.Polarity = {tx == ToneClass::Dcs ? PolarityLetter(channel.TxToneKind) : 'N',
                      rx == ToneClass::Dcs ? PolarityLetter(channel.RxToneKind) : 'N'};
  const bool sameTone =
      channel.TxToneKind == channel.RxToneKind && channel.TxToneIndex == channel.RxToneIndex;
  if (tx == ToneClass::None && rx == ToneClass::None) return columns;
  if (tx == ToneClass::Ctcss && rx == ToneClass::None) {
    columns.Tone = "Tone";
    columns.RTone = data::CtcssFrequencyText(channel.TxToneIndex);
  } else if (tx == ToneClass::Ctcss && sameTone) {
    // Programs read a squelch tone from either column: both hold it.
    columns.Tone = "TSQL";
    columns.RTone = columns.CTone = data::CtcssFrequencyText(channel.RxToneIndex);
  } else if (tx == ToneClass::Dcs && sameTone) {
    columns.Tone = "DTCS";
    columns.Code = columns.RxCode = data::DcsCodeText(channel.TxToneIndex);
  } else {
    columns.Tone = "Cross";
    columns.CrossMode = std::string(ClassName(tx)) + "->" + ClassName(rx);
    if (tx == ToneClass::Ctcss) columns.RTone = data::CtcssFrequencyText(channel.TxToneIndex);
    if (tx == ToneClass::Dcs) columns.Code = data::DcsCodeText(channel.TxToneIndex);
    if (rx == ToneClass::Ctcss) columns.CTone = data::CtcssFrequencyText(channel.RxToneIndex);
    if (rx == ToneClass::Dcs) columns.RxCode = data::DcsCodeText(channel.RxToneIndex);
    // A receive code alone may be read from DtcsCode as well.
    if (rx == ToneClass::Dcs && tx != ToneClass::Dcs) columns.Code = columns.RxCode;
  }
  return columns;
}

std::string StepText(double kHz) { return FixedText(kHz, 2); }

struct DuplexColumns {
  std::string Duplex;
  std::string Offset = FixedText(0.0, FrequencyDecimals);
};

std::optional<DuplexColumns> DuplexColumnsOf(double rx, double tx) {
  if (tx == rx) return DuplexColumns{};
  if (tx == 0.0) return DuplexColumns{"off"};
  if (!(tx > 0.0 && std::isfinite(tx))) return std::nullopt;
  const Decimal rxText = *ParseDecimal(FrequencyText(rx));
  const Decimal txText = *ParseDecimal(FrequencyText(tx));
  const bool up = tx > rx;
  const Decimal offset =
      *(up ? data::DecimalDifference(txText, rxText) : data::DecimalDifference(rxText, txText));
  return DuplexColumns{up ? "+" : "-", DecimalText(offset, FrequencyDecimals)};
}

std::string NumberOfChannel(int number) { return "channel " + std::to_string(number) + ": "; }

}  // namespace

ChannelCsvExport ChannelCsvText(const data::ProgrammingData& data, const ChannelSteps& steps) {
  ChannelCsvExport result;
  CsvWriter csv;
  for (const std::string_view name : ChannelCsvColumns) csv.Field(name);
  csv.EndRecord();
  for (int number = 1; number <= data::ChannelCount; ++number) {
    const data::ChannelEntry& channel = data.Channel(number);
    if (!data::IsChannelProgrammed(data, number)) {
      if (channel != data::ChannelEntry{}) {
        result.Notes.push_back(NumberOfChannel(number) +
                               "no receive frequency, so its other values are left out");
      }
      continue;
    }
    bool writable = true;
    for (const auto& [kind, index, direction] :
         {std::tuple{channel.RxToneKind, channel.RxToneIndex, "RX"},
          std::tuple{channel.TxToneKind, channel.TxToneIndex, "TX"}}) {
      if (data::ClassOfTone(kind, index) == ToneClass::Unknown) {
        result.Refusals.push_back(NumberOfChannel(number) + direction + " tone kind " +
                                  std::to_string(kind) + " with index " + std::to_string(index) +
                                  " is no tone of the CTCSS or DCS table");
        writable = false;
      }
    }
    const std::optional<DuplexColumns> duplex =
        std::isfinite(channel.RxFrequency)
            ? DuplexColumnsOf(channel.RxFrequency, channel.TxFrequency)
            : std::nullopt;
    if (!duplex) {
      result.Refusals.push_back(NumberOfChannel(number) + "the frequencies cannot be written");
      writable = false;
    }
    if (!writable) continue;
    const ToneColumns tones = ToneColumnsOf(channel);
    const std::string fields[] = {std::to_string(number),
                                  "",
                                  FrequencyText(channel.RxFrequency),
                                  duplex->Duplex,
                                  duplex->Offset,
                                  tones.Tone,
                                  tones.RTone,
                                  tones.CTone,
                                  tones.Code,
                                  tones.Polarity,
                                  tones.RxCode,
                                  tones.CrossMode,
                                  "FM",
                                  StepText(steps[static_cast<std::size_t>(number - 1)]),
                                  "",
                                  channel.HighPower != 0 ? "High" : "Low",
                                  ""};
    static_assert(std::size(fields) == ChannelCsvColumns.size());
    for (const std::string& field : fields) csv.Field(field);
    csv.EndRecord();
  }
  if (result.Refusals.empty()) result.Text = csv.TakeText();
  return result;
}

namespace {

// ---- Import ----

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

std::optional<Column> ColumnNamed(std::string_view name) {
  for (std::size_t c = 0; c < ReadColumnCount; ++c) {
    if (data::SameIgnoringCase(name, ReadColumnNames[c])) return static_cast<Column>(c);
  }
  return std::nullopt;
}

// Where each read column stands in the header.
using ColumnPositions = std::array<std::optional<std::size_t>, ReadColumnCount>;

// The first refusals in line order, and how many more there are: a file
// of faults costs no more than the first few to tell.
class Refusals {
 public:
  void Add(int line, std::string reason) {
    if (told_.size() < MostRefusalsTold) {
      told_.push_back({line, std::move(reason)});
    } else {
      ++more_;
    }
  }
  bool Any() const { return !told_.empty(); }
  void MoveInto(ChannelCsvImport& result) {
    result.Refusals = std::move(told_);
    result.MoreRefusals = more_;
  }

 private:
  std::vector<CsvRefusal> told_;
  int more_ = 0;
};

// A field quoted in a refusal; a long one by its start and its length.
std::string Quoted(std::string_view text) {
  constexpr std::size_t MostQuoted = 40;
  if (text.size() <= MostQuoted) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, MostQuoted)) + "...\" (" + std::to_string(text.size()) +
         " characters)";
}

// The table position whose tone text the number is, written with one
// decimal: 67, 67.0 and 67.00 name the tone 67.0.
std::optional<std::int16_t> CtcssPositionOf(std::string_view text) {
  const std::optional<Decimal> value = ParseDecimal(text);
  // Every tone has one decimal and at most four digits.
  if (!value || value->Scale > 1 || value->Digits.size() > 4) return std::nullopt;
  const std::string tone = DecimalText(*value, 1);
  for (std::int16_t position = 1; !data::CtcssFrequencyText(position).empty(); ++position) {
    if (data::CtcssFrequencyText(position) == tone) return position;
  }
  return std::nullopt;
}

std::optional<std::int16_t> DcsPositionOf(std::string_view text) {
  if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), data::IsDigit)) {
    return std::nullopt;
  }
  const int code = std::stoi(std::string(text));
  for (std::size_t i = 0; i < data::DcsCodeTable.size(); ++i) {
    if (data::DcsCodeTable[i] == code) return static_cast<std::int16_t>(i + 1);
  }
  return std::nullopt;
}

std::optional<double> WattsOf(std::string_view text) {
  if (text.empty() || (text.back() != 'W' && text.back() != 'w')) return std::nullopt;
  const std::optional<Decimal> number = ParseDecimal(TrimmedField(text.substr(0, text.size() - 1)));
  if (!number) return std::nullopt;
  return DecimalValue(*number);
}

enum class ToneClassName { None, Tone, Dtcs };

std::optional<ToneClassName> ToneClassNamed(std::string_view name) {
  if (name.empty()) return ToneClassName::None;
  if (data::SameIgnoringCase(name, "Tone")) return ToneClassName::Tone;
  if (data::SameIgnoringCase(name, "DTCS")) return ToneClassName::Dtcs;
  return std::nullopt;
}

// What the whole file says of how to read a row.
struct RowRules {
  bool DecimalComma = false;  // a ";" file: "450,0125"
  int LocationShift = 0;      // 1 when the file counts its locations from 0
  double HighPowerFrom = 2.0;
};

// Reads one row into a channel; each fault adds a reason.
class RowReader {
 public:
  RowReader(const CsvRecord& row, const RowRules& rules, std::vector<std::string>& reasons)
      : row_(row), rules_(rules), reasons_(reasons) {}

  std::optional<int> Location() {
    const std::string_view text = row_[LocationColumn];
    int value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const int channel = value + rules_.LocationShift;
    if (text.empty() || error != std::errc{} || ptr != text.data() + text.size() || channel < 1 ||
        channel > data::ChannelCount) {
      Refuse("Location " + Quoted(text) + " is not a channel " +
             (rules_.LocationShift == 0 ? "1 to 16" : "0 to 15 (the file counts from 0)"));
      return std::nullopt;
    }
    return value;
  }

  void Frequencies(data::ChannelEntry& channel) {
    const std::string_view rxText = row_[FrequencyColumn];
    const std::optional<Decimal> rx = Number(rxText);
    const std::optional<double> rxValue = rx ? DecimalValue(*rx) : std::nullopt;
    if (!rxValue) {
      Refuse("Frequency " + Quoted(rxText) + " is not a frequency in MHz");
      return;
    }
    channel.RxFrequency = *rxValue;
    const std::string_view duplex = row_[DuplexColumn];
    if (duplex.empty()) {
      channel.TxFrequency = channel.RxFrequency;
      return;
    }
    if (data::SameIgnoringCase(duplex, "off")) {
      channel.TxFrequency = 0.0;
      return;
    }
    const bool split = data::SameIgnoringCase(duplex, "split");
    if (duplex != "+" && duplex != "-" && !split) {
      Refuse("Duplex " + Quoted(duplex) + " is not \"\", \"+\", \"-\", \"split\" or \"off\"");
      return;
    }
    const std::string_view offsetText = row_[OffsetColumn];
    const std::optional<Decimal> offset = Number(offsetText);
    // An offset beyond a double (so small it would read as 0) is not added.
    if (!offset || !DecimalValue(*offset)) {
      Refuse("Offset " + Quoted(offsetText) + " is not a frequency in MHz");
      return;
    }
    std::optional<double> tx;
    if (split) {
      tx = DecimalValue(*offset);
    } else if (duplex == "+") {
      tx = DecimalValue(data::DecimalSum(*rx, *offset));
    } else if (const auto difference = data::DecimalDifference(*rx, *offset)) {
      tx = DecimalValue(*difference);
    } else {
      Refuse("Offset " + std::string(offsetText) + " is larger than the frequency");
      return;
    }
    if (!tx) {
      Refuse("Offset " + Quoted(offsetText) + " is not a frequency in MHz");
      return;
    }
    channel.TxFrequency = *tx;
  }

  void Tones(data::ChannelEntry& channel) {
    const std::string_view tone = row_[ToneColumn];
    ToneClassName tx = ToneClassName::None;
    ToneClassName rx = ToneClassName::None;
    if (data::SameIgnoringCase(tone, "Tone")) {
      tx = ToneClassName::Tone;
    } else if (data::SameIgnoringCase(tone, "TSQL")) {
      tx = rx = ToneClassName::Tone;
    } else if (data::SameIgnoringCase(tone, "DTCS")) {
      tx = rx = ToneClassName::Dtcs;
    } else if (data::SameIgnoringCase(tone, "Cross")) {
      const std::string_view mode = row_[CrossModeColumn];
      const std::size_t arrow = mode.find("->");
      const auto txClass = arrow == std::string_view::npos
                               ? std::nullopt
                               : ToneClassNamed(TrimmedField(mode.substr(0, arrow)));
      const auto rxClass = arrow == std::string_view::npos
                               ? std::nullopt
                               : ToneClassNamed(TrimmedField(mode.substr(arrow + 2)));
      if (!txClass || !rxClass) {
        Refuse("CrossMode " + Quoted(mode) + " is not a cross mode");
        return;
      }
      tx = *txClass;
      rx = *rxClass;
    } else if (!tone.empty()) {
      Refuse("Tone " + Quoted(tone) + " is not \"\", \"Tone\", \"TSQL\", \"DTCS\" or \"Cross\"");
      return;
    }
    // Files that leave the polarity out mean both codes non-inverted.
    std::string polarity(row_[PolarityColumn].empty() ? "NN" : row_[PolarityColumn]);
    for (char& c : polarity) c = c == 'n' ? 'N' : c == 'r' ? 'R' : c;
    const bool dcs = tx == ToneClassName::Dtcs || rx == ToneClassName::Dtcs;
    if (dcs && (polarity.size() != 2 || polarity.find_first_not_of("NR") != std::string::npos)) {
      Refuse("DtcsPolarity " + Quoted(row_[PolarityColumn]) + " is not two letters N or R");
      return;
    }
    const bool sameTone =
        data::SameIgnoringCase(tone, "TSQL") || data::SameIgnoringCase(tone, "DTCS");
    // A squelch tone that programs read from either of two columns.
    if (sameTone && tx == ToneClassName::Tone) {
      SetCtcss(channel.TxToneKind, channel.TxToneIndex, CtcssOfPair());
      SetCtcss(channel.RxToneKind, channel.RxToneIndex, CtcssOfPair());
      return;
    }
    if (sameTone) {
      const std::optional<std::int16_t> code = DcsOfPair(CodeColumn);
      SetDcs(channel.TxToneKind, channel.TxToneIndex, polarity[0], code);
      SetDcs(channel.RxToneKind, channel.RxToneIndex, polarity[1], code);
      return;
    }
    if (tx == ToneClassName::Tone) {
      SetCtcss(channel.TxToneKind, channel.TxToneIndex, CtcssOf(RToneColumn, false));
    }
    if (tx == ToneClassName::Dtcs) {
      SetDcs(channel.TxToneKind, channel.TxToneIndex, polarity[0], DcsOf(CodeColumn, false));
    }
    if (rx == ToneClassName::Tone) {
      SetCtcss(channel.RxToneKind, channel.RxToneIndex, CtcssOf(CToneColumn, false));
    }
    if (rx == ToneClassName::Dtcs) {
      // With no transmit code, DtcsCode is free to hold the receive code.
      SetDcs(channel.RxToneKind, channel.RxToneIndex, polarity[1],
             tx == ToneClassName::Dtcs ? DcsOf(RxCodeColumn, false) : DcsOfPair(RxCodeColumn));
    }
  }

  // FM, or NFM (narrow FM of other radios) taken as FM: true for NFM.
  bool Mode() {
    const std::string_view mode = row_[ModeColumn];
    if (data::SameIgnoringCase(mode, "NFM")) return true;
    if (!mode.empty() && !data::SameIgnoringCase(mode, "FM")) {
      Refuse("Mode " + Quoted(mode) + ": the radio has only FM");
    }
    return false;
  }

  // High or Low, or watts ("5.0W", as other radios have them): High from
  // the rules' watts up.
  void Power(data::ChannelEntry& channel) {
    const std::string_view power = row_[PowerColumn];
    const std::string watts = DecimalPoint(power);
    if (data::SameIgnoringCase(power, "High")) {
      channel.HighPower = 1;
    } else if (const std::optional<double> value = WattsOf(watts)) {
      channel.HighPower = *value >= rules_.HighPowerFrom ? 1 : 0;
    } else if (!power.empty() && !data::SameIgnoringCase(power, "Low")) {
      Refuse("Power " + Quoted(power) + " is not High, Low or watts (\"5.0W\")");
    }
  }

 private:
  std::string DecimalPoint(std::string_view text) const {
    std::string number(text);
    if (rules_.DecimalComma) std::replace(number.begin(), number.end(), ',', '.');
    return number;
  }
  std::optional<Decimal> Number(std::string_view text) const {
    return rules_.DecimalComma ? ParseDecimal(DecimalPoint(text)) : ParseDecimal(text);
  }

  // Nothing for an empty column; a refusal for one that names no tone.
  std::optional<std::int16_t> CtcssOf(Column column, bool mayBeEmpty) {
    const std::string_view text = row_[column];
    if (mayBeEmpty && text.empty()) return std::nullopt;
    const std::optional<std::int16_t> position =
        rules_.DecimalComma ? CtcssPositionOf(DecimalPoint(text)) : CtcssPositionOf(text);
    if (!position) {
      Refuse(std::string(ReadColumnNames[column]) + " " + Quoted(text) +
             " is not a tone of the CTCSS table");
    }
    return position;
  }
  std::optional<std::int16_t> DcsOf(Column column, bool mayBeEmpty) {
    const std::string_view text = row_[column];
    if (mayBeEmpty && text.empty()) return std::nullopt;
    const std::optional<std::int16_t> position = DcsPositionOf(text);
    if (!position) {
      Refuse(std::string(ReadColumnNames[column]) + " " + Quoted(text) +
             " is not a code of the DCS table");
    }
    return position;
  }

  using ToneReader = std::optional<std::int16_t> (RowReader::*)(Column, bool);

  // The two columns agree, or one holds the format's neutral value (table
  // position 1 for 023, 8 for 88.5) and the other the tone; an empty column
  // says nothing; when both are empty, `whenEmpty` is refused as empty.
  std::optional<std::int16_t> OfPair(Column first, Column second, Column whenEmpty, ToneReader read,
                                     std::int16_t neutral) {
    if (row_[first].empty() && row_[second].empty()) return (this->*read)(whenEmpty, false);
    const std::size_t before = reasons_.size();
    const std::optional<std::int16_t> a = (this->*read)(first, true);
    const std::optional<std::int16_t> b = (this->*read)(second, true);
    if (reasons_.size() != before) return std::nullopt;
    if (!a || !b || *a == *b) return a ? a : b;
    if (*a == neutral) return b;
    if (*b == neutral) return a;
    Refuse(std::string(ReadColumnNames[first]) + " " + Quoted(row_[first]) + " and " +
           std::string(ReadColumnNames[second]) + " " + Quoted(row_[second]) + " disagree");
    return std::nullopt;
  }
  std::optional<std::int16_t> CtcssOfPair() {
    return OfPair(RToneColumn, CToneColumn, CToneColumn, &RowReader::CtcssOf, NeutralCtcssPosition);
  }
  std::optional<std::int16_t> DcsOfPair(Column whenEmpty) {
    return OfPair(CodeColumn, RxCodeColumn, whenEmpty, &RowReader::DcsOf, NeutralDcsPosition);
  }

  static void SetCtcss(std::int16_t& kind, std::int16_t& index,
                       std::optional<std::int16_t> position) {
    if (!position) return;
    kind = data::Ctcss;
    index = *position;
  }
  static void SetDcs(std::int16_t& kind, std::int16_t& index, char polarity,
                     std::optional<std::int16_t> position) {
    if (!position) return;
    kind = polarity == 'R' ? data::DcsInvert : data::DcsNonInvert;
    index = *position;
  }

  // A pair read for both directions: its fault is told once.
  void Refuse(std::string reason) {
    if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end()) {
      reasons_.push_back(std::move(reason));
    }
  }

  const CsvRecord& row_;
  const RowRules& rules_;
  std::vector<std::string>& reasons_;
};

// "UHF [402-512] nor VHF [138-175]"
std::string EitherBandText() {
  const data::BandLimits uhf = data::LimitsOfBand(data::Uhf);
  const data::BandLimits vhf = data::LimitsOfBand(data::Vhf);
  return std::string(uhf.Name) + " " + uhf.RangeText + " nor " + vhf.Name + " " + vhf.RangeText;
}

bool InBand(double frequency, std::int16_t band) {
  const data::BandLimits limits = data::LimitsOfBand(band);
  return frequency >= limits.Lowest && frequency <= limits.Highest;
}

// The band of the rows: the one given, or the one the first frequency lies
// in; every frequency must lie in it (a transmit frequency may be off).
class BandCheck {
 public:
  explicit BandCheck(std::optional<std::int16_t> band) : band_(band) {}

  void Check(int line, const data::ChannelEntry& channel, Refusals& refusals) {
    for (const auto& [frequency, direction] :
         {std::pair{channel.RxFrequency, "Frequency"},
          std::pair{channel.TxFrequency, "transmit frequency"}}) {
      // A transmit frequency that is off, or the receive one again, is not
      // looked at twice.
      const bool transmit = direction != std::string_view("Frequency");
      if (transmit && (frequency == 0.0 || frequency == channel.RxFrequency)) continue;
      const std::string text = FrequencyText(frequency);
      if (!band_) {
        if (InBand(frequency, data::Uhf) || InBand(frequency, data::Vhf)) {
          band_ = InBand(frequency, data::Uhf) ? data::Uhf : data::Vhf;
          bandLine_ = line;
        } else {
          refusals.Add(line, std::string(direction) + " " + text + " is in neither band, " +
                                 EitherBandText());
          continue;
        }
      }
      if (!InBand(frequency, *band_)) {
        std::string reason = std::string(direction) + " " + text + " is outside the " +
                             data::BandAndRangeText(*band_);
        if (bandLine_ != 0) reason += " of line " + std::to_string(bandLine_);
        refusals.Add(line, reason);
      }
    }
  }

  std::optional<std::int16_t> Band() const { return band_; }

 private:
  std::optional<std::int16_t> band_;
  int bandLine_ = 0;
};

struct Header {
  ColumnPositions Positions;
  std::size_t FieldCount = 0;
};

// The first record that is not blank: the read columns found by name in any
// letter case, the others ignored.
std::optional<Header> ReadHeader(CsvFields& fields, Refusals& refusals) {
  Header header;
  std::string field;
  bool blank = true;
  int line = 1;
  while (fields.Next(field)) {
    if (header.FieldCount == 0) line = fields.RecordLine();
    const std::string_view name = TrimmedField(field);
    if (!name.empty()) blank = false;
    if (const std::optional<Column> column = ColumnNamed(name)) {
      if (header.Positions[*column]) {
        refusals.Add(line, "the column " + std::string(name) + " is there twice");
      } else {
        header.Positions[*column] = header.FieldCount;
      }
    }
    ++header.FieldCount;
    if (fields.EndsRecord()) {
      if (!blank) break;
      header = Header{};
    }
  }
  if (blank) {
    refusals.Add(1, "no header line");
    return std::nullopt;
  }
  if (fields.Unclosed()) {
    refusals.Add(line, "a quoted field is not closed");
    return std::nullopt;
  }
  for (const Column required : {LocationColumn, FrequencyColumn}) {
    if (!header.Positions[required]) {
      refusals.Add(line, "no " + std::string(ReadColumnNames[required]) + " column");
    }
  }
  if (refusals.Any()) return std::nullopt;
  return header;
}

// Whether the file counts its locations from 0, as other radios' files do.
bool CountsFromZero(std::string_view text, char separator, const Header& header) {
  CsvFields fields(text, separator);
  CsvRecord record;
  ColumnPositions locationOnly{};
  locationOnly[LocationColumn] = header.Positions[LocationColumn];
  NextRecord(fields, ColumnPositions{}, record);  // the header
  while (NextRecord(fields, locationOnly, record)) {
    const std::string_view location = record[LocationColumn];
    int value = -1;
    const auto [ptr, error] =
        std::from_chars(location.data(), location.data() + location.size(), value);
    if (error == std::errc{} && ptr == location.data() + location.size() && value == 0) {
      return true;
    }
  }
  return false;
}

struct ReadChannel {
  int Line;
  int Location;
  data::ChannelEntry Entry;
};

}  // namespace

ChannelCsvImport ReadChannelCsv(std::string_view text, const ChannelCsvSettings& settings) {
  ChannelCsvImport result;
  Refusals refusals;
  const char separator = SeparatorOf(text);
  CsvFields fields(text, separator);
  const std::optional<Header> header = ReadHeader(fields, refusals);
  if (!header) {
    refusals.MoveInto(result);
    return result;
  }
  RowRules rules;
  rules.DecimalComma = separator == ';';
  rules.HighPowerFrom = settings.HighPowerFrom;
  if (CountsFromZero(text, separator, *header)) {
    rules.LocationShift = 1;
    result.Notes.push_back("Location counts from 0 here: each row is the channel one higher");
  }

  std::vector<ReadChannel> channels;
  std::map<int, int> lineOfLocation;
  BandCheck bandCheck(settings.Band);
  int rows = 0;
  int firstNarrowLine = 0;
  CsvRecord record;
  while (NextRecord(fields, header->Positions, record)) {
    if (fields.Unclosed()) {
      refusals.Add(record.Line, "a quoted field is not closed");
      break;
    }
    if (++rows == data::ChannelCount + 1) refusals.Add(record.Line, "more than 16 channels");
    if (record.FieldCount != header->FieldCount) {
      const std::size_t count = record.FieldCount;
      refusals.Add(record.Line, std::to_string(count) + (count == 1 ? " field" : " fields") +
                                    " where the header has " + std::to_string(header->FieldCount));
      continue;
    }
    std::vector<std::string> reasons;
    RowReader reader(record, rules, reasons);
    ReadChannel channel{record.Line, 0, {}};
    if (const auto location = reader.Location()) {
      channel.Location = *location + rules.LocationShift;
      const auto [first, isNew] = lineOfLocation.emplace(*location, record.Line);
      if (!isNew) {
        reasons.push_back("Location " + std::to_string(*location) + " is already on line " +
                          std::to_string(first->second));
      }
    }
    reader.Frequencies(channel.Entry);
    reader.Tones(channel.Entry);
    if (reader.Mode() && firstNarrowLine == 0) firstNarrowLine = record.Line;
    reader.Power(channel.Entry);
    for (std::string& reason : reasons) refusals.Add(record.Line, std::move(reason));
    if (!reasons.empty()) continue;
    bandCheck.Check(record.Line, channel.Entry, refusals);
    if (channels.size() < data::ChannelCount) channels.push_back(channel);
  }
  if (firstNarrowLine != 0) {
    result.Notes.push_back("Mode NFM (from line " + std::to_string(firstNarrowLine) +
                           ") is taken as FM, the radio's only mode");
  }
  if (refusals.Any()) {
    refusals.MoveInto(result);
    return result;
  }
  data::ProgrammingData data;
  data.Model = settings.Model;
  data.Band = bandCheck.Band().value_or(data::Uhf);
  data.Common.TimeOutTime = settings.TimeOutTime;
  for (const ReadChannel& channel : channels) {
    data.Channel(channel.Location) = channel.Entry;
    result.LineOfChannel[static_cast<std::size_t>(channel.Location - 1)] = channel.Line;
  }
  result.Data = data;
  return result;
}

}  // namespace rk570::files
