/*
 * Holds the CTCSS and DCS tables and turns one-based positions into text. An empty text marks a
 * position outside the table, and ClassOfTone relies on that as its range check, so the text
 * functions must keep returning it. StepWithWrap uses neither table; its limits come from the
 * caller.
 */
#include "data/tone_tables.h"

#include <cmath>
#include <cstddef>

#include "data/programming_data.h"

namespace rk570::data {

// The order matters: a channel's tone index is a position in this table, so moving an entry
// changes the tone that stored data names.
const std::array<double, CtcssToneCount> CtcssToneTable = {
    67.0,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,  97.4,  100.0, 103.5,
    107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 162.2,
    167.9, 173.8, 179.9, 186.2, 192.8, 203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3};

// Written without the leading zero, because 023 would be an octal literal with the value 19.
const std::array<std::int16_t, DcsCodeCount> DcsCodeTable = {
    23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115,
    116, 122, 125, 131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223,
    225, 226, 243, 244, 245, 246, 251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315,
    325, 331, 332, 343, 346, 351, 356, 364, 365, 371, 411, 412, 413, 423, 431, 432, 445, 446,
    452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526, 532, 546, 565, 606, 612, 624,
    627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};

std::string CtcssToneText(std::int16_t position) {
  if (position == 0) return " OFF ";
  const std::string tone = CtcssFrequencyText(position);
  return tone.empty() ? "" : " " + tone + " ";
}

std::string CtcssFrequencyText(std::int16_t position) {
  // The check must come before the lookup: position 0 would turn into a huge index once cast to
  // size_t.
  if (position < 1 || position > static_cast<std::int16_t>(CtcssToneTable.size())) return "";
  // Tenths of a hertz as an integer: the text does not depend on the C locale.
  const long tenths = std::lround(CtcssToneTable[static_cast<std::size_t>(position - 1)] * 10.0);
  // For 67.0 the tenths are 670, which give "67", the point and "0".
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string DcsCodeText(std::int16_t position) {
  if (position < 1 || position > static_cast<std::int16_t>(DcsCodeTable.size())) return "";
  const std::string digits = std::to_string(DcsCodeTable[static_cast<std::size_t>(position - 1)]);
  // Pads to three digits, 23 becoming "023"; a code above 999 would make the unsigned subtraction
  // wrap.
  return std::string(3 - digits.size(), '0') + digits;
}

// Kind and index must agree: kind 1 with index 5 or kind 2 with index 39 is Unknown.
ToneClass ClassOfTone(std::int16_t kind, std::int16_t index) {
  if (kind == NoTone && index == 0) return ToneClass::None;
  if (kind == Ctcss && !CtcssFrequencyText(index).empty()) return ToneClass::Ctcss;
  if ((kind == DcsInvert || kind == DcsNonInvert) && !DcsCodeText(index).empty()) {
    return ToneClass::Dcs;
  }
  return ToneClass::Unknown;
}

std::int16_t StepWithWrap(StepKey key, std::int16_t value, std::int16_t highest,
                          std::int16_t lowest, std::int16_t step) {
  // Computed in int; the narrowing back is modular, never undefined.
  if (key == StepKey::Plus) {
    // Only the old value is tested, so the step has to divide the range evenly for the result to
    // stay within it: from 0 to 38 in steps of 1, 37 gives 38 and 38 gives 0.
    return value < highest ? static_cast<std::int16_t>(value + step) : lowest;
  }
  return value > lowest ? static_cast<std::int16_t>(value - step) : highest;
}

}  // namespace rk570::data
