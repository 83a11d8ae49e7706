#pragma once
// UTF-8 text and code page 437 bytes, for tests that read a real terminal's
// screen (the program itself converts cell by cell at its backend).

#include <string>
#include <string_view>

#include "ui/cp437.h"  // Cp437ToUtf8

namespace rk570::ui {

// Code page 437 bytes for UTF-8 text read off a terminal. Undecodable UTF-8
// and characters without a glyph become `replacement`.
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');

}  // namespace rk570::ui
