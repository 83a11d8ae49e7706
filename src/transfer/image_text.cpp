/*
 * Writes a radio image as address-labelled hex lines and reads such text back into an image.
 * Parsing first cuts the text into lines, then takes the blocks in order, checking each line's
 * address before its bytes, and stops at the first fault with a message that names the line. Both
 * directions work out the address from the block number, so the text cannot move a block to
 * another place.
 */
#include "transfer/image_text.h"

#include <cstddef>
#include <vector>

namespace rk570::transfer {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Writes the highest digit first and drops bits above the asked width: 0x110 in 4 digits gives
// 0110.
void AppendHex(std::string& text, unsigned value, int digits) {
  for (int d = digits - 1; d >= 0; --d) text.push_back(HexDigits[(value >> (4 * d)) & 0xF]);
}

// At most 12 characters of an offending item, control bytes escaped, so that a message stays
// one readable line whatever the input holds.
std::string Quoted(std::string_view item) {
  std::string text;
  for (char c : item.substr(0, 12)) {
    // A plain char may be signed; as an unsigned byte, values from 0x80 up fail the range test
    // below and are escaped like control bytes, a tab as \x09.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(c);
    } else {
      text += "\\x";
      AppendHex(text, byte, 2);
    }
  }
  if (item.size() > 12) text += "...";
  return "\"" + text + "\"";
}

// The lines are views into text, so they stay valid only as long as its characters do.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    // Without a further line feed the line runs to the end of the text, and begin then lands one
    // past the size, which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    // The carriage return goes first, so that blanks in front of it are stripped as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.push_back(line);
    begin = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::string FormatImageText(const RadioImage& image) {
  std::string text;
  for (int block = 0; block < ImageTextLineCount; ++block) {
    AppendHex(text, static_cast<unsigned>(RadioImageBase + 16 * block), 4);
    text += ":";
    for (int k = 0; k < 16; ++k) {
      text += " ";
      AppendHex(text, image[static_cast<std::size_t>(16 * block + k)], 2);
    }
    text += "\n";
  }
  return text;
}

Result<RadioImage> ParseImageText(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  RadioImage parsed{};
  for (int block = 0; block < ImageTextLineCount; ++block) {
    const std::string where = "line " + std::to_string(block + 1) + ": ";
    std::string address;
    AppendHex(address, static_cast<unsigned>(RadioImageBase + 16 * block), 4);
    if (static_cast<std::size_t>(block) >= lines.size()) {
      return Fail(FailureKind::BadInput, where + "missing: an image has " +
                                             std::to_string(ImageTextLineCount) +
                                             " lines, the block at " + address + " is not there");
    }
    std::string_view line = lines[static_cast<std::size_t>(block)];
    const auto colon = line.find(':');
    std::string_view head = line.substr(0, colon);
    // Without a colon, head is the whole line and could still be 4 characters long, so the colon
    // is checked by itself. This also keeps remove_prefix below from being reached with npos.
    bool addressMatches = colon != std::string_view::npos && head.size() == 4;
    for (std::size_t i = 0; addressMatches && i < 4; ++i) {
      const int digit = HexValue(head[i]);
      // The digit is turned back into its upper-case form before comparing, so 01a0 matches 01A0.
      addressMatches = digit >= 0 && HexDigits[digit] == address[i];
    }
    if (!addressMatches) {
      return Fail(FailureKind::BadInput, where + "expected the address " + address +
                                             " and a colon, found " + Quoted(line));
    }
    line.remove_prefix(colon + 1);
    int count = 0;
    while (true) {
      const auto start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const std::string_view item = line.substr(0, line.find(' '));
      line.remove_prefix(item.size());
      if (item.size() != 2 || HexValue(item[0]) < 0 || HexValue(item[1]) < 0) {
        return Fail(FailureKind::BadInput,
                    where + Quoted(item) + " is not a byte in two hex digits");
      }
      // This check comes before the write, so the index stays at most 16 * 23 + 15 = 383, the last
      // byte of the image.
      if (count == 16) {
        return Fail(FailureKind::BadInput, where + "more than 16 bytes");
      }
      parsed[static_cast<std::size_t>(16 * block + count)] =
          static_cast<std::uint8_t>(16 * HexValue(item[0]) + HexValue(item[1]));
      ++count;
    }
    if (count != 16) {
      return Fail(FailureKind::BadInput,
                  where + "16 bytes expected, found " + std::to_string(count));
    }
  }
  // Trailing empty lines are already gone from the list, so a 25th entry means that more text
  // follows the last block.
  if (lines.size() > static_cast<std::size_t>(ImageTextLineCount)) {
    return Fail(FailureKind::BadInput, "line " + std::to_string(ImageTextLineCount + 1) +
                                           ": an image has only " +
                                           std::to_string(ImageTextLineCount) + " lines");
  }
  return parsed;
}

}  // namespace rk570::transfer
