#include "terminal/palette_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "terminal/frame_output.h"

namespace rk570::terminal {

namespace {

using Palette = std::array<int, 16>;  // 0xRRGGBB in DOS colour order

// The same colours as those terminals show the ANSI colour of each DOS colour.
constexpr Palette Xterm = {0x000000, 0x0000EE, 0x00CD00, 0x00CDCD, 0xCD0000, 0xCD00CD,
                           0xCDCD00, 0xE5E5E5, 0x7F7F7F, 0x5C5CFF, 0x00FF00, 0x00FFFF,
                           0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// VTE's own palette, where the terminal sets none: levels C0 and 3F/FF.
constexpr Palette Vte = {0x000000, 0x0000C0, 0x00C000, 0x00C0C0, 0xC00000, 0xC000C0,
                         0xC0C000, 0xC0C0C0, 0x3F3F3F, 0x3F3FFF, 0x3FFF3F, 0x3FFFFF,
                         0xFF3F3F, 0xFF3FFF, 0xFFFF3F, 0xFFFFFF};
// The Linux console starts with the VGA colours themselves.
constexpr std::array<const Palette*, 2> Usual = {&Xterm, &Vte};

constexpr double PlainContrast = 2.0;  // VGA pairs at least this far apart are meant to be read
constexpr double FaintContrast = 1.6;  // below this a pair is hard to read

// Relative luminance of an sRGB colour (0 black .. 1 white).
double Luminance(int rgb) {
  double sum = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    const double v = ((rgb >> (16 - 8 * k)) & 0xFF) / 255.0;
    sum += weights[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double Contrast(int a, int b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double WorstContrast(int fore, int back) {
  double worst = 100;
  for (const Palette* p : Usual) {
    worst = std::min(worst, Contrast(p->at(static_cast<std::size_t>(fore)),
                                     p->at(static_cast<std::size_t>(back))));
  }
  return std::min(worst, Contrast(VgaRgb(fore), VgaRgb(back)));
}

}  // namespace

bool HardToTellApartOnUsualPalettes(int fore, int back) {
  fore &= 15;
  back &= 15;
  if (fore == back) return false;
  return Contrast(VgaRgb(fore), VgaRgb(back)) >= PlainContrast &&
         WorstContrast(fore, back) < FaintContrast;
}

int PlainForegroundOn(int back) {
  constexpr int Black = 0, White = 15;
  return WorstContrast(Black, back & 15) >= WorstContrast(White, back & 15) ? Black : White;
}

}  // namespace rk570::terminal
