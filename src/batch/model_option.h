#pragma once
// The --model option of the commands: the one reading of a model named on
// the command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rk570::batch {

// The model named: P1P2, P1/P2, P1 or P2 for P1/P2, P3 for P3, in any letter
// case; nothing for a text that names none.
std::optional<std::int16_t> ModelOption(std::string_view text);

// The spellings ModelOption takes, for a refusal: "P1P2, P1/P2, P1, P2 or P3".
std::string ModelOptionSpellings();

}  // namespace rk570::batch
