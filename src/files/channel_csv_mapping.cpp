/*
 * Translates between one channel's values and the text fields of one CSV row. For writing,
 * RowOfChannel turns tone kinds and indexes into CsvTone values and derives the tone and duplex
 * columns from them. For reading, ChannelRowReader takes the fields by column and fills in a
 * ChannelEntry. CsvTone is the common form in the middle: a tone class, a one-based table position
 * and a polarity. Faults go as sentences into a list the caller supplies, and an empty optional
 * means that no value could be had. Frequencies are added and subtracted as decimal digits and
 * become doubles at the end.
 */
#include "files/channel_csv_mapping.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "data/text_rules.h"

namespace rk570::files {

namespace {

using data::Decimal;
using data::DecimalText;
using data::DecimalValue;
using data::FixedText;
using data::ParseDecimal;
using data::ToneClass;

// Six decimals of a megahertz are steps of 1 Hz.
constexpr int FrequencyDecimals = 6;
// The format's values of a tone column that is not used.
constexpr const char* NeutralCtcss = "88.5";
constexpr const char* NeutralDcs = "023";
// These positions must name the same tones as the two texts above: writing fills unused columns
// with the texts, while OfPair recognises an unused column by its position.
constexpr std::int16_t NeutralCtcssPosition = 8;  // 88.5 in the CTCSS table
constexpr std::int16_t NeutralDcsPosition = 1;    // 023 in the DCS table

// The words of a tone class on either side of a CrossMode's "->".
struct ClassWord {
  ToneClass Class;
  std::string_view Word;
};
// The empty word for no tone makes a one-sided cross mode work: "->DTCS" has nothing before the
// arrow and so means no transmit tone and a receive code.
constexpr ClassWord ClassWords[] = {
    {ToneClass::None, ""}, {ToneClass::Ctcss, "Tone"}, {ToneClass::Dcs, "DTCS"}};

std::string_view WordOfClass(ToneClass toneClass) {
  for (const ClassWord& entry : ClassWords) {
    if (entry.Class == toneClass) return entry.Word;
  }
  return "";
}

// An empty word is a match for None and not a failure; an empty optional means the word is in no
// entry.
std::optional<ToneClass> ClassOfWord(std::string_view word) {
  for (const ClassWord& entry : ClassWords) {
    if (data::SameIgnoringCase(word, entry.Word)) return entry.Class;
  }
  return std::nullopt;
}

// A tone's text in its column: "67.0" or "754".
std::string ToneText(const CsvTone& tone) {
  // Whatever is not CTCSS is looked up as a DCS code, so callers must have ruled out a tone of
  // class None first.
  return tone.Class == ToneClass::Ctcss ? data::CtcssFrequencyText(tone.Position)
                                        : data::DcsCodeText(tone.Position);
}

char PolarityLetter(const CsvTone& tone) { return tone.Inverted ? 'R' : 'N'; }

// ---- Export ----

struct ToneColumns {
  // The defaults are the columns of a channel without tones. ToneColumnsOf overwrites those that a
  // tone uses and leaves the rest neutral.
  std::string Tone;
  std::string RTone = NeutralCtcss;
  std::string CTone = NeutralCtcss;
  std::string Code = NeutralDcs;
  std::string Polarity = "NN";
  std::string RxCode = NeutralDcs;
  std::string CrossMode = "Tone->Tone";
};

// The simple modes are tried first and Cross takes what remains. No transmit tone with receive
// code 754 gives Tone "Cross", CrossMode "->DTCS" and 754 in both code columns; a CTCSS receive
// tone alone gives "->Tone" and fills just the receive tone column.
ToneColumns ToneColumnsOf(const CsvTone& tx, const CsvTone& rx) {
  ToneColumns columns;
  columns.Polarity = {PolarityLetter(tx), PolarityLetter(rx)};
  if (tx.Class == ToneClass::None && rx.Class == ToneClass::None) return columns;
  if (tx.Class == ToneClass::Ctcss && rx.Class == ToneClass::None) {
    columns.Tone = "Tone";
    columns.RTone = ToneText(tx);
  } else if (tx.Class == ToneClass::Ctcss && tx == rx) {
    // Programs read a squelch tone from either column: both hold it.
    columns.Tone = "TSQL";
    columns.RTone = columns.CTone = ToneText(rx);
  } else if (tx.Class == ToneClass::Dcs && tx == rx) {
    columns.Tone = "DTCS";
    columns.Code = columns.RxCode = ToneText(tx);
  } else {
    columns.Tone = "Cross";
    columns.CrossMode =
        std::string(WordOfClass(tx.Class)) + "->" + std::string(WordOfClass(rx.Class));
    if (tx.Class == ToneClass::Ctcss) columns.RTone = ToneText(tx);
    if (tx.Class == ToneClass::Dcs) columns.Code = ToneText(tx);
    if (rx.Class == ToneClass::Ctcss) columns.CTone = ToneText(rx);
    if (rx.Class == ToneClass::Dcs) columns.RxCode = ToneText(rx);
    // A receive code alone may be read from DtcsCode as well.
    if (rx.Class == ToneClass::Dcs && tx.Class != ToneClass::Dcs) columns.Code = columns.RxCode;
  }
  return columns;
}

struct DuplexColumns {
  std::string Duplex;
  std::string Offset = FixedText(0.0, FrequencyDecimals);
};

// Offsets are the difference of the two frequency texts, worked out on their
// digits: added back on import they give exactly the transmit text again,
// which double arithmetic would not promise.
std::optional<DuplexColumns> DuplexColumnsOf(double rx, double tx) {
  // Checked before the comparisons below, so that two equal infinite frequencies do not pass as a
  // channel without an offset.
  if (!std::isfinite(rx)) return std::nullopt;
  if (tx == rx) return DuplexColumns{};
  if (tx == 0.0) return DuplexColumns{"off"};
  // Written as a negated condition so that NaN, for which every comparison is false, is refused
  // along with negative and infinite values.
  if (!(tx > 0.0 && std::isfinite(tx))) return std::nullopt;
  // ParseDecimal's result is used unchecked, which relies on the tests above and on ChannelCsvText
  // passing programmed channels, whose receive frequency is above 0.
  const Decimal rxText = *ParseDecimal(CsvFrequencyText(rx));
  const Decimal txText = *ParseDecimal(CsvFrequencyText(tx));
  // The lower text is taken from the higher one, so the difference exists and the sign goes into
  // Duplex. Receive 145.0 with transmit 145.6 gives "+" and 0.600000; the other way round gives
  // "-" and the same offset.
  const bool up = tx > rx;
  const Decimal offset =
      *(up ? data::DecimalDifference(txText, rxText) : data::DecimalDifference(rxText, txText));
  return DuplexColumns{up ? "+" : "-", DecimalText(offset, FrequencyDecimals)};
}

std::string StepText(double kHz) { return FixedText(kHz, 2); }

// One direction's tone, or a reason why it has none that can be written.
std::optional<CsvTone> DirectionTone(std::int16_t kind, std::int16_t index, const char* direction,
                                     std::vector<std::string>& reasons) {
  // A direction without a tone still yields a value, of class None; the reason is added for a kind
  // and index that fit no table.
  std::optional<CsvTone> tone = CsvToneOf(kind, index);
  if (!tone) {
    reasons.push_back(std::string(direction) + " tone kind " + std::to_string(kind) +
                      " with index " + std::to_string(index) +
                      " is no tone of the CTCSS or DCS table");
  }
  return tone;
}

// ---- Import ----

// A field quoted in a refusal; a long one by its start and its length.
std::string Quoted(std::string_view text) {
  // A field of 41 characters is shown as its first 40, three dots and "(41 characters)", which
  // keeps one huge field from filling the message.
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
  // Compares texts and not doubles, so no rounding decides a match: "67" becomes "67.0" and equals
  // the table's text.
  const std::string tone = DecimalText(*value, 1);
  for (std::int16_t position = 1; position <= data::CtcssToneCount; ++position) {
    if (data::CtcssFrequencyText(position) == tone) return position;
  }
  return std::nullopt;
}

std::optional<std::int16_t> DcsPositionOf(std::string_view text) {
  // At most three digits, so stoi cannot fail or overflow. Leading zeros do not matter: "23" and
  // "023" both give 23.
  if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), data::IsDigit)) {
    return std::nullopt;
  }
  const int code = std::stoi(std::string(text));
  for (std::size_t i = 0; i < data::DcsCodeTable.size(); ++i) {
    // Tone positions count from 1, so the first code of the table, at index 0, is position 1.
    if (data::DcsCodeTable[i] == code) return static_cast<std::int16_t>(i + 1);
  }
  return std::nullopt;
}

