/*
 * Decodes from the front of the view, one character at a time, until nothing is left.
 */
#include "support/utf8_text.h"

#include <cstdint>

#include "ui/cp437.h"

namespace rk570::ui {

std::string Utf8ToCp437(std::string_view utf8, char replacement) {
  std::string out;
  while (!utf8.empty()) {
    const Utf8Character c = FirstUtf8Character(utf8);
    if (!c.valid) {
      out += replacement;
      // Skips a single byte, so decoding is tried again at the very next one.
      utf8.remove_prefix(1);
      continue;
    }
    utf8.remove_prefix(c.length);
    const std::uint8_t byte = UnicodeToCp437(c.code);
    out += byte == 0 ? replacement : static_cast<char>(byte);
  }
  return out;
}

}  // namespace rk570::ui
