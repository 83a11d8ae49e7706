#include "terminal/frame_output.h"

#include <algorithm>
#include <cstring>

#include "terminal/palette_contrast.h"
#include "ui/cp437.h"

namespace rk570::terminal {

namespace {

// DOS colour numbers in the ANSI order: the red and blue bits swap places.
int AnsiOf(int dos) {
  constexpr int Base[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return Base[dos & 7] + (dos & 8);
}

bool Is(const char* value, const char* wanted) {
  return value != nullptr && std::strcmp(value, wanted) == 0;
}
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

std::string Rgb(int rgb) {
  return std::to_string((rgb >> 16) & 0xFF) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

// How much of a cell its glyph covers: nothing (a blank, NUL, the
// non-breaking blank), all of it (the full block), or part.
GlyphCover CoverOf(std::uint8_t character) {
  if (character == ' ' || character == 0x00 || character == 0xFF) return GlyphCover::None;
  if (character == 0xDB) return GlyphCover::Full;
  return GlyphCover::Part;
}

std::string MoveTo(int row, int column) {
  return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::optional<ColourDepth> ColourDepthNamed(std::string_view name) {
  if (name == "8") return ColourDepth::Eight;
  if (name == "16") return ColourDepth::Sixteen;
  if (name == "256") return ColourDepth::Palette256;
  if (name == "truecolor") return ColourDepth::TrueColour;
  return std::nullopt;
}

ColourDepth ChooseColourDepth(std::optional<ColourDepth> chosen, const ColourEnvironment& env) {
  if (chosen) return *chosen;
  const bool xtermType = env.term != nullptr && std::strncmp(env.term, "xterm", 5) == 0;
  if (Is(env.colorterm, "truecolor") || Is(env.colorterm, "24bit") ||
      (xtermType && (Set(env.xtermVersion) || Set(env.vteVersion)))) {
    return ColourDepth::TrueColour;
  }
  if (env.terminfoColours >= 256) return ColourDepth::Palette256;
  if (env.terminfoColours >= 16) return ColourDepth::Sixteen;
  if (env.terminfoColours >= 8) return ColourDepth::Eight;
  return ColourDepth::Mono;
}

int VgaRgb(int dos) {
  constexpr int Palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return Palette[dos & 15];
}

int NearestPalette256(int rgb) {
  constexpr int Levels[6] = {0, 95, 135, 175, 215, 255};
  const int channel[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
  auto distance = [&](int r, int g, int b) {
    return (r - channel[0]) * (r - channel[0]) + (g - channel[1]) * (g - channel[1]) +
           (b - channel[2]) * (b - channel[2]);
  };
  int best = 16, bestDistance = 1 << 30;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        const int d = distance(Levels[r], Levels[g], Levels[b]);
        if (d < bestDistance) {
          bestDistance = d;
          best = 16 + 36 * r + 6 * g + b;
        }
      }
    }
  }
  for (int k = 0; k < 24; ++k) {
    const int v = 8 + 10 * k;
    const int d = distance(v, v, v);
    if (d < bestDistance) {
      bestDistance = d;
      best = 232 + k;
    }
  }
  return best;
}

std::string ColourSequence(ColourDepth depth, std::uint8_t attribute, GlyphCover cover) {
  // Only a glyph that shows both colours can be lost in a faint pair.
  const bool pair = cover == GlyphCover::Part;
  const int fore = ui::ForegroundOf(attribute);
  const int back = ui::BackgroundOf(attribute);
  std::string sgr = "\033[0";
  switch (depth) {
    case ColourDepth::Mono:
      if (fore >= 8) sgr += ";1";
      if (back != ui::Black) sgr += ";7";
      break;
    case ColourDepth::Eight: {
      // Bold gives the bright foregrounds; dark grey is bold black. The
      // background loses its bright half.
      const bool faint = pair && fore != back && HardToTellApartOnUsualPalettes(fore, back & 7);
      const int f = faint ? PlainForegroundOn(back & 7) : fore;
      if (f >= 8) sgr += ";1";
      if (faint) sgr += ";4";
      sgr += ";3" + std::to_string(AnsiOf(f) & 7) + ";4" + std::to_string(AnsiOf(back) & 7);
      break;
    }
    case ColourDepth::Sixteen: {
      // A pair the terminal's palette may not tell apart is drawn in black or
      // white, underlined, so that it still stands out from its neighbours.
      const bool faint = pair && HardToTellApartOnUsualPalettes(fore, back);
      const int f = AnsiOf(faint ? PlainForegroundOn(back) : fore), b = AnsiOf(back);
      if (faint) sgr += ";4";
      sgr += ";" + std::to_string(f < 8 ? 30 + f : 82 + f);
      sgr += ";" + std::to_string(b < 8 ? 40 + b : 92 + b);
      break;
    }
    case ColourDepth::Palette256:
      sgr += ";38;5;" + std::to_string(NearestPalette256(VgaRgb(fore))) + ";48;5;" +
             std::to_string(NearestPalette256(VgaRgb(back)));
      break;
    case ColourDepth::TrueColour:
      sgr += ";38;2;" + Rgb(VgaRgb(fore)) + ";48;2;" + Rgb(VgaRgb(back));
      break;
  }
  return sgr + "m";
}

std::string FrameBytes(const ui::Screen* shown, const ui::Screen& wanted, int rows,
                       ColourDepth depth, FrameCursor cursor, FrameCursor shownCursor,
                       int firstRow) {
  auto markedAt = [](const FrameCursor& c, int row, int column) {
    return c.marked && c.row == row && c.column == column;
  };
  const int lastRow = std::min(firstRow + rows - 1, static_cast<int>(ui::ScreenRows));
  std::string out;
  out.reserve(shown == nullptr ? 40000 : 2000);
  out += "\033[?25l";           // no cursor flying over the screen while it is drawn
  int atRow = 0, atColumn = 0;  // where the terminal's cursor is; 0 unknown
  std::string sgr;              // the colours the terminal draws in; empty unknown
  for (int row = std::max(firstRow, 1); row <= lastRow; ++row) {
    const int terminalRow = row - firstRow + 1;
    for (int column = 1; column <= ui::ScreenColumns; ++column) {
      const ui::Cell cell = wanted.At(row, column);
      const bool marked = markedAt(cursor, row, column);
      if (shown != nullptr && cell == shown->At(row, column) &&
          marked == markedAt(shownCursor, row, column)) {
        continue;
      }
      if (terminalRow != atRow || column != atColumn) out += MoveTo(terminalRow, column);
      const std::string cellSgr = ColourSequence(
          depth, marked ? ui::Reversed(cell.Attribute) : cell.Attribute, CoverOf(cell.Character));
      if (cellSgr != sgr) {
        out += cellSgr;
        sgr = cellSgr;
      }
      const char byte = static_cast<char>(cell.Character);
      out += ui::Cp437ToUtf8({&byte, 1});
      atRow = terminalRow;
      // After the last column the terminal's cursor position is not to be relied on.
      atColumn = column < ui::ScreenColumns ? column + 1 : 0;
    }
  }
  out += "\033[0m";
  if (!cursor.marked && cursor.row >= firstRow && cursor.row <= lastRow) {
    out += MoveTo(cursor.row - firstRow + 1, cursor.column);
    out += "\033[?25h";
  }
  return out;
}

}  // namespace rk570::terminal
