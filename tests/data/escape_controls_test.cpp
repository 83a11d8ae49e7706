#include "data/escape_controls.h"

#include <gtest/gtest.h>

#include <string>

namespace rk570::data {
namespace {

TEST(EscapeControls, ControlBytesAreShownEscapedAndPrintableTextStays) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"TEST.DAT", "TEST.DAT"},
      {"", ""},
      {"X\033]0;PWNED\007.DAT", "X\\033]0;PWNED\\a.DAT"},            // sets a title
      {"\033]52;c;SGVsbG8=\033\\", "\\033]52;c;SGVsbG8=\\033\\\\"},  // writes the clipboard
      {std::string("A\0B", 3), "A\\000B"},
      {"\t\n\r\b\f\v", "\\t\\n\\r\\b\\f\\v"},
      {"\x01\x1F\x7F", "\\001\\037\\177"},
      {"C:\\DATA", "C:\\\\DATA"},
      {"K\xC3\x96LN \xE2\x82\xAC \xF0\x9F\x93\xBB", "K\xC3\x96LN \xE2\x82\xAC \xF0\x9F\x93\xBB"},
      {"\xC2\x9B"
       "31m\xC2\x9D",
       "\\302\\23331m\\302\\235"},  // CSI and OSC as C1 controls
      {"\xC2\xA0", "\xC2\xA0"},     // no-break space is text
      {"A\x9B"
       "B",
       "A?B"},  // a lone 8-bit CSI
      {"\xFF\xFE", "??"},
      {"\xC3", "?"},                 // cut short
      {"\xC0\x80", "??"},            // overlong NUL
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      // The controls of text direction: the name must show in the order it is.
      {"abc\xE2\x80\xAETAD.EXE", "abc\\342\\200\\256TAD.EXE"},         // U+202E
      {"\xE2\x80\x8E\xE2\x80\x8F", "\\342\\200\\216\\342\\200\\217"},  // U+200E, U+200F
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC",
       "\\342\\200\\252\\342\\200\\253\\342\\200\\254"},  // U+202A to U+202C
      {"\xE2\x80\xAD", "\\342\\200\\255"},                // U+202D
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
       "\\342\\201\\246\\342\\201\\247\\342\\201\\250\\342\\201\\251"},  // U+2066 to U+2069
      // Their neighbours are text.
      {"\xE2\x80\x8D\xE2\x80\x90\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
       "\xE2\x80\x8D\xE2\x80\x90\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace rk570::data
