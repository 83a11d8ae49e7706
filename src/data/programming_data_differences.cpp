#include "data/programming_data_differences.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "data/frequency_text.h"
#include "data/number_text.h"
#include "data/tone_tables.h"

namespace rk570::data {

namespace {

// A NumberText without its sign position's blank: "450.0125", ".5", "7".
std::string WithoutSignBlank(std::string text) {
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string PlainNumber(double value) { return WithoutSignBlank(NumberText(value)); }
std::string PlainNumber(std::int16_t value) { return WithoutSignBlank(NumberText(value)); }

std::string TimeOutWords(double minutes) {
  return minutes == 0.0 ? "OFF" : PlainNumber(minutes) + " min";
}

std::string PowerWords(std::int16_t highPower) {
  if (highPower == 0) return "Low";
  if (highPower == 1) return "High";
  return "value " + PlainNumber(highPower);
}

// The squelch tone as the screens and the report name it; a kind and index
// that do not go together (a file may hold anything) are given as numbers.
std::string ToneWords(std::pair<std::int16_t, std::int16_t> tone) {
  const auto [kind, index] = tone;
  switch (ClassOfTone(kind, index)) {
    case ToneClass::None:
      return "no tone";
    case ToneClass::Ctcss:
      return "CTCSS " + CtcssFrequencyText(index);
    case ToneClass::Dcs:
      return "DCS " + DcsCodeText(index) + (kind == DcsInvert ? " Inv." : " NonInv.");
    case ToneClass::Unknown:
      break;
  }
  return "tone kind " + PlainNumber(kind) + " index " + PlainNumber(index);
}

// The shortest text that reads back as exactly this double.
std::string ExactNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Two different frequencies in the first of three forms that tells them apart:
// the screens' text, then the data file's 15 digits (the screens show four
// decimals, and "000.0000" for anything up to 100 MHz), then every digit.
std::pair<std::string, std::string> FrequencyWords(double a, double b) {
  using Form = std::string (*)(double);
  for (const Form form : {Form{FormatFrequency}, Form{PlainNumber}}) {
    std::string aWords = form(a);
    std::string bWords = form(b);
    if (aWords != bWords) return {aWords, bWords};
  }
  return {ExactNumber(a), ExactNumber(b)};
}

class DifferenceList final {
 public:
  DifferenceList(std::string_view aName, std::string_view bName) : aName_(aName), bName_(bName) {}

  void Add(const std::string& subject, const std::string& aWords, const std::string& bWords) {
    lines_.push_back(subject + " " + aWords + " in " + std::string(aName_) + ", " + bWords +
                     " in " + std::string(bName_));
  }

  // Values that differ, each put in words by `words`.
  template <typename T, typename Words>
  void AddIfDifferent(const std::string& subject, T a, T b, Words words) {
    if (a != b) Add(subject, words(a), words(b));
  }

  void AddFrequencyIfDifferent(const std::string& subject, double a, double b) {
    if (a == b) return;
    const auto [aWords, bWords] = FrequencyWords(a, b);
    Add(subject, aWords, bWords);
  }

  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::string_view aName_;
  std::string_view bName_;
  std::vector<std::string> lines_;
};

}  // namespace

std::string ModelWords(std::int16_t model) {
  if (model == P1P2) return "P1/P2";
  if (model == P3) return "P3";
  return "value " + PlainNumber(model);
}

std::string BandWords(std::int16_t band) {
  if (band == Uhf || band == Vhf) return LimitsOfBand(band).Name;
  return "value " + PlainNumber(band);
}

std::vector<std::string> DescribeDifferences(const ProgrammingData& a, const ProgrammingData& b,
                                             std::string_view aName, std::string_view bName) {
  DifferenceList list(aName, bName);
  list.AddIfDifferent("model", a.Model, b.Model, ModelWords);
  list.AddIfDifferent("band", a.Band, b.Band, BandWords);
  list.AddIfDifferent("time-out", a.Common.TimeOutTime, b.Common.TimeOutTime, TimeOutWords);
  for (int number = 1; number <= ChannelCount; ++number) {
    const ChannelEntry& x = a.Channel(number);
    const ChannelEntry& y = b.Channel(number);
    const std::string channel = "channel " + std::to_string(number) + ":";
    list.AddFrequencyIfDifferent(channel + " RX", x.RxFrequency, y.RxFrequency);
    list.AddFrequencyIfDifferent(channel + " TX", x.TxFrequency, y.TxFrequency);
    list.AddIfDifferent(channel + " RX tone", std::pair(x.RxToneKind, x.RxToneIndex),
                        std::pair(y.RxToneKind, y.RxToneIndex), ToneWords);
    list.AddIfDifferent(channel + " TX tone", std::pair(x.TxToneKind, x.TxToneIndex),
                        std::pair(y.TxToneKind, y.TxToneIndex), ToneWords);
    list.AddIfDifferent(channel + " power", x.HighPower, y.HighPower, PowerWords);
  }
  return list.Take();
}

}  // namespace rk570::data
