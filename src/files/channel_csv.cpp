/*
 * Turns programming data into channel CSV text and reads such text back, collecting faults as
 * messages instead of stopping at the first. Writing asks RowOfChannel for the fields of each
 * programmed channel. Reading finds the columns from the header, settles whether locations count
 * from 0, and then passes each row through a ChannelRowReader and the band check. Both directions
 * hold back their result when something was refused, so a caller gets a complete text or data set,
 * or none.
 */
#include "files/channel_csv.h"

#include <map>
#include <string>
#include <utility>

#include "data/programming_data.h"
#include "files/channel_csv_mapping.h"
#include "files/csv_records.h"

namespace rk570::files {

namespace {

std::string NumberOfChannel(int number) { return "channel " + std::to_string(number) + ": "; }

// The first refusals in line order, and how many more there are: a file
// of faults costs no more than the first few to tell.
class Refusals {
 public:
  // The first 20 refusals keep their text; a 21st and later ones just raise the count.
  void Add(int line, std::string reason) {
    if (told_.size() < MostRefusalsTold) {
      told_.push_back({line, std::move(reason)});
    } else {
      ++more_;
    }
  }
  bool Any() const { return !told_.empty(); }
  // Empties the collector, so Any() no longer tells whether something was refused; ReadChannelCsv
  // returns right after calling this.
  void MoveInto(ChannelCsvImport& result) {
    result.Refusals = std::move(told_);
    result.MoreRefusals = more_;
  }