std::optional<double> WattsOf(std::string_view text) {
  // The unit is required: "5.0W" and "5 W" are read as watts, while a bare "5" is not and ends up
  // refused by Power.
  if (text.empty() || (text.back() != 'W' && text.back() != 'w')) return std::nullopt;
  const std::optional<Decimal> number = ParseDecimal(TrimmedField(text.substr(0, text.size() - 1)));
  if (!number) return std::nullopt;
  return DecimalValue(*number);
}

std::optional<CsvTone> CtcssTone(std::optional<std::int16_t> position) {
  // An empty position means the column reader has already given its reason, so it is passed on
  // without another.
  if (!position) return std::nullopt;
  return CsvTone{ToneClass::Ctcss, *position, false};
}

std::optional<CsvTone> DcsTone(std::optional<std::int16_t> position, char polarity) {
  if (!position) return std::nullopt;
  // Expects the capital letter; Tones has turned a small r into R before calling.
  return CsvTone{ToneClass::Dcs, *position, polarity == 'R'};
}

}  // namespace

std::optional<CsvTone> CsvToneOf(std::int16_t kind, std::int16_t index) {
  switch (data::ClassOfTone(kind, index)) {
    case ToneClass::None:
      return CsvTone{};
    case ToneClass::Ctcss:
      return CsvTone{ToneClass::Ctcss, index, false};
    case ToneClass::Dcs:
      return CsvTone{ToneClass::Dcs, index, kind == data::DcsInvert};
    case ToneClass::Unknown:
      break;
  }
  return std::nullopt;
}

