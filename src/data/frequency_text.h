#pragma once
// The eight-character frequency text "000.0000" of the screens: formatting a
// stored frequency, reading an entered text back, and the band test on text.

#include <cstdint>
#include <string>
#include <string_view>

namespace rk570::data {

// "000.0000" for values not above 100.0 MHz; otherwise four decimals with the
// fraction corrections that absorb the rounding error of doubles.
std::string FormatFrequency(double frequency);

// The value of the longest leading decimal number of the text (digits with at
// most one point), after any leading blanks; 0.0 when there is none. An "_"
// (an erased digit) ends the number.
double ParseFrequencyText(std::string_view text);

// 1 when the text's value is neither 0.0 nor inside the band's limits, else 0.
std::int16_t FrequencyTextOutOfBand(std::string_view text, std::int16_t band);

// The four-digit fraction correction shared by the screen, print and radio
// forms, applied in place to a fraction of exactly four digits (anything else
// is left as it is). The first matching rule wins: "9999" becomes "0000" and
// the function returns true (the caller adds 1 to the integer part); "x999"
// becomes (x+1)"000"; "xy99" becomes (xy+1)"00"; "xyz9" becomes (xyz+1)"0";
// a last digit 1 becomes 0 and a last digit 4 becomes 5. Returns false
// otherwise.
bool CorrectFraction(std::string& fraction);

// A value's NumberText split at the point, ready for the four-decimal forms:
// IntegerPart is the text before the point with its sign position (" 450",
// "-3", " " for " .5"), Fraction its first four digits after the point padded
// with "0" and corrected by CorrectFraction. After a full carry IntegerPart
// is the integer part's value + 1 written without a sign position ("451").
// A value whose NumberText is not in fixed-point form (exponent form, INF,
// NAN; no frequency is) gives Fixed false, that whole text as IntegerPart
// and an empty Fraction.
struct FourDecimalText {
  std::string IntegerPart;
  std::string Fraction;
  bool Fixed = true;
};
FourDecimalText SplitFourDecimals(double value);

}  // namespace rk570::data
