#pragma once
// The --model option of the commands: "P1P2" or "P3".

#include <cstdint>
#include <optional>
#include <string_view>

namespace rk570::batch {

// The model named; nothing for a text that names none.
std::optional<std::int16_t> ModelOption(std::string_view text);

}  // namespace rk570::batch
