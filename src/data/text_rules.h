#pragma once
// The rules of text that the screen, the files and the command line share:
// digits, letter case, and the lines of a box text.

#include <string>
#include <string_view>
#include <vector>

namespace rk570::data {

// '0' to '9' only; a key code or a byte of any other value is no digit.
constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Names and words are matched without regard to letter case (ASCII letters
// only). CompareIgnoringCase orders like strcmp with the letters taken as
// capitals.
int CompareIgnoringCase(std::string_view a, std::string_view b);
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return CompareIgnoringCase(a, b) == 0;
}

// The lines of a box text as a box shows them: "|" separates them, and a "|"
// at the very end starts no further line.
std::vector<std::string_view> SplitBoxText(std::string_view text);

// The lines of a box text, the empty ones left out: what the command line
// prints in place of a box.
std::vector<std::string> BoxTextLines(std::string_view text);

}  // namespace rk570::data
