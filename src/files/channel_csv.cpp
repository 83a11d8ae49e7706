#include "files/channel_csv.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "data/tone_tables.h"

namespace rk570::files {

namespace {

constexpr int FrequencyDecimals = 6;
constexpr int MostSignificantDigits = 15;  // what a data file keeps of a double
constexpr const char* NeutralCtcss = "88.5";
constexpr const char* NeutralDcs = "023";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// ---- Exact decimal texts ----
// Offsets are the difference of the two frequency texts, worked out on their
// digits: added back on import they give exactly the transmit text again,
// which double arithmetic would not promise.

// A non-negative decimal number: its digits without the point, and how many
// of them stand after the point.
struct Decimal {
  std::string Digits;
  std::size_t Scale = 0;
};

// Digits with at most one point and at least one digit; nothing else.
std::optional<Decimal> ParseDecimal(std::string_view text) {
  Decimal value;
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      value.Digits += c;
      if (point) ++value.Scale;
    } else {
      return std::nullopt;
    }
  }
  if (value.Digits.empty()) return std::nullopt;
  return value;
}

// Both with the same scale and the same number of digits.
void Align(Decimal& a, Decimal& b) {
  const std::size_t scale = std::max(a.Scale, b.Scale);
  a.Digits.append(scale - a.Scale, '0');
  b.Digits.append(scale - b.Scale, '0');
  a.Scale = b.Scale = scale;
  const std::size_t width = std::max(a.Digits.size(), b.Digits.size()) + 1;
  a.Digits.insert(0, width - a.Digits.size(), '0');
  b.Digits.insert(0, width - b.Digits.size(), '0');
}

Decimal Sum(Decimal a, Decimal b) {
  Align(a, b);
  int carry = 0;
  for (std::size_t i = a.Digits.size(); i-- > 0;) {
    const int digit = (a.Digits[i] - '0') + (b.Digits[i] - '0') + carry;
    a.Digits[i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return a;  // the extra leading digit of Align holds the last carry
}

// a - b, or nothing when b is larger.
std::optional<Decimal> Difference(Decimal a, Decimal b) {
  Align(a, b);
  if (a.Digits < b.Digits) return std::nullopt;  // same width: text order is number order
  int borrow = 0;
  for (std::size_t i = a.Digits.size(); i-- > 0;) {
    int digit = (a.Digits[i] - '0') - (b.Digits[i] - '0') - borrow;
    borrow = digit < 0 ? 1 : 0;
    if (digit < 0) digit += 10;
    a.Digits[i] = static_cast<char>('0' + digit);
  }
  return a;
}

// With at least `decimals` digits after the point (trailing zeros beyond them
// dropped) and no leading zeros but the one before the point.
std::string DecimalText(Decimal value, std::size_t decimals) {
  while (value.Scale > decimals && value.Digits.back() == '0') {
    value.Digits.pop_back();
    --value.Scale;
  }
  if (value.Scale < decimals) {
    value.Digits.append(decimals - value.Scale, '0');
    value.Scale = decimals;
  }
  if (value.Digits.size() <= value.Scale) {
    value.Digits.insert(0, value.Scale + 1 - value.Digits.size(), '0');
  }
  std::string integer = value.Digits.substr(0, value.Digits.size() - value.Scale);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  const std::string fraction = value.Digits.substr(value.Digits.size() - value.Scale);
  return fraction.empty() ? integer : integer + "." + fraction;
}

// The nearest double; nothing for a text beyond what a double holds: above
// its largest value, or a number other than zero below its smallest normal
// value (read as zero, or with digits lost).
std::optional<double> DecimalValue(const Decimal& value) {
  const std::string text = DecimalText(value, 0);
  double result = 0.0;
  const auto [ptr, error] =
      std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::fixed);
  (void)ptr;
  if (error != std::errc{} || !std::isfinite(result)) return std::nullopt;
  if (result != 0.0 && result < DBL_MIN) return std::nullopt;
  return result;
}

std::string FixedText(double value, int decimals) {
  char buffer[400];  // the largest double has 309 digits before the point
  const auto [ptr, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return error == std::errc{} ? std::string(buffer, ptr) : std::string();
}

// MHz with six decimals, or more where the value needs them to read back
// exactly, up to the 15 significant digits that a data file holds.
std::string FrequencyText(double value) {
  const int integerDigits = static_cast<int>(FixedText(value, 0).size());
  const int most = std::max(FrequencyDecimals, MostSignificantDigits - integerDigits);
  for (int decimals = FrequencyDecimals; decimals < most; ++decimals) {
    std::string text = FixedText(value, decimals);
    if (DecimalValue(*ParseDecimal(text)) == value) return text;
  }
  return FixedText(value, most);
}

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
    columns.Tone = "TSQL";
    columns.CTone = data::CtcssFrequencyText(channel.RxToneIndex);
  } else if (tx == ToneClass::Dcs && sameTone) {
    columns.Tone = "DTCS";
    columns.Code = data::DcsCodeText(channel.TxToneIndex);
  } else {
    columns.Tone = "Cross";
    columns.CrossMode = std::string(ClassName(tx)) + "->" + ClassName(rx);
    if (tx == ToneClass::Ctcss) columns.RTone = data::CtcssFrequencyText(channel.TxToneIndex);
    if (tx == ToneClass::Dcs) columns.Code = data::DcsCodeText(channel.TxToneIndex);
    if (rx == ToneClass::Ctcss) columns.CTone = data::CtcssFrequencyText(channel.RxToneIndex);
    if (rx == ToneClass::Dcs) columns.RxCode = data::DcsCodeText(channel.RxToneIndex);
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
  const Decimal offset = *(up ? Difference(txText, rxText) : Difference(rxText, txText));
  return DuplexColumns{up ? "+" : "-", DecimalText(offset, FrequencyDecimals)};
}

std::string NumberOfChannel(int number) { return "channel " + std::to_string(number) + ": "; }

}  // namespace

