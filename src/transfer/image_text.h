#pragma once
// The text form of a radio image used by `rk570 image` and `rk570 decode`:
// 24 lines, one per 16-byte block, "0100: 42 19 01 46 ..." (the radio address
// in four upper-case hex digits, a colon, then the bytes as hex pairs).

#include <string>
#include <string_view>

#include "data/result.h"
#include "transfer/radio_image.h"

namespace rk570::transfer {

constexpr int ImageTextLineCount = RadioImageSize / 16;

// The 24 lines, each ended by a line feed.
std::string FormatImageText(const RadioImage& image);

// Reads the 24-line form back. Letter case of the hex digits, a carriage
// return before each line feed, extra blanks between the bytes and at the end
// of a line, and empty lines after the last block are accepted; every line
// must carry its own block's address. A failure (BadInput) names the line
// ("line 3: ...").
Result<RadioImage> ParseImageText(std::string_view text);

}  // namespace rk570::transfer
