// The code page 437 table and the key mapping of the terminal backend.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include "support/utf8_text.h"
#include "ui/cp437.h"
#include "ui/curses_keys.h"

namespace rk570::ui {
namespace {

TEST(Cp437, GlyphsOfControlBytesLettersAndBoxDrawing) {
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'},
      {0x1B, U'\u2190'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
      {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFB, U'\u221A'},
      {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, glyph] : cases) {
    EXPECT_EQ(Cp437ToUnicode(byte), glyph) << "byte " << int{byte};
  }
}

TEST(Cp437, NoByteReachesTheTerminalAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0))
        << "byte " << b;
  }
}

TEST(Cp437, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(Cp437ToUtf8("\xC4\x1B[2J"), "\u2500\u2190[2J");
  EXPECT_EQ(Utf8ToCp437("a\xFF" "b\u4E00"), "a?b?") << "bad UTF-8 and glyphs without a byte";
}

TEST(CursesKeys, TerminalKeysBecomePcKeys) {
  struct Case {
    int code;
    bool isKeyCode;
    Key key;
  };
  const Case cases[] = {
      {KEY_F(1), true, keys::F1},       {KEY_F(10), true, keys::F10},
      {KEY_F(11), true, keys::None},    {KEY_UP, true, keys::Up},
      {KEY_DOWN, true, keys::Down},     {KEY_LEFT, true, keys::Left},
      {KEY_RIGHT, true, keys::Right},   {KEY_HOME, true, keys::Home},
      {KEY_END, true, keys::End},       {KEY_PPAGE, true, keys::PageUp},
      {KEY_NPAGE, true, keys::PageDown}, {KEY_IC, true, keys::Insert},
      {KEY_DC, true, keys::Delete},     {KEY_BACKSPACE, true, keys::Backspace},
      {KEY_BTAB, true, keys::ShiftTab}, {KEY_ENTER, true, keys::Enter},
      {127, false, keys::Backspace},    {8, false, keys::Backspace},
      {10, false, keys::Enter},         {13, false, keys::Enter},
      {24, false, keys::CtrlX},         {9, false, keys::Tab},
      {27, false, keys::Escape},        {'a', false, 'a'},
      {0x00E9, false, 0x82},            // typed e-acute is the PC's byte 0x82
      {0x4E00, false, keys::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyFromCurses(c.code, c.isKeyCode), c.key) << "code " << c.code;
  }
}

TEST(TextInBox, AVerticalBarInTheTextIsShownAsTheBoxLine) {
  EXPECT_EQ(TextInBox("A|B||"),
            "A\xB3"
            "B\xB3\xB3");
  EXPECT_EQ(TextInBox("TEST.DAT"), "TEST.DAT");
  EXPECT_EQ(static_cast<std::uint8_t>(TextInBox("|")[0]), box::Vertical);
}

TEST(CursesKeys, EscapeThenALetterIsAlt) {
  EXPECT_EQ(AltKeyAfterEscape('f'), keys::AltOf('F'));
  EXPECT_EQ(AltKeyAfterEscape('X'), keys::AltOf('x'));
  EXPECT_EQ(AltKeyAfterEscape('1'), keys::AltOf('1'));
  EXPECT_EQ(AltKeyAfterEscape(27), keys::None);
  EXPECT_EQ(AltKeyAfterEscape('['), keys::None);
}

TEST(CursesKeys, UnknownKeySequencesAreRecognisedToTheirEnd) {
  EXPECT_TRUE(StartsEscapeSequence('['));
  EXPECT_TRUE(StartsEscapeSequence('O'));
  EXPECT_FALSE(StartsEscapeSequence('f'));
  // ESC [ 1 ; 5 A (Ctrl+Up): parameters and separators go on, the letter ends it.
  for (char c : std::string("0123456789;")) EXPECT_FALSE(EndsControlSequence(c)) << c;
  for (char c : std::string("A~@zP")) EXPECT_TRUE(EndsControlSequence(c)) << c;
}

}  // namespace
}  // namespace rk570::ui