ChannelCsvExport ChannelCsvText(const data::ProgrammingData& data, const ChannelSteps& steps) {
  ChannelCsvExport result;
  std::string text;
  for (std::size_t i = 0; i < ChannelCsvColumns.size(); ++i) {
    text += (i == 0 ? "" : ",") + std::string(ChannelCsvColumns[i]);
  }
  text += "\n";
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
    for (std::size_t i = 0; i < std::size(fields); ++i) text += (i == 0 ? "" : ",") + fields[i];
    text += "\n";
  }
  if (result.Refusals.empty()) result.Text = std::move(text);
  return result;
}

namespace {

// ---- Import ----

struct CsvRecord {
  int Line = 0;
  std::vector<std::string> Fields;
};

// Splits the text into records: fields separated by commas, records by LF or
// CRLF, a field in double quotes may hold commas, line ends and doubled
// quotes. Blank lines give no record.
bool SplitRecords(std::string_view text, std::vector<CsvRecord>& records, CsvRefusal& refusal) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
  int line = 1;
  CsvRecord record{1, {}};
  std::string field;
  bool quoted = false;     // inside quotes
  bool wasQuoted = false;  // the field began with a quote
  const auto endField = [&] {
    record.Fields.push_back(std::move(field));
    field.clear();
    wasQuoted = false;
  };
  const auto endRecord = [&] {
    // Spreadsheets end a sheet with rows of empty cells, ",,,,": no channel.
    const bool blank = std::all_of(record.Fields.begin(), record.Fields.end(),
                                   [](const std::string& f) { return Trimmed(f).empty(); });
    if (!blank) records.push_back(std::move(record));
    record = CsvRecord{line, {}};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      ++line;
      endField();
      endRecord();
    } else {
      field += c;
    }
  }
  if (quoted) {
    refusal = {record.Line, "a quoted field is not closed"};
    return false;
  }
  if (!field.empty() || wasQuoted || !record.Fields.empty()) {
    endField();
    endRecord();
  }
  return true;
}

// One row's fields by column name; a column the header lacks reads as "".
class Row {
 public:
  Row(const std::map<std::string, std::size_t, std::less<>>& columns, const CsvRecord& record)
      : columns_(columns), record_(record) {}
  std::string_view operator[](std::string_view name) const {
    const auto found = columns_.find(name);
    if (found == columns_.end()) return {};
    return Trimmed(record_.Fields[found->second]);
  }

