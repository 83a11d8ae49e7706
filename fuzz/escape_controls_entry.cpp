// The fuzz target's body for escaped outside text, apart from the other
// bodies so that its replay needs the data layer alone.
#include <string_view>

#include "data/escape_controls.h"
#include "fuzz_entries.h"

namespace rk570::fuzz {

std::string FuzzEscapeControls(const std::uint8_t* bytes, std::size_t size) {
  const std::string shown =
      data::EscapeControls(std::string_view(reinterpret_cast<const char*>(bytes), size));
  for (std::size_t at = 0; at < shown.size();) {
    const auto byte = static_cast<std::uint8_t>(shown[at]);
    if (byte < 0x20 || byte == 0x7F) return "a control byte is left";
    if (byte < 0x80) {
      ++at;
      continue;
    }
    // Only whole UTF-8 sequences of printable characters may remain.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > shown.size()) return "invalid UTF-8 is left";
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<std::uint8_t>(shown[at + k]) & 0xC0) != 0x80) {
        return "invalid UTF-8 is left";
      }
    }
    if (byte == 0xC2 && static_cast<std::uint8_t>(shown[at + 1]) < 0xA0) {
      return "a C1 control is left";
    }
    at += length;
  }
  return "";
}

}  // namespace rk570::fuzz
