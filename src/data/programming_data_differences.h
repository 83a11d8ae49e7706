#pragma once
// The differences between two sets of programming data, in words, for the
// commands that compare a file with another file or with a radio.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/programming_data.h"

namespace rk570::data {

// "P1/P2", "P3"; "UHF", "VHF"; "value N" for a value that names none.
std::string ModelWords(std::int16_t model);
std::string BandWords(std::int16_t band);

// One line per difference ("channel 3: RX 450.0125 in the file, 450.0250 in the radio"),
// the model, band and time-out first, then channel by channel, field by field.
std::vector<std::string> DescribeDifferences(const ProgrammingData& a, const ProgrammingData& b,
                                             std::string_view aName, std::string_view bName);

}  // namespace rk570::data
