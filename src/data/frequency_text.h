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
// forms: applied to the integer part text and the padded fraction in place.
// Returns true when the fraction was "9999" (the integer part must be carried).
bool CorrectFraction(std::string& fraction);

}  // namespace rk570::data
