#pragma once
// Code page 437, the PC character set the screen cells hold, and Unicode.
// The conversion happens only where text leaves for (or arrives from) a
// real terminal; every byte, control bytes included, has a visible glyph.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rk570::ui {

// The single-line box-drawing glyphs of code page 437. A tee is named for the
// border it sits on: a rule across a window or a menu starts with LeftTee on
// the left border and ends with RightTee on the right one.
namespace box {
constexpr std::uint8_t Horizontal = 0xC4;
constexpr std::uint8_t Vertical = 0xB3;
constexpr std::uint8_t TopLeft = 0xDA;
constexpr std::uint8_t TopRight = 0xBF;
constexpr std::uint8_t BottomLeft = 0xC0;
constexpr std::uint8_t BottomRight = 0xD9;
constexpr std::uint8_t LeftTee = 0xC3;   // the stem points right, into the box
constexpr std::uint8_t RightTee = 0xB4;  // the stem points left, into the box
}  // namespace box

// A text as a box shows it: "|" separates a box's lines, so a "|" that is part
// of the text (a file or device name, a system message) is shown as the box
// drawing set's vertical line instead.
std::string TextInBox(std::string_view text);

// The Unicode character shown for a code page 437 byte.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is `character`; 0 when code page 437 has none (the
// byte 0 itself is shown as a blank, so it is never a real answer).
std::uint8_t UnicodeToCp437(char32_t character);

// The UTF-8 text that shows a run of code page 437 bytes on a terminal.
std::string Cp437ToUtf8(std::string_view bytes);

// The character UTF-8 text begins with: its code and how many bytes it takes.
// Length 0: the text ends before the character does (the rest may still
// come). Not valid (length 1): the first byte begins no character.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
  bool valid = false;
};
Utf8Character FirstUtf8Character(std::string_view utf8);

}  // namespace rk570::ui