 private:
  const std::map<std::string, std::size_t, std::less<>>& columns_;
  const CsvRecord& record_;
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The table position whose tone text the number is, written with one
// decimal: 67, 67.0 and 67.00 name the tone 67.0.
std::optional<std::int16_t> CtcssPositionOf(std::string_view text) {
  const std::optional<Decimal> value = ParseDecimal(text);
  if (!value) return std::nullopt;
  const std::string tone = DecimalText(*value, 1);
  for (std::int16_t position = 1; !data::CtcssFrequencyText(position).empty(); ++position) {
    if (data::CtcssFrequencyText(position) == tone) return position;
  }
  return std::nullopt;
}

std::optional<std::int16_t> DcsPositionOf(std::string_view text) {
  if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), IsDigit)) {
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
  const std::optional<Decimal> number = ParseDecimal(Trimmed(text.substr(0, text.size() - 1)));
  if (!number) return std::nullopt;
  return DecimalValue(*number);
}

// Reads one row into a channel; each fault adds a reason.
class RowReader {
 public:
  RowReader(const Row& row, std::vector<std::string>& reasons) : row_(row), reasons_(reasons) {}

  std::optional<int> Location() {
    const std::string_view text = row_["Location"];
    int value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || ptr != text.data() + text.size() || value < 1 ||
        value > data::ChannelCount) {
      Refuse("Location " + Quoted(text) + " is not a channel 1 to 16");
      return std::nullopt;
    }
    return value;
  }

  void Frequencies(data::ChannelEntry& channel) {
    const std::string_view rxText = row_["Frequency"];
    const std::optional<Decimal> rx = ParseDecimal(rxText);
    if (!rx) {
      Refuse("Frequency " + Quoted(rxText) + " is not a frequency in MHz");
      return;
    }
    const std::optional<double> rxValue = DecimalValue(*rx);
    if (!rxValue) {
      Refuse("Frequency " + Quoted(rxText) + " is not a frequency in MHz");
      return;
    }
    channel.RxFrequency = *rxValue;
    const std::string_view duplex = row_["Duplex"];
    if (duplex.empty()) {
      channel.TxFrequency = channel.RxFrequency;
      return;
    }
    if (duplex == "off") {
      channel.TxFrequency = 0.0;
      return;
    }
    if (duplex != "+" && duplex != "-" && duplex != "split") {
      Refuse("Duplex " + Quoted(duplex) + " is not \"\", \"+\", \"-\", \"split\" or \"off\"");
      return;
    }
    const std::string_view offsetText = row_["Offset"];
    const std::optional<Decimal> offset = ParseDecimal(offsetText);
    if (!offset) {
      Refuse("Offset " + Quoted(offsetText) + " is not a frequency in MHz");
      return;
    }
    std::optional<double> tx;
    if (duplex == "split") {
      tx = DecimalValue(*offset);
    } else if (duplex == "+") {
      tx = DecimalValue(Sum(*rx, *offset));
    } else if (const auto difference = Difference(*rx, *offset)) {
      tx = DecimalValue(*difference);
    } else {
      Refuse("Offset " + std::string(offsetText) + " is larger than the frequency");
      return;
    }
    // The offset alone makes a transmit frequency beyond a double.
    if (!tx || !DecimalValue(*offset)) {
      Refuse("Offset " + Quoted(offsetText) + " is not a frequency in MHz");
      return;
    }
    channel.TxFrequency = *tx;
  }

  void Tones(data::ChannelEntry& channel) {
    const std::string_view tone = row_["Tone"];
    std::string_view txClass, rxClass;
    std::string_view txColumn = "rToneFreq", rxColumn = "cToneFreq";
    std::string_view txCodeColumn = "DtcsCode", rxCodeColumn = "RxDtcsCode";
    if (tone == "Tone") {
      txClass = "Tone";
    } else if (tone == "TSQL") {
      txClass = rxClass = "Tone";
      txColumn = "cToneFreq";
    } else if (tone == "DTCS") {
      txClass = rxClass = "DTCS";
      rxCodeColumn = "DtcsCode";
    } else if (tone == "Cross") {
      const std::string_view mode = row_["CrossMode"];
      const std::size_t arrow = mode.find("->");
      if (arrow != std::string_view::npos) {
        txClass = mode.substr(0, arrow);
        rxClass = mode.substr(arrow + 2);
      }
      const auto known = [](std::string_view c) { return c.empty() || c == "Tone" || c == "DTCS"; };
      if (arrow == std::string_view::npos || !known(txClass) || !known(rxClass)) {
        Refuse("CrossMode " + Quoted(mode) + " is not a cross mode");
        return;
      }
    } else if (!tone.empty()) {
      Refuse("Tone " + Quoted(tone) + " is not \"\", \"Tone\", \"TSQL\", \"DTCS\" or \"Cross\"");
      return;
    }
    // Files that leave the polarity out mean both codes non-inverted.
    const std::string_view polarity =
        row_["DtcsPolarity"].empty() ? std::string_view("NN") : row_["DtcsPolarity"];
    const bool dcs = txClass == "DTCS" || rxClass == "DTCS";
    if (dcs &&
        (polarity.size() != 2 || polarity.find_first_not_of("NR") != std::string_view::npos)) {
      Refuse("DtcsPolarity " + Quoted(polarity) + " is not two letters N or R");
      return;
    }
    ReadTone(txClass, txColumn, txCodeColumn, dcs ? polarity[0] : 'N', channel.TxToneKind,
             channel.TxToneIndex);
    ReadTone(rxClass, rxColumn, rxCodeColumn, dcs ? polarity[1] : 'N', channel.RxToneKind,
             channel.RxToneIndex);
  }

  void Mode() {
    const std::string_view mode = row_["Mode"];
    if (!mode.empty() && mode != "FM") {
      Refuse("Mode " + Quoted(mode) + ": the radio has only FM");
    }
  }

  // High or Low, or watts ("5.0W", as other radios have them): High from
  // `highFrom` watts up.
  void Power(data::ChannelEntry& channel, double highFrom) {
    const std::string_view power = row_["Power"];
    if (power == "High") {
      channel.HighPower = 1;
    } else if (const std::optional<double> watts = WattsOf(power)) {
      channel.HighPower = *watts >= highFrom ? 1 : 0;
    } else if (!power.empty() && power != "Low") {
      Refuse("Power " + Quoted(power) + " is not High, Low or watts (\"5.0W\")");
    }
  }

 private:
  void ReadTone(std::string_view toneClass, std::string_view ctcssColumn,
                std::string_view codeColumn, char polarity, std::int16_t& kind,
                std::int16_t& index) {
    if (toneClass == "Tone") {
      const std::string_view text = row_[ctcssColumn];
      if (const auto position = CtcssPositionOf(text)) {
        kind = data::Ctcss;
        index = *position;
      } else {
        Refuse(std::string(ctcssColumn) + " " + Quoted(text) + " is not a tone of the CTCSS table");
      }
    } else if (toneClass == "DTCS") {
      const std::string_view text = row_[codeColumn];
      if (const auto position = DcsPositionOf(text)) {
        kind = polarity == 'R' ? data::DcsInvert : data::DcsNonInvert;
        index = *position;
      } else {
        Refuse(std::string(codeColumn) + " " + Quoted(text) + " is not a code of the DCS table");
      }
    }
  }

  // TSQL and DTCS read one column for both directions: its fault is told once.
  void Refuse(std::string reason) {
    if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end()) {
      reasons_.push_back(std::move(reason));
    }
  }

  const Row& row_;
  std::vector<std::string>& reasons_;
};

