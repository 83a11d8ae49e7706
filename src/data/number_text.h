#pragma once
// The one number-to-text form of screens, files and the printout: a sign
// position (blank or "-") followed by the digits.

#include <cstdint>
#include <string>

namespace rk570::data {

// The significant digits kept of a double: what its text, and so a data
// file, holds of it.
constexpr int SignificantDigits = 15;

// 16-bit integers: " 1", " 16", "-3", " 0".
std::string NumberText(std::int16_t value);

// Doubles rounded to 15 significant digits (a first dropped digit of 5 or
// more rounds up), trailing zeros after the point dropped, no point for a
// whole value and no 0 before the point below 1: " 450.0125", " .5", "-.25".
// A value that needs more than 15 digit positions uses exponent form
// (" 1.5E+20", " 1E-16"); non-finite values give " INF", "-INF" or " NAN".
std::string NumberText(double value);

}  // namespace rk570::data
