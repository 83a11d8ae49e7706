#pragma once
// The CTCSS tone table and the DCS code table, the screen texts of the CTCSS
// positions, and the stepping rule of the tone selectors.

#include <array>
#include <cstdint>
#include <string>

namespace rk570::data {

// The positions of the tables: CTCSS 1 to 38, DCS 1 to 104.
constexpr std::int16_t CtcssToneCount = 38;
constexpr std::int16_t DcsCodeCount = 104;

// Positions 1 to 38 are elements 0 to 37; tones in Hz.
extern const std::array<double, CtcssToneCount> CtcssToneTable;
// Positions 1 to 104 are elements 0 to 103; each code's three octal digits
// read as a decimal number (code 023 is 23, code 754 is 754).
extern const std::array<std::int16_t, DcsCodeCount> DcsCodeTable;

// " OFF " for 0, " 67.0 " ... " 250.3 " for 1 to 38, "" for any other position.
std::string CtcssToneText(std::int16_t position);

// The tone alone, "67.0" ... "250.3", for 1 to 38; "" for any other position.
std::string CtcssFrequencyText(std::int16_t position);
// The code with its three octal digits, "023" ... "754", for 1 to 104; "" for
// any other position.
std::string DcsCodeText(std::int16_t position);

// What a tone kind and index of the programming data name: no tone, a tone of
// the CTCSS table, a code of the DCS table (either polarity), or nothing the
// tables hold (a file or a radio may hold any values).
enum class ToneClass { None, Ctcss, Dcs, Unknown };
ToneClass ClassOfTone(std::int16_t kind, std::int16_t index);

enum class StepKey { Plus, Minus };
// Plus below the highest value adds the step, else gives the lowest; minus
// above the lowest subtracts it, else gives the highest.
std::int16_t StepWithWrap(StepKey key, std::int16_t value, std::int16_t highest,
                          std::int16_t lowest, std::int16_t step);

}  // namespace rk570::data
