#pragma once
// The bytes that bring a terminal from one virtual screen to the next: only
// the cells that changed, with ANSI cursor moves and colour sequences, built
// as one string so that a frame leaves in one write. Pure, so the output for
// each colour depth is tested without a terminal.

#include <optional>
#include <string>
#include <string_view>

#include "ui/screen.h"

namespace rk570::terminal {

// How many colours the terminal shows. Mono: no colours, reverse video for a
// coloured background and bold for a bright foreground.
enum class ColourDepth { Mono, Eight, Sixteen, Palette256, TrueColour };

// "8", "16", "256", "truecolor"; nullopt for anything else.
std::optional<ColourDepth> ColourDepthNamed(std::string_view name);

// What the terminal can show: `chosen` when given; 24-bit colour when
// COLORTERM says so or the terminal is xterm or a VTE terminal (they show it
// whatever TERM says); else from the terminal description's colour count.
// XTERM_VERSION and VTE_VERSION count only while TERM is an xterm type: under
// screen, tmux or another terminal started from xterm they are inherited and
// describe the terminal outside.
struct ColourEnvironment {
  const char* colorterm = nullptr;
  const char* xtermVersion = nullptr;
  const char* vteVersion = nullptr;
  int terminfoColours = -1;
  const char* term = nullptr;  // TERM
};
ColourDepth ChooseColourDepth(std::optional<ColourDepth> chosen, const ColourEnvironment& env);

// The VGA palette value (0xRRGGBB) of a DOS colour, and the nearest entry of
// the 256-colour palette's colour cube and grey ramp.
int VgaRgb(int dos);
int NearestPalette256(int rgb);

// How much of its cell a glyph covers: a blank shows only the background,
// the full block only the foreground, any other glyph both.
enum class GlyphCover { None, Part, Full };

// The select-graphic-rendition sequence for a DOS colour attribute; it resets
// everything first, so it does not depend on what came before. At 16 and 8
// colours, for a glyph that shows both colours, a pair the usual palettes
// cannot tell apart is drawn in black or white, underlined (see
// palette_contrast.h); a blank keeps its colours and shows nothing, a full
// block keeps its colour.
std::string ColourSequence(ColourDepth depth, std::uint8_t attribute,
                           GlyphCover cover = GlyphCover::Part);

struct FrameCursor {
  int row = 0;  // 0: hidden
  int column = 0;
  // The program draws the cursor itself: the cell under it in its colours
  // swapped, and the terminal's own cursor hidden. For a terminal that cannot
  // shape its cursor into a block, or whose cursor a field can hide (urxvt
  // draws it in the default foreground, black on a black field).
  bool marked = false;
  bool operator==(const FrameCursor&) const = default;
};

// `shown` is what the terminal holds (nullptr: unknown, every cell is sent),
// with `shownCursor` the cursor of the frame that drew it. The terminal shows
// `rows` screen rows from `firstRow` on its rows 1, 2, ...; the others are
// left out. The text cursor is shown where `cursor` says (in screen rows),
// or stays hidden when it is out of view or marked.
std::string FrameBytes(const ui::Screen* shown, const ui::Screen& wanted, int rows,
                       ColourDepth depth, FrameCursor cursor, FrameCursor shownCursor = {},
                       int firstRow = 1);

}  // namespace rk570::terminal
