#include "support/utf8_text.h"

#include <cstddef>
#include <cstdint>

#include "ui/cp437.h"

namespace rk570::ui {

std::string Utf8ToCp437(std::string_view utf8, char replacement) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > utf8.size()) {
      out += replacement;
      ++i;
      continue;
    }
    char32_t c = length == 1   ? lead
                 : length == 2 ? (lead & 0x1F)
                 : length == 3 ? (lead & 0x0F)
                               : (lead & 0x07);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += replacement;
      ++i;
      continue;
    }
    i += length;
    const std::uint8_t byte = c == 0x20 ? std::uint8_t{0x20} : UnicodeToCp437(c);
    out += byte == 0 ? replacement : static_cast<char>(byte);
  }
  return out;
}

}  // namespace rk570::ui
