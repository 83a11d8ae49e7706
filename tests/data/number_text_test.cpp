/*
 * Pins down the plain text of a number, for 16-bit integers and for doubles: a blank or a minus in
 * front, no zero before the point, and no more than fifteen significant digits.
 */
#include "data/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace rk570::data {
namespace {

// The smallest value, -32768, has no positive counterpart in 16 bits, so its digits cannot come
// from a 16-bit negation.
TEST(NumberText, Integers) {
  const struct {
    std::int16_t value;
    const char* text;
  } cases[] = {{0, " 0"},  {1, " 1"},         {16, " 16"},
               {-3, "-3"}, {32767, " 32767"}, {-32768, "-32768"}};
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// Negative zero gets the blank of a positive number. 0.1 + 0.2 is slightly more than 0.3, but the
// excess lies beyond the fifteenth digit and vanishes.
TEST(NumberText, Doubles) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {0.5, " .5"},
      {8.5, " 8.5"},
      {450.0, " 450"},
      {451.0, " 451"},
      {450.0125, " 450.0125"},
      {-0.25, "-.25"},
      {2.5, " 2.5"},
      {450.00625, " 450.00625"},
      // 15 significant digits: the sixteenth decides.
      {450.01249999999999, " 450.0125"},
      {0.1 + 0.2, " .3"},
      {123456789012345.0, " 123456789012345"},
      {999999999999999.4, " 999999999999999"},
      {0.000000000000001, " .000000000000001"},
      // Beyond 15 digit positions: exponent form.
      {1e15, " 1E+15"},
      {1.5e20, " 1.5E+20"},
      {1e-16, " 1E-16"},
      {-2.25e-20, "-2.25E-20"},
      {9999999999999999.0, " 1E+16"},
      // Rounding up would pass the largest double: cut instead, so the
      // text reads back.
      {std::numeric_limits<double>::max(), " 1.79769313486231E+308"},
      {-std::numeric_limits<double>::max(), "-1.79769313486231E+308"},
      {1.7976931348623149e308, " 1.79769313486231E+308"},
      {1.79769313486230e308, " 1.7976931348623E+308"},
      {9.999999999999999e307, " 1E+308"},
      {std::numeric_limits<double>::infinity(), " INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), " NAN"},
  };
  // Texts are compared, so the NaN row can pass although NaN equals nothing.
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace rk570::data
