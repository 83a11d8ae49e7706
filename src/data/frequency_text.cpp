#include "data/frequency_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "data/number_text.h"
#include "data/programming_data.h"
#include "data/text_rules.h"

namespace rk570::data {

namespace {

// The number that the digits form, plus one, written with as many digits
// (leading zeros kept).
std::string IncrementDigits(const std::string& digits) {
  const int value = std::stoi(digits) + 1;
  std::string text = std::to_string(value);
  if (text.size() < digits.size()) text.insert(0, digits.size() - text.size(), '0');
  return text;
}

// The integer part of a NumberText (sign position and up to 15 digits, or
// only a sign position below 1) plus one, written without a sign position.
std::string IncrementIntegerPart(const std::string& integerPart) {
  long long value = 0;
  bool negative = false;
  for (char c : integerPart) {
    if (c == '-') negative = true;
    if (IsDigit(c)) value = value * 10 + (c - '0');
  }
  // NumberText never writes more than 15 digits before a point, so this fits.
  return std::to_string((negative ? -value : value) + 1);
}

}  // namespace

bool CorrectFraction(std::string& fraction) {
  if (fraction.size() != 4) return false;
  for (char c : fraction) {
    if (!IsDigit(c)) return false;
  }
  if (fraction == "9999") {
    fraction = "0000";
    return true;
  }
  // The rules are tried in order, so the part that is incremented never
  // consists of nines only and never grows a digit.
  if (fraction.compare(1, 3, "999") == 0) {
    fraction = IncrementDigits(fraction.substr(0, 1)) + "000";
  } else if (fraction.compare(2, 2, "99") == 0) {
    fraction = IncrementDigits(fraction.substr(0, 2)) + "00";
  } else if (fraction[3] == '9') {
    fraction = IncrementDigits(fraction.substr(0, 3)) + "0";
  } else if (fraction[3] == '1') {
    fraction[3] = '0';
  } else if (fraction[3] == '4') {
    fraction[3] = '5';
  }
  return false;
}

FourDecimalText SplitFourDecimals(double value) {
  const std::string text = NumberText(value);
  if (text.find_first_not_of(" -.0123456789") != std::string::npos) return {text, "", false};
  const auto point = text.find('.');
  if (point == std::string::npos) return {text, "0000"};
  FourDecimalText result{text.substr(0, point), text.substr(point + 1, 4)};
  result.Fraction.resize(4, '0');
  if (CorrectFraction(result.Fraction)) {
    result.IntegerPart = IncrementIntegerPart(result.IntegerPart);
  }
  return result;
}

std::string FormatFrequency(double frequency) {
  // Written so that a NaN, like every value not above the limit, shows empty.
  if (!(frequency > EmptyFrequencyLimit)) return "000.0000";
  FourDecimalText form = SplitFourDecimals(frequency);
  // Too large for any band: shown in exponent form rather than as digits that
  // would read as a different frequency.
  if (!form.Fixed) return form.IntegerPart.substr(1);
  if (!form.IntegerPart.empty() && form.IntegerPart.front() == ' ') form.IntegerPart.erase(0, 1);
  return form.IntegerPart + "." + form.Fraction;
}

double ParseFrequencyText(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  std::size_t end = begin;
  bool seenPoint = false;
  bool seenDigit = false;
  bool nonZeroBeforePoint = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (IsDigit(c)) {
      seenDigit = true;
      if (!seenPoint && c != '0') nonZeroBeforePoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return 0.0;
  double value = 0.0;
  const auto [ptr, error] =
      std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::fixed);
  (void)ptr;
  if (error == std::errc::result_out_of_range) {
    // Hundreds of digits: too large for a double, or too small to be told from 0.
    return nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return error == std::errc{} ? value : 0.0;
}

std::int16_t FrequencyTextOutOfBand(std::string_view text, std::int16_t band) {
  return FrequencyOutOfBand(ParseFrequencyText(text), band) ? 1 : 0;
}

}  // namespace rk570::data
