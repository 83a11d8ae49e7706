#pragma once
// What a terminal of a given size shows of the 80x25 screen: the rows in view
// when it has fewer than 25, and the message a terminal too small for the
// screen shows instead. Pure, so that every size is tested without a terminal.

#include <string>
#include <vector>

#include "ui/terminal.h"

namespace rk570::terminal {

// The smallest terminal that shows the screen (rows above it are left out).
constexpr int MinimumTerminalRows = 20;
constexpr int MinimumTerminalColumns = 80;

// The number of screen rows above the terminal's first row: 0 while the
// active window fits below the menu bar; else the view moves down just far
// enough that the window is whole, with its shadow when that fits too.
int ViewOffset(int terminalRows, ui::ActiveRows active);

// The message shown while the terminal is too small, broken between words
// into lines of at most `width` characters (a word longer than that is cut)
// and at most `height` lines.
std::vector<std::string> TooSmallMessageLines(int width, int height);

}  // namespace rk570::terminal
