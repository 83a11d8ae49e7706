#pragma once
// Code page 437, the PC character set the screen cells hold, and Unicode.
// The conversion happens only where text leaves for (or arrives from) a
// real terminal; every byte, control bytes included, has a visible glyph.

#include <cstdint>
#include <string>
#include <string_view>

namespace rk570::ui {

// The Unicode character shown for a code page 437 byte.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is `character`; 0 when code page 437 has none (the
// byte 0 itself is shown as a blank, so it is never a real answer).
std::uint8_t UnicodeToCp437(char32_t character);

// UTF-8 text for a run of code page 437 bytes, and back. Undecodable UTF-8
// and characters without a glyph become `replacement`.
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');

}  // namespace rk570::ui
