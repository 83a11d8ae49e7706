/*
 * Checks how a frequency turns into text with four decimals, how such text is read back, and how
 * it is judged against a band. The tests climb in steps: correcting a fraction, splitting a number
 * around its point and formatting it whole, then parsing, a round trip through both directions,
 * and the band check on text. They share no state, and each table row stands alone.
 */
#include "data/frequency_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "data/programming_data.h"

namespace rk570::data {
namespace {

// Values up to and including 100, and NaN, give the empty text 000.0000, while 100.0001 is already
// formatted. The last decimal is then corrected: 450.0124 ends in 5, 450.0129 carries to 450.0130,
// and 511.9999 carries through the point to 512.0000. A last digit 2 stays, as in 450.0062.
TEST(FrequencyText, FormatFrequency) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "000.0000"},
      {55.5, "000.0000"},
      {100.0, "000.0000"},
      {-450.0, "000.0000"},
      // A last digit 1 becomes 0, whatever the value.
      {100.0001, "100.0000"},
      {450.0, "450.0000"},
      {145.5, "145.5000"},
      {450.0125, "450.0125"},
      {462.5625, "462.5625"},
      {450.012999999999, "450.0130"},
      {450.0999999, "450.1000"},
      {450.99999, "451.0000"},
      {450.0121, "450.0120"},
      {450.0124, "450.0125"},
      {450.01249999999999, "450.0125"},
      {450.00625, "450.0062"},
      {450.1999, "450.2000"},
      {450.0599, "450.0600"},
      {450.1299, "450.1300"},
      {450.1249, "450.1250"},
      {450.0129, "450.0130"},
      {450.0049, "450.0050"},
      {511.9999, "512.0000"},
      {175.0, "175.0000"},
      {std::numeric_limits<double>::quiet_NaN(), "000.0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFrequency(c.value), c.text) << c.value;
}

TEST(FrequencyText, FormatFrequencyOfHugeValuesIsDefined) {
  // Not a frequency any screen accepts, but a file may hold it.
  EXPECT_EQ(FormatFrequency(1.5e20), "1.5E+20");
  // The digits of an exponent form are not corrected: the final 9 stays.
  EXPECT_EQ(FormatFrequency(1.99999e20), "1.99999E+20");
  EXPECT_EQ(FormatFrequency(std::numeric_limits<double>::infinity()), "INF");
  // Sixteen digits do not fit in fifteen, so the value rounds up to 1E+15 and takes the exponent
  // form.
  EXPECT_EQ(FormatFrequency(999999999999999.9), "1E+15");
  // This one rounds up too, but to a number of exactly fifteen digits, which is still written
  // plainly and gets its four zeros.
  EXPECT_EQ(FormatFrequency(99999999999999.99), "100000000000000.0000");
  // Without a fixed form there are no decimals to return, so the fraction is empty.
  EXPECT_FALSE(SplitFourDecimals(1e300).Fixed);
  EXPECT_EQ(SplitFourDecimals(1e300).Fraction, "");
}

// The string is corrected in place and the result tells whether one must be added to the integer
// part. A last 9 moves up through the digits before it: 0599 becomes 0600, and 9999 becomes 0000
// with a carry. Text that is not four digits, such as 5E+9 or 999, is left as it is.
TEST(FrequencyText, CorrectFraction) {
  const struct {
    const char* in;
    const char* out;
    bool carry;
  } cases[] = {{"9999", "0000", true},  {"1999", "2000", false}, {"0599", "0600", false},
               {"1299", "1300", false}, {"1249", "1250", false}, {"0129", "0130", false},
               {"0049", "0050", false}, {"0121", "0120", false}, {"0124", "0125", false},
               {"0125", "0125", false}, {"8999", "9000", false}, {"9899", "9900", false},
               {"9989", "9990", false}, {"0000", "0000", false}, {"5E+9", "5E+9", false},
               {"999", "999", false}};
  for (const auto& c : cases) {
    std::string fraction = c.in;
    EXPECT_EQ(CorrectFraction(fraction), c.carry) << c.in;
    EXPECT_EQ(fraction, c.out) << c.in;
  }
}

// The integer part keeps the sign position of a NumberText and has no zero before the point, so
// 0.5 gives a lone blank and -0.25 a lone minus. After a carry the blank is gone: 451.0 gives "
// 451", but 450.99999 gives "451".
TEST(FrequencyText, SplitFourDecimals) {
  const struct {
    double value;
    const char* integerPart;
    const char* fraction;
  } cases[] = {{450.0125, " 450", "0125"}, {451.0, " 451", "0000"}, {0.0, " 0", "0000"},
               {450.99999, "451", "0000"}, {0.99999, "1", "0000"},  {-3.99999, "-2", "0000"},
               {0.5, " ", "5000"},         {-0.25, "-", "2500"}};
  for (const auto& c : cases) {
    const FourDecimalText form = SplitFourDecimals(c.value);
    EXPECT_EQ(form.IntegerPart, c.integerPart) << c.value;
    EXPECT_EQ(form.Fraction, c.fraction) << c.value;
  }
}

// Reading ends at the first character that cannot continue the number, so a blank position in the
// mask cuts it: "45_.0125" is 45, and "_50.0125" is 0. A minus sign is not accepted and gives 0.
TEST(FrequencyText, ParseFrequencyText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"450.0125", 450.0125},
      {"___.____", 0.0},
      {"45_.0125", 45.0},
      {"_50.0125", 0.0},
      {"000.0000", 0.0},
      {" 450.0125", 450.0125},  // a NumberText with its sign blank
      {"   145.5", 145.5},
      {"451", 451.0},
      {".5", 0.5},
      {"450.", 450.0},
      {"450.01.25", 450.01},
      {"", 0.0},
      {".", 0.0},
      {"-450", 0.0},
      {"abc", 0.0},
      {"450.0125xyz", 450.0125},
      {"4_0.0000", 4.0},
  };
  // The comparison is exact, so the parser has to arrive at the same double as the literal, not
  // merely one close to it.
  for (const auto& c : cases) EXPECT_EQ(ParseFrequencyText(c.text), c.value) << c.text;
}

