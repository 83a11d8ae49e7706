#pragma once
// The virtual 80x25 text screen: cells of a code page 437 byte and a DOS
// colour attribute. Rows and columns are 1-based; row 1 is the menu bar.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rk570::ui {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;

// DOS colour numbers.
enum Colour : std::uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGrey = 7,
  DarkGrey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15
};

constexpr std::uint8_t MakeAttribute(int fore, int back) {
  return static_cast<std::uint8_t>((fore & 0x0F) | ((back & 0x0F) << 4));
}
constexpr int ForegroundOf(std::uint8_t attribute) { return attribute & 0x0F; }
constexpr int BackgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x0F; }
// The attribute with foreground and background swapped.
constexpr std::uint8_t Reversed(std::uint8_t attribute) {
  return MakeAttribute(BackgroundOf(attribute), ForegroundOf(attribute));
}

struct Cell {
  std::uint8_t Character = ' ';
  std::uint8_t Attribute = MakeAttribute(LightGrey, Black);
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen final {
 public:
  Screen() { Fill(' ', MakeAttribute(LightGrey, Black)); }

  // Out-of-range positions are ignored on write and read as a blank cell.
  void Put(int row, int column, std::uint8_t character, std::uint8_t attribute);
  void PutText(int row, int column, std::string_view text, std::uint8_t attribute);
  void SetAttribute(int row, int column, std::uint8_t attribute);
  void Fill(std::uint8_t character, std::uint8_t attribute);
  Cell At(int row, int column) const;

  // Characters of one row (80 bytes), or of columns first..last inclusive.
  std::string RowText(int row) const;
  std::string Text(int row, int first, int last) const;

  static bool Inside(int row, int column) {
    return row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns;
  }

  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> cells_{};
};

}  // namespace rk570::ui
