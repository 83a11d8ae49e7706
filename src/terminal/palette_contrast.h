#pragma once
// Colour pairs that the 16-colour palettes terminals usually start with
// cannot tell apart although the VGA colours can: white on light grey shows
// as #FFFFFF on #E5E5E5 in xterm's palette, for example. The frame output
// draws such pairs another way at 16 and 8 colours.

namespace rk570::terminal {

// True when text in DOS colour `fore` on DOS colour `back` is plain in the
// VGA colours but faint (under 1.6:1 contrast) in xterm's, VTE's or the
// Linux console's palette. A colour on itself is never counted:
// it is meant to show nothing.
bool HardToTellApartOnUsualPalettes(int fore, int back);

// The DOS colour, black or white, that stands out most on `back` in every one
// of those palettes.
int PlainForegroundOn(int back);

}  // namespace rk570::terminal
