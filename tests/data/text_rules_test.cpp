// The text rules shared by the screen, the files and the command line.
#include "data/text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace rk570::data {
namespace {

TEST(LetterCase, CompareWithoutRegardToLetterCase) {
  const struct {
    const char* a;
    const char* b;
    // The exact value expected, not just its sign: -1, 0 or 1. A text that is a prefix of the
    // other comes first, so "ab" against "ABC" gives -1.
    int order;
  } cases[] = {
      {"test.dat", "TEST.DAT", 0}, {"abc", "ABD", -1}, {"ABD", "abc", 1},
      {"ab", "ABC", -1},           {"", "", 0},        {"a_b", "A^B", 1},  // '_' > '^'
      {"\xE4", "\xC4", 1},  // only ASCII letters have a capital
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareIgnoringCase(c.a, c.b), c.order) << c.a << " " << c.b;
    EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.order == 0) << c.a << " " << c.b;
  }
}

TEST(Digits, OnlyTheTenAsciiDigits) {
  const struct {
    // An int, so that '0' + 256 arrives as 304; cut to a byte it would be 48, the digit '0'.
    int c;
    bool digit;
  } cases[] = {
      {'0', true},        {'5', true},  {'9', true},     {'/', false}, {':', false},
      {'O', false},       {' ', false}, {'\xB2', false},  // a superscript two in Latin-1
      {'0' + 256, false},                                 // a key code beyond a byte
  };
  for (const auto& c : cases) EXPECT_EQ(IsDigit(c.c), c.digit) << c.c;
}

TEST(BoxText, LinesAreSeparatedByBars) {
  using Lines = std::vector<std::string>;
  // A bar ends a line rather than starting one: "A||" is "A" and one empty line, with nothing
  // after the last bar. The shown lines keep empty ones; the printed lines leave them out.
  const struct {
    std::string_view text;
    Lines shown;
    Lines printed;
  } cases[] = {
      {"Invalid Input|", {"Invalid Input"}, {"Invalid Input"}},
      {"Line one|Line two", {"Line one", "Line two"}, {"Line one", "Line two"}},
      {"A||B|", {"A", "", "B"}, {"A", "B"}},
      {"|A", {"", "A"}, {"A"}},
      {"A||", {"A", ""}, {"A"}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string_view> split = SplitBoxText(c.text);
    // The pieces are string views, copied into strings here to compare with the expected lines.
    EXPECT_EQ(Lines(split.begin(), split.end()), c.shown) << c.text;
    EXPECT_EQ(BoxTextLines(c.text), c.printed) << c.text;
  }
}

}  // namespace
}  // namespace rk570::data
