/*
 * Keeps the cells of the text screen and turns 1-based rows and columns into 0-based array
 * indexes. Single-cell writes test the position first, so text running past the right edge is
 * clipped instead of carried onto the next row.
 */
#include "ui/screen.h"

namespace rk570::ui {

void Screen::Put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  if (!Inside(row, column)) return;
  cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = {character,
                                                                                     attribute};
}

void Screen::PutText(int row, int column, std::string_view text, std::uint8_t attribute) {
  // Clipping is per character: five characters from column 78 show the first three, and text from
  // column -1 starts with its third character.
  for (char c : text) Put(row, column++, static_cast<std::uint8_t>(c), attribute);
}

void Screen::SetAttribute(int row, int column, std::uint8_t attribute) {
  if (!Inside(row, column)) return;
  cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].Attribute =
      attribute;
}

void Screen::Fill(std::uint8_t character, std::uint8_t attribute) {
  for (auto& row : cells_) row.fill({character, attribute});
}

Cell Screen::At(int row, int column) const {
  if (!Inside(row, column)) return {};
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string Screen::RowText(int row) const { return Text(row, 1, ScreenColumns); }

std::string Screen::Text(int row, int first, int last) const {
  std::string text;
  // Columns off the screen add a space each, so the length stays last - first + 1.
  for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(At(row, c).Character));
  return text;
}

}  // namespace rk570::ui
