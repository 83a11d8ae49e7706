/*
 * Compares text without regard to ASCII letter case and cuts box texts at "|". SplitBoxText
 * returns views into the caller's text, while BoxTextLines copies the lines it keeps, so its
 * result may outlive that text.
 */
#include "data/text_rules.h"

#include <algorithm>

namespace rk570::data {

namespace {

unsigned char AsciiUpper(char c) {
  // As unsigned bytes, values above 127 sort after all ASCII characters, whether or not char is
  // signed.
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

}  // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = AsciiUpper(a[i]);
    const unsigned char y = AsciiUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::vector<std::string_view> SplitBoxText(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto bar = text.find('|');
    lines.push_back(text.substr(0, bar));
    // Without this break the last line would repeat forever, since npos + 1 is 0.
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return lines;
}

std::vector<std::string> BoxTextLines(std::string_view text) {
  std::vector<std::string> lines;
  for (const std::string_view line : SplitBoxText(text)) {
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

}  // namespace rk570::data