// The counterpart of CsvToneOf: the polarity of a DCS code goes back into the kind, and the table
// position is stored as the index.
void StoreTone(const CsvTone& tone, std::int16_t& kind, std::int16_t& index) {
  switch (tone.Class) {
    case ToneClass::Ctcss:
      kind = data::Ctcss;
      break;
    case ToneClass::Dcs:
      kind = tone.Inverted ? data::DcsInvert : data::DcsNonInvert;
      break;
    default:
      kind = data::NoTone;
      break;
  }
  index = tone.Position;
}

// Used for the frequency column and for working out the offset alike, so that the offset fits the
// very digits that are written.
std::string CsvFrequencyText(double frequency) {
  return data::ExactFixedText(frequency, FrequencyDecimals);
}

std::optional<ChannelCsvRow> RowOfChannel(int number, const data::ChannelEntry& channel,
                                          double stepKHz, std::vector<std::string>& reasons) {
  // Both tones and the duplex are worked out before the test for failure, so the caller gets the
  // reasons for all three together.
  const std::optional<CsvTone> rx =
      DirectionTone(channel.RxToneKind, channel.RxToneIndex, "RX", reasons);
  const std::optional<CsvTone> tx =
      DirectionTone(channel.TxToneKind, channel.TxToneIndex, "TX", reasons);
  const std::optional<DuplexColumns> duplex =
      DuplexColumnsOf(channel.RxFrequency, channel.TxFrequency);
  if (!duplex) reasons.push_back("the frequencies cannot be written");
  if (!rx || !tx || !duplex) return std::nullopt;
  ToneColumns toneColumns = ToneColumnsOf(*tx, *rx);
  // The order must match ChannelCsvColumns, from which ChannelCsvText writes the header; a field
  // moved here alone would put values under the wrong names.
  return ChannelCsvRow{std::to_string(number),
                       "",
                       CsvFrequencyText(channel.RxFrequency),
                       duplex->Duplex,
                       duplex->Offset,
                       std::move(toneColumns.Tone),
                       std::move(toneColumns.RTone),
                       std::move(toneColumns.CTone),
                       std::move(toneColumns.Code),
                       std::move(toneColumns.Polarity),
                       std::move(toneColumns.RxCode),
                       std::move(toneColumns.CrossMode),
                       "FM",
                       StepText(stepKHz),
                       "",
                       channel.HighPower != 0 ? "High" : "Low",
                       ""};
}