struct ReadChannel {
  int Line;
  int Location;
  data::ChannelEntry Entry;
};

std::string BandName(std::int16_t band) { return band == data::Uhf ? "UHF" : "VHF"; }

bool InBand(double frequency, std::int16_t band) {
  const data::BandLimits limits = data::LimitsOfBand(band);
  return frequency >= limits.Lowest && frequency <= limits.Highest;
}

// The band of the rows: the one given, or the one the first frequency lies
// in; every frequency must lie in it (a transmit frequency may be off).
void CheckBand(const std::vector<ReadChannel>& channels, std::optional<std::int16_t>& band,
               std::vector<CsvRefusal>& refusals) {
  int bandLine = 0;
  for (const ReadChannel& channel : channels) {
    for (const auto& [frequency, direction] :
         {std::pair{channel.Entry.RxFrequency, "Frequency"},
          std::pair{channel.Entry.TxFrequency, "transmit frequency"}}) {
      // A transmit frequency that is off, or the receive one again, is not
      // looked at twice.
      const bool transmit = direction != std::string_view("Frequency");
      if (transmit && (frequency == 0.0 || frequency == channel.Entry.RxFrequency)) continue;
      const std::string text = FrequencyText(frequency);
      if (!band) {
        if (InBand(frequency, data::Uhf) || InBand(frequency, data::Vhf)) {
          band = InBand(frequency, data::Uhf) ? data::Uhf : data::Vhf;
          bandLine = channel.Line;
        } else {
          refusals.push_back({channel.Line, std::string(direction) + " " + text +
                                                " is in neither band, UHF [402-512] nor VHF "
                                                "[138-175]"});
          continue;
        }
      }
      if (!InBand(frequency, *band)) {
        std::string reason = std::string(direction) + " " + text + " is outside the " +
                             BandName(*band) + " band " + data::LimitsOfBand(*band).RangeText;
        if (bandLine != 0) reason += " of line " + std::to_string(bandLine);
        refusals.push_back({channel.Line, reason});
      }
    }
  }
}

}  // namespace

