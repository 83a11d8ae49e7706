#pragma once
// The radio's 384-byte memory image (radio addresses 0x100 to 0x27F) and its
// codec to and from the programming data.

#include <array>
#include <cstdint>

#include "data/programming_data.h"

namespace rk570::transfer {

constexpr int RadioImageSize = 384;
constexpr int RadioImageBase = 0x100;
using RadioImage = std::array<std::uint8_t, RadioImageSize>;

RadioImage BuildRadioImage(const data::ProgrammingData& data, double referenceFrequency);
// Replaces channels, time-out time and (when a channel is programmed) band;
// clears all channels first, which sets currentChannel to 1.
void DecodeRadioImage(const RadioImage& image, data::ProgrammingData& data,
                      std::int16_t& currentChannel);

}  // namespace rk570::transfer
