#pragma once
// Exact decimal text: a non-negative number held as its decimal digits, so
// that the sum or difference of two texts is exact where double arithmetic
// is not, and the fixed-point texts of doubles that read back exactly.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rk570::data {

// A non-negative decimal number: its digits without the point, and how many
// of them stand after the point.
struct Decimal {
  std::string Digits;
  std::size_t Scale = 0;
};

// Digits with at most one point and at least one digit; nothing else (no
// sign, no exponent, no blank). The digits come without the zeros that do
// not change the value (leading ones, and trailing ones after the point), so
// that a long text of zeros costs nothing further.
std::optional<Decimal> ParseDecimal(std::string_view text);

// a + b, exactly.
Decimal DecimalSum(Decimal a, Decimal b);
// a - b, exactly; nothing when b is larger.
std::optional<Decimal> DecimalDifference(Decimal a, Decimal b);

// With at least `decimals` digits after the point (trailing zeros beyond
// them dropped) and no leading zeros but the one before the point.
std::string DecimalText(Decimal value, std::size_t decimals);

// The nearest double; nothing for a number beyond what a double holds: above
// its largest value, or a number other than zero below its smallest normal
// value (read as zero, or with digits lost).
std::optional<double> DecimalValue(const Decimal& value);

// The value with exactly `decimals` digits after the point, rounded to the
// nearest, "-" before a negative one (infinity and not-a-number give "inf"
// and "nan"); "" where the text would pass 400 characters.
std::string FixedText(double value, int decimals);

// The value with `leastDecimals` digits after the point, or more where the
// value needs them to read back exactly, up to the SignificantDigits that a
// data file keeps of a double (a negative value is given all of those).
std::string ExactFixedText(double value, int leastDecimals);

}  // namespace rk570::data