ChannelCsvImport ReadChannelCsv(std::string_view text, const ChannelCsvSettings& settings) {
  ChannelCsvImport result;
  std::vector<CsvRecord> records;
  CsvRefusal splitRefusal;
  if (!SplitRecords(text, records, splitRefusal)) {
    result.Refusals.push_back(splitRefusal);
    return result;
  }
  if (records.empty()) {
    result.Refusals.push_back({1, "no header line"});
    return result;
  }
  const CsvRecord& header = records.front();
  std::map<std::string, std::size_t, std::less<>> columns;
  for (std::size_t i = 0; i < header.Fields.size(); ++i) {
    const std::string name(Trimmed(header.Fields[i]));
    if (!columns.emplace(name, i).second) {
      result.Refusals.push_back({header.Line, "the column " + name + " is there twice"});
    }
  }
  for (const char* required : {"Location", "Frequency"}) {
    if (!columns.contains(required)) {
      result.Refusals.push_back({header.Line, std::string("no ") + required + " column"});
    }
  }
  if (!result.Refusals.empty()) return result;

  std::vector<ReadChannel> channels;
  std::map<int, int> lineOfLocation;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    if (r == data::ChannelCount + 1) {
      result.Refusals.push_back({record.Line, "more than 16 channels"});
    }
    if (record.Fields.size() != header.Fields.size()) {
      const std::size_t count = record.Fields.size();
      result.Refusals.push_back(
          {record.Line, std::to_string(count) + (count == 1 ? " field" : " fields") +
                            " where the header has " + std::to_string(header.Fields.size())});
      continue;
    }
    const Row row(columns, record);
    std::vector<std::string> reasons;
    RowReader reader(row, reasons);
    ReadChannel channel{record.Line, 0, {}};
    if (const auto location = reader.Location()) {
      channel.Location = *location;
      const auto [first, isNew] = lineOfLocation.emplace(*location, record.Line);
      if (!isNew) {
        reasons.push_back("Location " + std::to_string(*location) + " is already on line " +
                          std::to_string(first->second));
      }
    }
    reader.Frequencies(channel.Entry);
    reader.Tones(channel.Entry);
    reader.Mode();
    reader.Power(channel.Entry, settings.HighPowerFrom);
    for (std::string& reason : reasons) result.Refusals.push_back({record.Line, std::move(reason)});
    if (reasons.empty()) channels.push_back(channel);
  }

  std::optional<std::int16_t> band = settings.Band;
  CheckBand(channels, band, result.Refusals);
  if (!result.Refusals.empty()) {
    std::stable_sort(result.Refusals.begin(), result.Refusals.end(),
                     [](const CsvRefusal& a, const CsvRefusal& b) { return a.Line < b.Line; });
    return result;
  }
  data::ProgrammingData data;
  data.Model = settings.Model;
  data.Band = band.value_or(data::Uhf);
  data.Common.TimeOutTime = settings.TimeOutTime;
  for (const ReadChannel& channel : channels) {
    data.Channel(channel.Location) = channel.Entry;
    result.LineOfChannel[static_cast<std::size_t>(channel.Location - 1)] = channel.Line;
  }
  result.Data = data;
  return result;
}

}  // namespace rk570::files
