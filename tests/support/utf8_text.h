#pragma once
// UTF-8 text and code page 437 bytes, for tests that read a real terminal's
// screen (the program itself converts cell by cell at its backend).

#include <string>
#include <string_view>

namespace rk570::ui {

// UTF-8 text for a run of code page 437 bytes, and back. Undecodable UTF-8
// and characters without a glyph become `replacement`.
std::string Cp437ToUtf8(std::string_view bytes);
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');

}  // namespace rk570::ui
