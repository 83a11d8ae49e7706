#include "data/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace rk570::data {

namespace {

// The decimal digits of |value| rounded to 15 significant digits, with the
// decimal exponent of the first digit (value = 0.d1d2... x 10^(exponent+1)).
// The exact expansion is taken from printf with more digits than needed, so
// the rounding rule ("5 or more rounds up") is ours, not the C library's
// round-half-even.
struct RoundedDigits {
  std::string digits;  // exactly 15 digits, the first non-zero
  int exponent = 0;    // power of ten of the first digit
};

// One more in the last of the digits, carried upwards.
RoundedDigits RoundedUp(RoundedDigits cut) {
  int i = SignificantDigits - 1;
  while (i >= 0 && cut.digits[static_cast<std::size_t>(i)] == '9') {
    cut.digits[static_cast<std::size_t>(i)] = '0';
    --i;
  }
  if (i < 0) {
    cut.digits.insert(cut.digits.begin(), '1');
    cut.digits.resize(SignificantDigits);
    ++cut.exponent;
  } else {
    ++cut.digits[static_cast<std::size_t>(i)];
  }
  return cut;
}

// Whether the digits read back as a finite double.
bool ReadsBackFinite(const RoundedDigits& rounded) {
  const std::string text = rounded.digits.substr(0, 1) + "." + rounded.digits.substr(1) + "e" +
                           std::to_string(rounded.exponent);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && std::isfinite(value);
}

RoundedDigits RoundToSignificant(double magnitude) {
  char buffer[64];
  // 1 digit before the point and 30 after: far more than a double holds.
  std::snprintf(buffer, sizeof buffer, "%.30e", magnitude);
  std::string text(buffer);
  const auto ePos = text.find('e');
  std::string mantissa = text.substr(0, ePos);
  const int exponent = std::stoi(text.substr(ePos + 1));
  std::string digits;
  for (char c : mantissa) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  digits.resize(SignificantDigits + 1, '0');
  const bool roundUp = digits.back() >= '5';
  digits.resize(SignificantDigits);
  const RoundedDigits cut{digits, exponent};
  if (!roundUp) return cut;
  // Near the largest double, rounding up can pass it, and the text would
  // never read back: there the digits are cut instead.
  const RoundedDigits up = RoundedUp(cut);
  return up.exponent < 308 || ReadsBackFinite(up) ? up : cut;
}

std::string StripTrailingZeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

std::string NumberText(std::int16_t value) {
  const int v = value;
  if (v < 0) return "-" + std::to_string(-v);
  return " " + std::to_string(v);
}

std::string NumberText(double value) {
  const std::string sign = std::signbit(value) && value != 0.0 ? "-" : " ";
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return sign + "INF";
  if (value == 0.0) return " 0";

  const RoundedDigits rounded = RoundToSignificant(std::fabs(value));
  const std::string digits = StripTrailingZeros(rounded.digits);
  const int count = static_cast<int>(digits.size());
  const int exponent = rounded.exponent;

  // Digit positions that the fixed form needs: integer digits, or the zeros
  // after the point before the first digit plus the digits themselves.
  const int positions = exponent >= 0 ? std::max(exponent + 1, count) : count - exponent - 1;
  if (positions <= SignificantDigits) {
    if (exponent >= 0) {
      if (count <= exponent + 1) {
        return sign + digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
      }
      const auto split = static_cast<std::size_t>(exponent + 1);
      return sign + digits.substr(0, split) + "." + digits.substr(split);
    }
    return sign + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }

  std::string mantissa = digits.substr(0, 1);
  if (count > 1) mantissa += "." + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  return sign + mantissa + exponentText;
}

}  // namespace rk570::data
