#include "files/data_file_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include "data/number_text.h"
#include "data/text_rules.h"

namespace rk570::files {

namespace {

// The file's fields in the order of its lines 2 to 116, each handed to
// `visit` as a pointer to a 16-bit integer or a double.
template <typename Data, typename Visit>
void ForEachField(Data& data, Visit visit) {
  visit(&data.Model);
  visit(&data.Band);
  visit(&data.Common.TimeOutTime);
  for (auto& channel : data.Channels) {
    visit(&channel.RxFrequency);
    visit(&channel.TxFrequency);
    visit(&channel.RxToneIndex);
    visit(&channel.TxToneIndex);
    visit(&channel.RxToneKind);
    visit(&channel.TxToneKind);
    visit(&channel.HighPower);
  }
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

class ItemReader final {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // The next item up to a terminator; nullopt at the end of the text.
  std::optional<std::string_view> Next(bool blankEnds) {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == ',' || IsLineEnd(text_[pos_]))) {
      ++pos_;
    }
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]) &&
           !(blankEnds && text_[pos_] == ' ')) {
      ++pos_;
    }
    return text_.substr(begin, pos_ - begin);
  }

  // Whether the last item was ended by a separator, not by the end of the text.
  bool LastItemEnded() const { return pos_ < text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A decimal number: optional sign, digits with at most one point (at least
// one digit), optional exponent. Anything else (hex, "inf", "nan") is not.
std::optional<double> ParseNumber(std::string_view item) {
  std::size_t i = 0;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  const std::size_t mantissa = i;
  bool digits = false;
  bool point = false;
  for (; i < item.size(); ++i) {
    if (data::IsDigit(item[i])) {
      digits = true;
    } else if (item[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < item.size() && (item[i] == 'E' || item[i] == 'e')) {
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    if (i >= item.size() || !data::IsDigit(item[i])) return std::nullopt;
    while (i < item.size() && data::IsDigit(item[i])) ++i;
  }
  if (i != item.size()) return std::nullopt;

  // from_chars takes no "+"; the sign is applied here.
  double value = 0.0;
  const char* first = item.data() + mantissa;
  const auto [end, error] = std::from_chars(first, item.data() + item.size(), value);
  // Out of range either way (beyond the largest double, or below the
  // smallest) counts as a number that does not fit.
  if (error != std::errc{} || end != item.data() + item.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return item[0] == '-' ? -value : value;
}

bool Store(std::int16_t* field, double value) {
  if (value != std::trunc(value) || value < -32768.0 || value > 32767.0) return false;
  *field = static_cast<std::int16_t>(value);
  return true;
}

bool Store(double* field, double value) {
  *field = value;
  return true;
}

}  // namespace

std::vector<std::string> DataFileLines(const data::ProgrammingData& data) {
  std::vector<std::string> lines;
  lines.reserve(DataFileLineCount);
  lines.emplace_back(DataFileSignature);
  ForEachField(data, [&](const auto* field) { lines.push_back(data::NumberText(*field) + " "); });
  return lines;
}

std::string DataFileText(const data::ProgrammingData& data) {
  std::string text;
  for (const std::string& line : DataFileLines(data)) text += line + "\r\n";
  return text;
}

DataFileReadResult ReadDataFileText(std::string_view text, data::ProgrammingData& data,
                                    TextExtent extent) {
  ItemReader reader(text);
  std::optional<std::string_view> signature = reader.Next(false);
  if (signature) {
    while (!signature->empty() && signature->back() == ' ') signature->remove_suffix(1);
  }
  if (!signature || *signature != DataFileSignature) return DataFileReadResult::NotDataFile;

  data::ProgrammingData loaded = data;
  loaded.Channels = {};  // cleared before the channel values are read
  bool valid = true;
  bool everyItem = true;
  ForEachField(loaded, [&](auto* field) {
    if (!valid) return;
    const std::optional<std::string_view> item = reader.Next(true);
    if (!item) {  // past the end: the field keeps its value
      everyItem = false;
      return;
    }
    const std::optional<double> value = ParseNumber(*item);
    valid = value && Store(field, *value);
  });
  if (!valid) return DataFileReadResult::NotDataFile;
  // Of a file's first part, only a whole set of items counts: the part may
  // end in the middle of a number, or before the items that follow.
  if (extent == TextExtent::FirstPart && !(everyItem && reader.LastItemEnded())) {
    return DataFileReadResult::NotDataFile;
  }
  data = loaded;
  return DataFileReadResult::Loaded;
}

}  // namespace rk570::files
