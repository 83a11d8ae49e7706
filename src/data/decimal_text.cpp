/*
 * Does exact arithmetic on non-negative decimal numbers kept as strings of digits, and converts
 * between such numbers, texts and doubles. The value of a Decimal is its Digits read as an
 * integer, divided by ten to the power of Scale. Parsing gives the shortest digits; sums and
 * differences pad both operands to one shape and may return extra zeros, which DecimalText removes
 * on writing.
 */
#include "data/decimal_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

#include "data/number_text.h"
#include "data/text_rules.h"

namespace rk570::data {

namespace {

// Both with the same scale and the same number of digits, one more than the
// longer needs: room for a carry.
void Align(Decimal& a, Decimal& b) {
  // Scales are matched before widths, since the appended zeros lengthen the digits. 12.5 and 0.75
  // come in as "125" and "75" and leave as "01250" and "00075", both with scale 2.
  const std::size_t scale = std::max(a.Scale, b.Scale);
  a.Digits.append(scale - a.Scale, '0');
  b.Digits.append(scale - b.Scale, '0');
  a.Scale = b.Scale = scale;
  const std::size_t width = std::max(a.Digits.size(), b.Digits.size()) + 1;
  a.Digits.insert(0, width - a.Digits.size(), '0');
  b.Digits.insert(0, width - b.Digits.size(), '0');
}

}  // namespace

std::optional<Decimal> ParseDecimal(std::string_view text) {
  Decimal value;
  value.Digits.reserve(text.size());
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
  std::size_t trailing = 0;
  // Only zeros after the point are dropped, each lowering Scale: "007.50" becomes "75" with scale
  // 1, while "100" keeps its zeros.
  while (trailing < value.Scale && value.Digits[value.Digits.size() - 1 - trailing] == '0') {
    ++trailing;
  }
  value.Digits.resize(value.Digits.size() - trailing);
  value.Scale -= trailing;
  value.Digits.erase(0, std::min(value.Digits.find_first_not_of('0'), value.Digits.size() - 1));
  // A text such as ".00" loses all its digits as trailing zeros; one is put back because the other
  // functions count on at least one digit.
  if (value.Digits.empty()) value.Digits.push_back('0');
  return value;
}

Decimal DecimalSum(Decimal a, Decimal b) {
  Align(a, b);
  int carry = 0;
  for (std::size_t i = a.Digits.size(); i-- > 0;) {
    const int digit = (a.Digits[i] - '0') + (b.Digits[i] - '0') + carry;
    a.Digits[i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return a;  // the extra leading digit of Align holds the last carry
}

std::optional<Decimal> DecimalDifference(Decimal a, Decimal b) {
  Align(a, b);
  if (a.Digits < b.Digits) return std::nullopt;  // same width: text order is number order
  int borrow = 0;
  for (std::size_t i = a.Digits.size(); i-- > 0;) {
    // For 5 - 0.75 the columns of "0500" and "0075" give "0425", scale 2. No borrow is left at the
    // end, because a smaller a was turned away above.
    int digit = (a.Digits[i] - '0') - (b.Digits[i] - '0') - borrow;
    borrow = digit < 0 ? 1 : 0;
    if (digit < 0) digit += 10;
    a.Digits[i] = static_cast<char>('0' + digit);
  }
  return a;
}

std::string DecimalText(Decimal value, std::size_t decimals) {
  // Stops at the first digit that is not zero, so 1.255 asked for with two decimals keeps all
  // three: nothing is rounded.
  while (value.Scale > decimals && value.Digits.back() == '0') {
    value.Digits.pop_back();
    --value.Scale;
  }
  if (value.Scale < decimals) {
    value.Digits.append(decimals - value.Scale, '0');
    value.Scale = decimals;
  }
  // Makes sure that a digit stands before the point: "5" with scale 2 becomes "005", written as
  // "0.05".
  if (value.Digits.size() <= value.Scale) {
    value.Digits.insert(0, value.Scale + 1 - value.Digits.size(), '0');
  }
  std::string integer = value.Digits.substr(0, value.Digits.size() - value.Scale);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  const std::string fraction = value.Digits.substr(value.Digits.size() - value.Scale);
  return fraction.empty() ? integer : integer + "." + fraction;
}

std::optional<double> DecimalValue(const Decimal& value) {
  std::string text;
  text.reserve(value.Digits.size() + 24);
  // 12.5 is passed on as "125e-1", so the only rounding is the one from_chars does.
  text.append(value.Digits).append("e-").append(std::to_string(value.Scale));
  double result = 0.0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), result,
                                            std::chars_format::scientific);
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

std::string ExactFixedText(double value, int leastDecimals) {
  const int integerDigits = static_cast<int>(FixedText(value, 0).size());
  const int most = std::max(leastDecimals, SignificantDigits - integerDigits);
  // Tries ever longer texts until one reads back as the same double: 2.125 from two decimals on
  // fails with two and is given as "2.125". ParseDecimal refuses a sign, "inf" and "nan", so those
  // values fall through to the last line, whose text is not checked.
  for (int decimals = leastDecimals; decimals < most; ++decimals) {
    std::string text = FixedText(value, decimals);
    const std::optional<Decimal> digits = ParseDecimal(text);
    if (digits && DecimalValue(*digits) == value) return text;
  }
  return FixedText(value, most);
}

}  // namespace rk570::data
