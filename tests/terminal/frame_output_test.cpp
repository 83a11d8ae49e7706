// The bytes a frame sends: colours for each depth, only changed cells, 80x24.
#include "terminal/frame_output.h"

#include <gtest/gtest.h>

#include <string>

namespace rk570::terminal {
namespace {

using ui::MakeAttribute;
using ui::Screen;
using enum ui::Colour;

TEST(FrameOutput, ColourDepthFromTheEnvironment) {
  struct Case {
    const char* what;
    std::optional<ColourDepth> chosen;
    ColourEnvironment env;
    ColourDepth expected;
  };
  const Case cases[] = {
      {"COLORTERM truecolor", {}, {"truecolor", nullptr, nullptr, 8}, ColourDepth::TrueColour},
      {"COLORTERM 24bit", {}, {"24bit", nullptr, nullptr, 256}, ColourDepth::TrueColour},
      {"xterm with TERM=xterm",
       {},
       {nullptr, "XTerm(379)", nullptr, 8, "xterm"},
       ColourDepth::TrueColour},
      {"a VTE terminal",
       {},
       {nullptr, nullptr, "7006", 256, "xterm-256color"},
       ColourDepth::TrueColour},
      {"urxvt", {}, {"rxvt-xpm", nullptr, nullptr, 256}, ColourDepth::Palette256},
      {"16 colours", {}, {nullptr, nullptr, nullptr, 16}, ColourDepth::Sixteen},
      {"Linux console", {}, {nullptr, nullptr, nullptr, 8}, ColourDepth::Eight},
      {"vt100", {}, {nullptr, nullptr, nullptr, -1}, ColourDepth::Mono},
      {"--colors 8 wins", ColourDepth::Eight, {"truecolor", "1", "1", 256}, ColourDepth::Eight},
      // Started from xterm or a VTE terminal, the variables are inherited.
      {"GNU screen in xterm",
       {},
       {nullptr, "XTerm(379)", nullptr, 256, "screen.xterm-256color"},
       ColourDepth::Palette256},
      {"tmux in a VTE terminal",
       {},
       {nullptr, nullptr, "7006", 256, "tmux-256color"},
       ColourDepth::Palette256},
      {"urxvt started from xterm",
       {},
       {nullptr, "XTerm(379)", nullptr, 88, "rxvt-unicode"},
       ColourDepth::Sixteen},
      {"screen in xterm, 8 colours",
       {},
       {nullptr, "XTerm(379)", nullptr, 8, "screen"},
       ColourDepth::Eight},
      {"no TERM", {}, {nullptr, "XTerm(379)", nullptr, -1, nullptr}, ColourDepth::Mono},
      {"COLORTERM under screen still counts",
       {},
       {"truecolor", nullptr, nullptr, 8, "screen"},
       ColourDepth::TrueColour},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColourDepth(c.chosen, c.env), c.expected) << c.what;
  }
  EXPECT_EQ(ColourDepthNamed("truecolor"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthNamed("256"), ColourDepth::Palette256);
  EXPECT_FALSE(ColourDepthNamed("24bit"));
}

// A DOS attribute on a colour depth and the sequence that draws it.
struct ColourCase {
  const char* what;
  ColourDepth depth;
  std::uint8_t attribute;
  std::string expected;
};

template <std::size_t N>
void ExpectColourSequences(const ColourCase (&cases)[N]) {
  for (const ColourCase& c : cases) {
    EXPECT_EQ(ColourSequence(c.depth, c.attribute), c.expected) << c.what;
  }
}

TEST(FrameOutput, DosColoursOnEachDepth) {
  const ColourCase cases[] = {
      {"white on light grey, 24-bit", ColourDepth::TrueColour, MakeAttribute(White, LightGrey),
       "\033[0;38;2;255;255;255;48;2;170;170;170m"},
      {"brown, 24-bit", ColourDepth::TrueColour, MakeAttribute(Brown, Black),
       "\033[0;38;2;170;85;0;48;2;0;0;0m"},
      {"white on light grey, 256: the grey ramp", ColourDepth::Palette256,
       MakeAttribute(White, LightGrey), "\033[0;38;5;231;48;5;248m"},
      {"dark grey on blue, 256", ColourDepth::Palette256, MakeAttribute(DarkGrey, Blue),
       "\033[0;38;5;240;48;5;19m"},
      {"blue is ANSI 4, light red ANSI 9", ColourDepth::Sixteen, MakeAttribute(LightRed, Blue),
       "\033[0;91;44m"},
      {"shadow on 8 colours: dark grey is bold black", ColourDepth::Eight,
       MakeAttribute(DarkGrey, Black), "\033[0;1;30;40m"},
      {"bright background on 8 colours", ColourDepth::Eight, MakeAttribute(Black, LightCyan),
       "\033[0;30;46m"},
      {"monochrome", ColourDepth::Mono, MakeAttribute(White, Blue), "\033[0;1;7m"},
  };
  ExpectColourSequences(cases);
}

// White on light grey (the focus brackets of a box, the access letters of
// the monochrome menus) is #FFFFFF on #E5E5E5 in xterm's palette: at 16 and
// 8 colours it is drawn black, underlined, on grey. Pairs that every usual
// palette tells apart keep their colours; the 256-colour and 24-bit
// palettes are exact.
TEST(FrameOutput, PairsTheUsualPalettesCannotTellApartStandOut) {
  const ColourCase cases[] = {
      {"focus brackets, 16", ColourDepth::Sixteen, MakeAttribute(White, LightGrey),
       "\033[0;4;30;47m"},
      {"focus brackets, 8", ColourDepth::Eight, MakeAttribute(White, LightGrey), "\033[0;4;30;47m"},
      {"unfocused brackets, 16", ColourDepth::Sixteen, MakeAttribute(Black, LightGrey),
       "\033[0;30;47m"},
      {"yellow on grey, 16", ColourDepth::Sixteen, MakeAttribute(Yellow, LightGrey),
       "\033[0;4;30;47m"},
      {"light red on red, 16: white is plainer", ColourDepth::Sixteen, MakeAttribute(LightRed, Red),
       "\033[0;4;97;41m"},
      {"light red on red, 8: bold white", ColourDepth::Eight, MakeAttribute(LightRed, Red),
       "\033[0;1;4;37;41m"},
      {"white on white at 8 colours stays unseen", ColourDepth::Eight, MakeAttribute(White, White),
       "\033[0;1;37;47m"},
      {"white on bright cyan at 8: on cyan, plain", ColourDepth::Eight,
       MakeAttribute(White, LightCyan), "\033[0;1;37;46m"},
      {"colour menus' access letter: red on grey", ColourDepth::Sixteen,
       MakeAttribute(Red, LightGrey), "\033[0;31;47m"},
      {"the selected entry's access letter, white on black", ColourDepth::Sixteen,
       MakeAttribute(White, Black), "\033[0;97;40m"},
      {"disabled entry, dark grey on grey", ColourDepth::Sixteen,
       MakeAttribute(DarkGrey, LightGrey), "\033[0;90;47m"},
      {"focus brackets, 256: exact colours", ColourDepth::Palette256,
       MakeAttribute(White, LightGrey), "\033[0;38;5;231;48;5;248m"},
  };
  ExpectColourSequences(cases);
}

TEST(FrameOutput, NearestOfThe256ColourPalette) {
  const std::pair<int, int> cases[] = {
      {0x000000, 16},  {0xFFFFFF, 231}, {0x0000AA, 19}, {0xAA5500, 130},
      {0x555555, 240}, {0xAAAAAA, 248}, {0x55FF55, 83},
  };
  for (const auto& [rgb, index] : cases) EXPECT_EQ(NearestPalette256(rgb), index) << rgb;
}

TEST(FrameOutput, OnlyChangedCellsAndOnlyTheRowsShown) {
  Screen before;
  Screen after = before;
  after.PutText(3, 10, "AB", MakeAttribute(White, Blue));
  after.Put(3, 20, 0xC4, MakeAttribute(White, Blue));  // box-drawing line
  after.Put(25, 1, 'Z', MakeAttribute(White, Blue));
  const std::string frame = FrameBytes(&before, after, 24, ColourDepth::Sixteen, {});
  EXPECT_EQ(frame, "\033[?25l\033[3;10H\033[0;97;44mAB\033[3;20H\xE2\x94\x80\033[0m")
      << "row 25 is left out on 24 rows; the cursor stays hidden";

  const std::string withRow25 = FrameBytes(&before, after, 25, ColourDepth::Sixteen, {4, 7});
  EXPECT_NE(withRow25.find("\033[25;1H"), std::string::npos);
  EXPECT_EQ(withRow25.substr(withRow25.size() - 12), "\033[4;7H\033[?25h") << "cursor shown";

  EXPECT_EQ(FrameBytes(&after, after, 25, ColourDepth::Sixteen, {}), "\033[?25l\033[0m");
  // Unknown contents: every cell, a control byte as its glyph, never raw.
  Screen control;
  control.Put(1, 1, 0x1B, MakeAttribute(LightGrey, Black));
  const std::string full = FrameBytes(nullptr, control, 25, ColourDepth::Eight, {});
  EXPECT_EQ(full.find('\033', 7), full.find("\033[0;37;40m")) << "one colour sequence first";
  EXPECT_EQ(full.find("\xE2\x86\x90"), full.find("\033[0;37;40m") + 10) << "the glyph of 0x1B";
  EXPECT_NE(full.find("\033[2;1H"), std::string::npos) << "next row placed";
}

TEST(FrameOutput, AMarkedCursorCellIsDrawnReversedAndFollowsTheCursor) {
  const std::uint8_t field = MakeAttribute(LightGrey, Black);
  Screen screen;
  screen.PutText(7, 36, "446", field);
  const std::string plain = "\033[0;37;40m";
  const std::string reversed = "\033[0;30;47m";

  // Unknown contents: the cell under the cursor alone is drawn in its colours
  // swapped, the next cell goes back to plain colours; the terminal's own
  // cursor stays hidden.
  const std::string full = FrameBytes(nullptr, screen, 25, ColourDepth::Sixteen, {7, 37, true});
  EXPECT_NE(full.find("4" + reversed + "4" + plain + "6"), std::string::npos);
  EXPECT_EQ(full.find(reversed), full.rfind(reversed)) << "one reversed cell";
  EXPECT_EQ(full.find("\033[?25h"), std::string::npos);

  // The cursor moves on an unchanged screen: the old cell is drawn plain, the
  // new one reversed, nothing else.
  EXPECT_EQ(FrameBytes(&screen, screen, 25, ColourDepth::Sixteen, {7, 38, true}, {7, 37, true}),
            "\033[?25l\033[7;37H" + plain + "4" + reversed + "6\033[0m");
  // The cursor leaves the field: its cell is drawn plain again.
  EXPECT_EQ(FrameBytes(&screen, screen, 25, ColourDepth::Sixteen, {}, {7, 38, true}),
            "\033[?25l\033[7;38H" + plain + "6\033[0m");
  // Without marking the terminal's cursor is shown there and no cell is sent;
  // an unmoved marked cursor sends no cell either.
  EXPECT_EQ(FrameBytes(&screen, screen, 25, ColourDepth::Sixteen, {7, 37}, {7, 37}),
            "\033[?25l\033[0m\033[7;37H\033[?25h");
  EXPECT_EQ(FrameBytes(&screen, screen, 25, ColourDepth::Sixteen, {7, 37, true}, {7, 37, true}),
            "\033[?25l\033[0m");
  // Monochrome: the swapped colours are reverse video.
  EXPECT_NE(FrameBytes(nullptr, screen, 25, ColourDepth::Mono, {7, 37, true}).find("4\033[0;7m4"),
            std::string::npos);
}

// A glyph that shows only one of the two colours keeps them: a blank shows
// nothing, as on the VGA screen, and the full block (the list's thumb) is white.
TEST(FrameOutput, OnlyGlyphsShowingBothColoursChangeInAFaintPair) {
  Screen screen;
  const std::uint8_t faint = MakeAttribute(White, LightGrey);
  screen.PutText(1, 40, " A\xDB", faint);
  for (const auto depth : {ColourDepth::Sixteen, ColourDepth::Eight}) {
    const std::string frame = FrameBytes(nullptr, screen, 25, depth, {});
    const std::string plain = ColourSequence(depth, faint, GlyphCover::None);
    EXPECT_EQ(plain, depth == ColourDepth::Sixteen ? "\033[0;97;47m" : "\033[0;1;37;47m");
    EXPECT_NE(frame.find(plain + " \033[0;4;30;47mA" + plain + "\xE2\x96\x88"), std::string::npos)
        << static_cast<int>(depth);
  }
}

}  // namespace
}  // namespace rk570::terminal

namespace rk570::terminal {
namespace {

// A terminal of 20 rows showing the screen from row 4: screen row 4 on its
// first row, rows 24 and 25 and rows 1 to 3 left out, the cursor moved with them.
TEST(FrameOutput, AViewFromALowerRowShowsTheRowsInViewWhereTheTerminalHasThem) {
  Screen before;
  Screen after = before;
  const std::uint8_t colour = MakeAttribute(White, Blue);
  after.Put(3, 1, 'A', colour);
  after.Put(4, 1, 'B', colour);
  after.Put(23, 80, 'C', colour);
  after.Put(24, 1, 'D', colour);
  EXPECT_EQ(FrameBytes(&before, after, 20, ColourDepth::Sixteen, {10, 3}, {}, 4),
            "\033[?25l\033[1;1H\033[0;97;44mB\033[20;80HC\033[0m\033[7;3H\033[?25h");
  for (const int cursorRow : {3, 24}) {
    const std::string frame =
        FrameBytes(&after, after, 20, ColourDepth::Sixteen, {cursorRow, 3}, {}, 4);
    EXPECT_EQ(frame, "\033[?25l\033[0m") << "the cursor on row " << cursorRow << " stays hidden";
  }
}

}  // namespace
}  // namespace rk570::terminal