// Text beyond the range of a double must not fail: 400 nines pass the largest double and give
// infinity, and a 1 after 400 zeros is too small and gives 0.
TEST(FrequencyText, ParseFrequencyTextOfExtremeLengths) {
  EXPECT_EQ(ParseFrequencyText(std::string(400, '9')), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseFrequencyText("." + std::string(400, '0') + "1"), 0.0);
}

TEST(FrequencyText, FormatThenParseGivesTheShownValue) {
  for (double f : {402.0, 450.0125, 462.5625, 511.9875, 138.005, 174.99375}) {
    const std::string text = FormatFrequency(f);
    // Texts are compared, not doubles: 174.99375 has five decimals, so the parsed value differs
    // from f while its text stays the same.
    EXPECT_EQ(FormatFrequency(ParseFrequencyText(text)), text) << f;
  }
}

// Both limits belong to the band, and text that parses to 0 counts as empty, not as out of band. A
// half-filled mask is judged by what was read: "45_.0125" is 45, outside both bands.
TEST(FrequencyText, FrequencyTextOutOfBand) {
  const struct {
    const char* text;
    std::int16_t band;
    std::int16_t expected;
  } cases[] = {
      {"402.0000", Uhf, 0},
      {"512.0000", Uhf, 0},
      {"401.9999", Uhf, 1},
      {"512.0001", Uhf, 1},
      {"000.0000", Uhf, 0},
      {"___.____", Uhf, 0},
      {"45_.0125", Uhf, 1},
      {"45_.0125", Vhf, 1},
      {"138.0000", Vhf, 0},
      {"175.0000", Vhf, 0},
      {"137.9999", Vhf, 1},
      {"175.0001", Vhf, 1},
      {"450.0000", Vhf, 1},
      {"150.0000", Uhf, 1},
      // Any band value other than 1 is VHF.
      {"150.0000", 3, 0},
      {"450.0000", 0, 1},
      {"150.0000", -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyTextOutOfBand(c.text, c.band), c.expected) << c.text << " band " << c.band;
  }
}

}  // namespace
}  // namespace rk570::data
