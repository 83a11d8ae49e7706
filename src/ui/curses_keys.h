#pragma once
// Keys as ncurses delivers them, turned into the PC keys the toolkit knows.
// Pure functions, so the mapping is tested without a terminal.

#include "ui/keys.h"

namespace rk570::ui {

// `code` is what wget_wch gave: a function key code when `isKeyCode`, else a
// character. keys::None for codes the program has no use for.
Key KeyFromCurses(int code, bool isKeyCode);

// Alt+letter arrives as Escape followed by the letter: the key for the
// character that came straight after an Escape, or keys::None when that pair
// is no Alt combination (then both are separate keys).
Key AltKeyAfterEscape(int character);

// Escape followed by '[' (CSI) or 'O' (SS3) and more characters is a key
// sequence; it ends with a byte from '@' to '~' after any digits and ';'.
bool StartsEscapeSequence(int character);
bool EndsControlSequence(int character);

}  // namespace rk570::ui