std::optional<Column> ColumnNamed(std::string_view name) {
  for (std::size_t c = 0; c < ReadColumnCount; ++c) {
    // A Column's value is its index in ReadColumnNames, so the enumeration and that list must keep
    // the same order.
    if (data::SameIgnoringCase(name, ReadColumnNames[c])) return static_cast<Column>(c);
  }
  return std::nullopt;
}

std::optional<int> LocationNumber(std::string_view text) {
  int value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "5x" stops early and fails, as do an empty field and a
  // number too large for an int. A minus sign is accepted here, and Location then refuses the
  // value by its range.
  if (text.empty() || error != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> ChannelRowReader::Location() {
  const std::string_view text = row_[LocationColumn];
  const std::optional<int> value = LocationNumber(text);
  const int channel = value.value_or(0) + rules_.LocationShift;
  // The test of the optional is needed beside the range: with a shift of 1, unreadable text would
  // count as 0 and look like channel 1.
  if (!value || channel < 1 || channel > data::ChannelCount) {
    Refuse("Location " + Quoted(text) + " is not a channel " +
           (rules_.LocationShift == 0 ? "1 to 16" : "0 to 15 (the file counts from 0)"));
    return std::nullopt;
  }
  // Returns the number as written, without the shift, which ReadChannelCsv adds itself.
  return value;
}

void ChannelRowReader::Frequencies(data::ChannelEntry& channel) {
  const std::string_view rxText = row_[FrequencyColumn];
  // The decimal form is kept next to the double because the sum or difference with the offset is
  // worked out on it: 145.0 and "+" 0.6 give exactly the double that the text 145.6 would.
  const std::optional<Decimal> rx = Number(rxText);
  const std::optional<double> rxValue = rx ? DecimalValue(*rx) : std::nullopt;
  if (!rxValue) {
    Refuse("Frequency " + Quoted(rxText) + " is not a frequency in MHz");
    return;
  }
  channel.RxFrequency = *rxValue;
  const std::string_view duplex = row_[DuplexColumn];
  // With an empty Duplex or "off" the Offset column is not looked at, so whatever it holds cannot
  // cause a refusal.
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
    // For "split" the Offset column holds the transmit frequency itself and not a distance from
    // the receive one.
    tx = DecimalValue(*offset);
  } else if (duplex == "+") {
    tx = DecimalValue(data::DecimalSum(*rx, *offset));
  } else if (const auto difference = data::DecimalDifference(*rx, *offset)) {
    tx = DecimalValue(*difference);
  } else {
    Refuse("Offset " + std::string(offsetText) + " is larger than the frequency");
    return;
  }
  // Both numbers can be readable by themselves and still give a result that does not fit a double.
  if (!tx) {
    Refuse("Offset " + Quoted(offsetText) + " is not a frequency in MHz");
    return;
  }
  channel.TxFrequency = *tx;
}

void ChannelRowReader::Tones(data::ChannelEntry& channel) {
  const std::string_view tone = row_[ToneColumn];
  // First the words settle which class each direction has, then the columns that belong to those
  // classes are read. A fault in a column the row does not use therefore goes unnoticed.
  ToneClass tx = ToneClass::None;
  ToneClass rx = ToneClass::None;
  if (data::SameIgnoringCase(tone, "Tone")) {
    tx = ToneClass::Ctcss;
  } else if (data::SameIgnoringCase(tone, "TSQL")) {
    tx = rx = ToneClass::Ctcss;
  } else if (data::SameIgnoringCase(tone, "DTCS")) {
    tx = rx = ToneClass::Dcs;
  } else if (data::SameIgnoringCase(tone, "Cross")) {
    const std::string_view mode = row_[CrossModeColumn];
    // The text is split at the first arrow: "DTCS->Tone" transmits a code and listens for a tone.
    // Without an arrow both halves count as unknown.
    const std::size_t arrow = mode.find("->");
    const auto txClass = arrow == std::string_view::npos
                             ? std::nullopt
                             : ClassOfWord(TrimmedField(mode.substr(0, arrow)));
    const auto rxClass = arrow == std::string_view::npos
                             ? std::nullopt
                             : ClassOfWord(TrimmedField(mode.substr(arrow + 2)));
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
  // Raises just n and r; other characters stay as they are for the test below to refuse.
  for (char& c : polarity) c = c == 'n' ? 'N' : c == 'r' ? 'R' : c;
  const bool dcs = tx == ToneClass::Dcs || rx == ToneClass::Dcs;
  // Must come before the tones are built: it ensures that polarity[0] and polarity[1] exist and
  // are N or R. Rows without a DCS code skip it, as they do not use the letters.
  if (dcs && (polarity.size() != 2 || polarity.find_first_not_of("NR") != std::string::npos)) {
    Refuse("DtcsPolarity " + Quoted(row_[PolarityColumn]) + " is not two letters N or R");
    return;
  }
  const bool sameTone =
      data::SameIgnoringCase(tone, "TSQL") || data::SameIgnoringCase(tone, "DTCS");
  std::optional<CsvTone> txTone;
  std::optional<CsvTone> rxTone;
  if (sameTone && tx == ToneClass::Ctcss) {
    // A squelch tone that programs read from either of two columns.
    txTone = rxTone = CtcssTone(CtcssOfPair());
  } else if (sameTone) {
    // One code serves both directions, but each has its own letter, transmit first: "NR" transmits
    // it normally and expects it inverted.
    const std::optional<std::int16_t> code = DcsOfPair(CodeColumn);
    txTone = DcsTone(code, polarity[0]);
    rxTone = DcsTone(code, polarity[1]);
  } else {
    if (tx == ToneClass::Ctcss) txTone = CtcssTone(CtcssOf(RToneColumn, false));
    if (tx == ToneClass::Dcs) txTone = DcsTone(DcsOf(CodeColumn, false), polarity[0]);
    if (rx == ToneClass::Ctcss) rxTone = CtcssTone(CtcssOf(CToneColumn, false));
    if (rx == ToneClass::Dcs) {
      // With no transmit code, DtcsCode is free to hold the receive code.
      rxTone = DcsTone(tx == ToneClass::Dcs ? DcsOf(RxCodeColumn, false) : DcsOfPair(RxCodeColumn),
                       polarity[1]);
    }
  }
  // A direction without a tone, or with a refused one, leaves the entry's fields as they were;
  // after a refusal ReadChannelCsv drops the row.
  if (txTone) StoreTone(*txTone, channel.TxToneKind, channel.TxToneIndex);
  if (rxTone) StoreTone(*rxTone, channel.RxToneKind, channel.RxToneIndex);
}

// True means the row says NFM, which the caller turns into a note. An empty Mode passes as FM, and
// other modes are refused with false returned.
bool ChannelRowReader::Mode() {
  const std::string_view mode = row_[ModeColumn];
  if (data::SameIgnoringCase(mode, "NFM")) return true;
  if (!mode.empty() && !data::SameIgnoringCase(mode, "FM")) {
    Refuse("Mode " + Quoted(mode) + ": the radio has only FM");
  }
  return false;
}

void ChannelRowReader::Power(data::ChannelEntry& channel) {
  const std::string_view power = row_[PowerColumn];
  // The decimal comma is replaced before the watts are read, so "2,5W" in a semicolon file counts
  // as 2.5.
  const std::string watts = DecimalPoint(power);
  if (data::SameIgnoringCase(power, "High")) {
    channel.HighPower = 1;
  } else if (const std::optional<double> value = WattsOf(watts)) {
    // The limit itself is High: with the default of 2.0, "2W" gives High and "1.9W" gives Low.
    channel.HighPower = *value >= rules_.HighPowerFrom ? 1 : 0;
  } else if (!power.empty() && !data::SameIgnoringCase(power, "Low")) {
    Refuse("Power " + Quoted(power) + " is not High, Low or watts (\"5.0W\")");
  }
}

std::string ChannelRowReader::DecimalPoint(std::string_view text) const {
  std::string number(text);
  if (rules_.DecimalComma) std::replace(number.begin(), number.end(), ',', '.');
  return number;
}
std::optional<Decimal> ChannelRowReader::Number(std::string_view text) const {
  // The copy with its commas replaced is made just for files that may write a decimal comma.
  return rules_.DecimalComma ? ParseDecimal(DecimalPoint(text)) : ParseDecimal(text);
}

std::optional<std::int16_t> ChannelRowReader::CtcssOf(Column column, bool mayBeEmpty) {
  const std::string_view text = row_[column];
  // An empty result thus has two meanings, an allowed empty field or a refused one; OfPair tells
  // them apart by whether a reason was added.
  if (mayBeEmpty && text.empty()) return std::nullopt;
  const std::optional<std::int16_t> position =
      rules_.DecimalComma ? CtcssPositionOf(DecimalPoint(text)) : CtcssPositionOf(text);
  if (!position) {
    Refuse(std::string(ReadColumnNames[column]) + " " + Quoted(text) +
           " is not a tone of the CTCSS table");
  }
  return position;
}
std::optional<std::int16_t> ChannelRowReader::DcsOf(Column column, bool mayBeEmpty) {
  const std::string_view text = row_[column];
  if (mayBeEmpty && text.empty()) return std::nullopt;
  const std::optional<std::int16_t> position = DcsPositionOf(text);
  if (!position) {
    Refuse(std::string(ReadColumnNames[column]) + " " + Quoted(text) +
           " is not a code of the DCS table");
  }
  return position;
}

// The two columns agree, or one holds the format's neutral value (table
// position 1 for 023, 8 for 88.5) and the other the tone; an empty column
// says nothing; when both are empty, `whenEmpty` is refused as empty.
std::optional<std::int16_t> ChannelRowReader::OfPair(Column first, Column second, Column whenEmpty,
                                                     ToneReader read, std::int16_t neutral) {
  // Reading the named column with empty not allowed produces the usual refusal, under the column
  // name that fits the row's tone mode.
  if (row_[first].empty() && row_[second].empty()) return (this->*read)(whenEmpty, false);
  // Both columns are read before the check, so faults in either are reported, and a bad field is
  // not quietly replaced by the good one beside it.
  const std::size_t before = reasons_.size();
  const std::optional<std::int16_t> a = (this->*read)(first, true);
  const std::optional<std::int16_t> b = (this->*read)(second, true);
  if (reasons_.size() != before) return std::nullopt;
  // Equal values are settled before the neutral test, so 88.5 in both columns is a real 88.5 tone.
  // With 88.5 and 100.0 the next lines choose 100.0; 67.0 and 100.0 disagree.
  if (!a || !b || *a == *b) return a ? a : b;
  if (*a == neutral) return b;
  if (*b == neutral) return a;
  Refuse(std::string(ReadColumnNames[first]) + " " + Quoted(row_[first]) + " and " +
         std::string(ReadColumnNames[second]) + " " + Quoted(row_[second]) + " disagree");
  return std::nullopt;
}
std::optional<std::int16_t> ChannelRowReader::CtcssOfPair() {
  return OfPair(RToneColumn, CToneColumn, CToneColumn, &ChannelRowReader::CtcssOf,
                NeutralCtcssPosition);
}
std::optional<std::int16_t> ChannelRowReader::DcsOfPair(Column whenEmpty) {
  // The caller picks the column to blame when both are empty: DtcsCode for the DTCS mode,
  // RxDtcsCode for a receive code in a cross mode.
  return OfPair(CodeColumn, RxCodeColumn, whenEmpty, &ChannelRowReader::DcsOf, NeutralDcsPosition);
}

// A pair read for both directions: its fault is told once.
void ChannelRowReader::Refuse(std::string reason) {
  if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end()) {
    reasons_.push_back(std::move(reason));
  }
}

}  // namespace rk570::files