 private:
  std::vector<CsvRefusal> told_;
  int more_ = 0;
};

// "UHF [402-512] nor VHF [138-175]"
std::string EitherBandText() {
  const data::BandLimits uhf = data::LimitsOfBand(data::Uhf);
  const data::BandLimits vhf = data::LimitsOfBand(data::Vhf);
  return std::string(uhf.Name) + " " + uhf.RangeText + " nor " + vhf.Name + " " + vhf.RangeText;
}

// 0.0 counts as outside, so a row whose receive frequency is 0 is refused whichever band applies.
bool InBand(double frequency, std::int16_t band) {
  return frequency != 0.0 && !data::FrequencyOutOfBand(frequency, band);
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
      const std::string text = CsvFrequencyText(frequency);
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
        // bandLine_ stays 0 when the caller gave the band, as no line of the file decided it then.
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
  // Counts the ignored columns too, since every row must have as many fields as the header.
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
    // Taken at the first field of a record, so that a header with a line break inside quotes is
    // reported by the line it begins on.
    if (header.FieldCount == 0) line = fields.RecordLine();
    const std::string_view name = TrimmedField(field);
    if (!name.empty()) blank = false;
    if (const std::optional<Column> column = ColumnNamed(name)) {
      if (header.Positions[*column]) {
        refusals.Add(line, "the column " + std::string(name) + " is there twice");
      } else {
        // The zero-based place of the field: FieldCount is raised after this, so the first column
        // gets 0.
        header.Positions[*column] = header.FieldCount;
      }
    }
    ++header.FieldCount;
    if (fields.EndsRecord()) {
      if (!blank) break;
      // A blank record is dropped with its field count, and the next record is tried as the
      // header.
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
  // A second pass over the text with its own field reader, which leaves the caller's reader
  // standing at the first row. The answer is needed before that row is read, because a 0 further
  // down shifts the rows above it as well.
  CsvFields fields(text, separator);
  CsvRecord record;
  ColumnPositions locationOnly{};
  locationOnly[LocationColumn] = header.Positions[LocationColumn];
  NextRecord(fields, ColumnPositions{}, record);  // the header
  while (NextRecord(fields, locationOnly, record)) {
    if (LocationNumber(record[LocationColumn]) == 0) return true;
  }
  return false;
}

struct ReadChannel {
  int Line;
  int Location;
  data::ChannelEntry Entry;
};

}  // namespace

ChannelCsvExport ChannelCsvText(const data::ProgrammingData& data, const ChannelSteps& steps) {
  ChannelCsvExport result;
  CsvWriter csv;
  for (const std::string_view name : ChannelCsvColumns) csv.Field(name);
  csv.EndRecord();
  for (int number = 1; number <= data::ChannelCount; ++number) {
    const data::ChannelEntry& channel = data.Channel(number);
    if (!data::IsChannelProgrammed(data, number)) {
      // An unprogrammed channel that still differs from a default entry loses those values in the
      // file, which the note tells.
      if (channel != data::ChannelEntry{}) {
        result.Notes.push_back(NumberOfChannel(number) +
                               "no receive frequency, so its other values are left out");
      }
      continue;
    }
    std::vector<std::string> reasons;
    const std::optional<ChannelCsvRow> row =
        RowOfChannel(number, channel, steps[static_cast<std::size_t>(number - 1)], reasons);
    for (const std::string& reason : reasons) {
      result.Refusals.push_back(NumberOfChannel(number) + reason);
    }
    if (!row) continue;
    for (const std::string& field : *row) csv.Field(field);
    csv.EndRecord();
  }
  // The loop goes on after a refused channel so that the caller sees the faults of all 16 at once;
  // the text is given out only when there were none.
  if (result.Refusals.empty()) result.Text = csv.TakeText();
  return result;
}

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
  // With semicolons between the fields a comma is free to be the decimal sign; with a comma as
  // separator it is not.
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
    // Reading stops here, because a quoted field without its end may have taken later rows into
    // itself.
    if (fields.Unclosed()) {
      refusals.Add(record.Line, "a quoted field is not closed");
      break;
    }
    // Compared for equality so that the 17th row reports this once and later rows stay silent.
    if (++rows == data::ChannelCount + 1) refusals.Add(record.Line, "more than 16 channels");
    // With a field missing or added, the header's positions could point at the wrong values, so
    // the row is not interpreted.
    if (record.FieldCount != header->FieldCount) {
      const std::size_t count = record.FieldCount;
      refusals.Add(record.Line, std::to_string(count) + (count == 1 ? " field" : " fields") +
                                    " where the header has " + std::to_string(header->FieldCount));
      continue;
    }
    std::vector<std::string> reasons;
    ChannelRowReader reader(record, rules, reasons);
    // Location 0 stands until one is read. It cannot reach the array index below: a row without a
    // valid location has a reason against it and is skipped.
    ReadChannel channel{record.Line, 0, {}};
    if (const auto location = reader.Location()) {
      channel.Location = *location + rules.LocationShift;
      // Keyed by the number as written in the file, so the message about a repeat shows what the
      // user sees there.
      const auto [first, isNew] = lineOfLocation.emplace(*location, record.Line);
      if (!isNew) {
        reasons.push_back("Location " + std::to_string(*location) + " is already on line " +
                          std::to_string(first->second));
      }
    }
    // The readers run even after an earlier one refused something, so one row tells its faults
    // together.
    reader.Frequencies(channel.Entry);
    reader.Tones(channel.Entry);
    if (reader.Mode() && firstNarrowLine == 0) firstNarrowLine = record.Line;
    reader.Power(channel.Entry);
    for (std::string& reason : reasons) refusals.Add(record.Line, std::move(reason));
    // Moving the strings out leaves the vector's size unchanged, so this still tells whether the
    // row had faults.
    if (!reasons.empty()) continue;
    bandCheck.Check(record.Line, channel.Entry, refusals);
    // The cap keeps memory bounded for a file with far too many rows, which the 17th row has
    // already caused to be refused.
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
  // A file with a header but no rows decides no band; UHF is used unless the settings name one.
  data.Band = bandCheck.Band().value_or(data::Uhf);
  data.Common.TimeOutTime = settings.TimeOutTime;
  for (const ReadChannel& channel : channels) {
    data.Channel(channel.Location) = channel.Entry;
    // Channels count from 1 and the array from 0: Location 0 in a file that counts from 0 is
    // channel 1 and lands at index 0.
    result.LineOfChannel[static_cast<std::size_t>(channel.Location - 1)] = channel.Line;
  }
  result.Data = data;
  return result;
}

}  // namespace rk570::files
