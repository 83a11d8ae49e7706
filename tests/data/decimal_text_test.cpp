/*
 * Checks arithmetic on decimal numbers kept as text, through tables of named rows. ParseDecimal
 * turns text into a Decimal, a string of digits plus a scale that counts the digits after the
 * point. DecimalSum and DecimalDifference combine two of these, DecimalText writes one back and
 * DecimalValue converts one to a double. An empty optional is how parsing, subtraction and
 * conversion refuse. The last test starts from doubles instead and needs no Decimal.
 */
#include "data/decimal_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "support/named_cases.h"

namespace rk570::data {
namespace {

using rk570::testing::ForEachRow;

// The text of a number read as a decimal, with no decimals forced.
std::string Plain(const Decimal& value) { return DecimalText(value, 0); }

TEST(DecimalText, ReadsDigitsWithOnePointAndNothingElse) {
  const struct {
    const char* name;
    // A std::string because the long row is built at run time; a const char* into that temporary
    // would dangle.
    std::string text;
    const char* digits;  // nullptr: refused
    // Counted after the zeros that change nothing are gone: "007.500" becomes digits "75" with
    // scale 1, so 75 / 10 = 7.5. Zero is stored as "0" with scale 0, however it was written.
    std::size_t scale;
  } rows[] = {
      {"fraction", "450.0125", "4500125", 4},
      {"zeros that change nothing", "007.500", "75", 1},
      {"zeros alone", "0000", "0", 0},
      {"zero with a fraction of zeros", "0.000", "0", 0},
      {"no integer part", ".5", "5", 1},
      {"point at the end", "5.", "5", 0},
      {"a long run of zeros", "0." + std::string(100000, '0') + "1", "1", 100001},
      {"empty", "", nullptr, 0},
      {"point alone", ".", nullptr, 0},
      {"two points", "1.2.3", nullptr, 0},
      {"minus", "-1", nullptr, 0},
      {"plus", "+1", nullptr, 0},
      {"exponent", "4.5E2", nullptr, 0},
      {"blank before", " 1", nullptr, 0},
      {"decimal comma", "1,5", nullptr, 0},
  };
  ForEachRow(rows, [](const auto& row) {
    const std::optional<Decimal> value = ParseDecimal(row.text);
    if (row.digits == nullptr) {
      // The streamed part is evaluated only when the check fails, so an empty optional is not
      // dereferenced here.
      EXPECT_FALSE(value) << value->Digits;
      return;
    }
    // ASSERT leaves the lambda on failure, which keeps the two reads below off an empty optional.
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Digits, row.digits);
    EXPECT_EQ(value->Scale, row.scale);
  });
}

// Sums and differences on the digits are exact where doubles are not
// (146.52 + 3.48625 as doubles is 150.00625000000002).
TEST(DecimalText, SumAndDifferenceAreExact) {
  const struct {
    const char* name;
    const char* a;
    const char* b;
    const char* sum;
    const char* difference;  // nullptr: b is larger
  } rows[] = {
      {"offset up", "146.52", "3.48625", "150.00625", "143.03375"},
      {"carry through every digit", "999.999", "0.001", "1000", "999.998"},
      {"borrow through every digit", "1000", "0.001", "1000.001", "999.999"},
      {"equal", "450", "450.000", "900", "0"},
      {"zero", "0", "0", "0", "0"},
      {"b larger", "1", "2", "3", nullptr},
      {"b larger in the fraction", "450.0125", "450.01251", "900.02501", nullptr},
      {"more digits than a double", "0.006250000000000001", "450", "450.006250000000000001",
       nullptr},
  };
  ForEachRow(rows, [](const auto& row) {
    // Dereferenced unchecked, so both operands of a new row must be texts that ParseDecimal
    // accepts.
    const Decimal a = *ParseDecimal(row.a);
    const Decimal b = *ParseDecimal(row.b);
    // At the common scale 5 the first row is 14652000 + 348625 = 15000625, which is written
    // 150.00625.
    EXPECT_EQ(Plain(DecimalSum(a, b)), row.sum);
    const std::optional<Decimal> difference = DecimalDifference(a, b);
    // Equal operands still have a difference, "0"; only a larger b leaves it empty, as a Decimal
    // here carries no sign.
    if (row.difference == nullptr) {
      EXPECT_FALSE(difference) << Plain(*difference);
    } else {
      ASSERT_TRUE(difference);
      EXPECT_EQ(Plain(*difference), row.difference);
    }
  });
}

TEST(DecimalText, WritesAtLeastTheDecimalsAsked) {
  const struct {
    const char* name;
    // Built directly rather than parsed, so a row can hold digits such as "000123" that
    // ParseDecimal would have shortened.
    Decimal value;
    // A minimum, not a limit: with 6 asked, scale 12 keeps its twelve decimals, while 4.987500000
    // loses only the zeros after the sixth.
    std::size_t decimals;
    const char* text;
  } rows[] = {
      {"padded", {"49875", 4}, 6, "4.987500"},
      {"more than asked", {"6250000001", 12}, 6, "0.006250000001"},
      {"zeros beyond those asked dropped", {"4987500000", 9}, 6, "4.987500"},
      {"below 1", {"5", 1}, 0, "0.5"},
      {"zero", {"0", 0}, 1, "0.0"},
      {"leading zeros dropped", {"000123", 2}, 0, "1.23"},
      {"whole", {"12", 0}, 2, "12.00"},
      {"whole without decimals", {"0012", 0}, 0, "12"},
  };
  ForEachRow(rows,
             [](const auto& row) { EXPECT_EQ(DecimalText(row.value, row.decimals), row.text); });
}

// A number beyond what a double holds has no value: never infinity, never
// zero or a number with its digits lost.
TEST(DecimalText, ValueIsTheNearestDoubleOrNothing) {
  const struct {
    const char* name;
    std::string text;
    // Compared exactly, with no tolerance. 1e-316 is refused although a subnormal double could
    // approximate it, because precision is lost below the smallest normal.
    std::optional<double> value;
  } rows[] = {
      {"frequency", "450.0125", 450.0125},
      {"zero", "0.000", 0.0},
      {"largest double", std::to_string(std::numeric_limits<double>::max()),
       std::numeric_limits<double>::max()},
      {"above the largest", "1" + std::string(309, '0'), std::nullopt},
      {"smallest normal", "0." + std::string(307, '0') + "22250738585072014",
       std::numeric_limits<double>::min()},
      {"subnormal", "0." + std::string(315, '0') + "1", std::nullopt},
      {"below every double", "0." + std::string(323, '0') + "1", std::nullopt},
  };
  // Every text here parses, so an empty result comes from DecimalValue's range check and not from
  // the parser.
  ForEachRow(rows,
             [](const auto& row) { EXPECT_EQ(DecimalValue(*ParseDecimal(row.text)), row.value); });
}

TEST(DecimalText, FixedTextsThatReadBackExactly) {
  const struct {
    const char* name;
    double value;
    // Decimals are added beyond this until the text reads back as the same double: 450.00625 needs
    // five where four were asked.
    int leastDecimals;
    const char* text;
  } rows[] = {
      {"the decimals asked", 450.0125, 6, "450.012500"},
      {"a step", 12.5, 2, "12.50"},
      {"zero", 0.0, 6, "0.000000"},
      {"one more decimal", 450.00625, 4, "450.00625"},
      {"more than six", 0.006250000001, 6, "0.006250000001"},
      {"up to fifteen significant digits", 450.012500000001, 6, "450.012500000001"},
      // 0.30000000000000004 reads back from no text of fifteen digits.
      {"fifteen significant digits at most", 0.1 + 0.2, 6, "0.30000000000000"},
      {"negative: all fifteen", -1.5, 2, "-1.5000000000000"},
  };
  ForEachRow(rows, [](const auto& row) {
    EXPECT_EQ(ExactFixedText(row.value, row.leastDecimals), row.text);
  });
  // FixedText writes just the decimals asked, with no search for a text that reads back; infinity
  // comes out as a word.
  EXPECT_EQ(FixedText(4.9875, 6), "4.987500");
  EXPECT_EQ(FixedText(-0.5, 1), "-0.5");
  EXPECT_EQ(FixedText(std::numeric_limits<double>::infinity(), 2), "inf");
}

}  // namespace
}  // namespace rk570::data
