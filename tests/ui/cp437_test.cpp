// The code page 437 table.
#include "ui/cp437.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/utf8_text.h"

namespace rk570::ui {
namespace {

// Byte 0x00 shares the blank with 0x20, while the other control bytes listed have glyphs of their
// own.
TEST(Cp437, GlyphsOfControlBytesLettersAndBoxDrawing) {
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'}, {0x1B, U'\u2190'},
      {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
      {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
      {0xFB, U'\u221A'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, glyph] : cases) {
    EXPECT_EQ(Cp437ToUnicode(byte), glyph) << "byte " << int{byte};
  }
}

TEST(Cp437, NoByteReachesTheTerminalAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    // The conditions shut out 0x00 to 0x1F, 0x7F and 0x80 to 0x9F. Byte 0xFF passes narrowly: its
    // glyph U+00A0 is the first code above the last range.
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << "byte " << b;
  }
}

TEST(Cp437, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  // Starts at 1 because bytes 0x00 and 0x20 both become a blank, so the way back cannot tell them
  // apart.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  // The escape byte turns into an arrow, which leaves "[2J" as plain text instead of a command
  // that clears the screen.
  EXPECT_EQ(Cp437ToUtf8("\xC4\x1B[2J"), "\u2500\u2190[2J");
  // The literal is split because a hex escape takes in all hex digits that follow, and 'b' is one.
  EXPECT_EQ(Utf8ToCp437("a\xFF"
                        "b\u4E00"),
            "a?b?")
      << "bad UTF-8 and glyphs without a byte";
}

// When valid is false, length tells the two failures apart: 0 means wait for more bytes, 1 means a
// bad byte to step over.
TEST(Cp437, TheFirstUtf8CharacterOfAText) {
  const struct {
    const char* what;
    std::string_view text;
    Utf8Character expected;
  } cases[] = {
      {"ASCII", "ab", {U'a', 1, true}},
      {"two bytes", "\xC3\xA6x", {U'\u00E6', 2, true}},
      {"three bytes", "\xE2\x94\x80", {U'\u2500', 3, true}},
      {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600', 4, true}},
      {"cut short: the rest may come", "\xE2\x94", {0, 0, false}},
      {"nothing yet", "", {0, 0, false}},
      {"a lead byte followed by ASCII", "\xE6x", {0, 1, false}},
      {"a continuation byte first", "\xA6", {0, 1, false}},
      {"an overlong lead", "\xC0\x80", {0, 1, false}},
  };
  for (const auto& c : cases) {
    const Utf8Character got = FirstUtf8Character(c.text);
    EXPECT_EQ(got.code, c.expected.code) << c.what;
    EXPECT_EQ(got.length, c.expected.length) << c.what;
    EXPECT_EQ(got.valid, c.expected.valid) << c.what;
  }
}

TEST(TextInBox, AVerticalBarInTheTextIsShownAsTheBoxLine) {
  EXPECT_EQ(TextInBox("A|B||"),
            "A\xB3"
            "B\xB3\xB3");
  EXPECT_EQ(TextInBox("TEST.DAT"), "TEST.DAT");
  EXPECT_EQ(static_cast<std::uint8_t>(TextInBox("|")[0]), box::Vertical);
}

}  // namespace
}  // namespace rk570::ui
