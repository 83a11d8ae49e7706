/*
 * Maps one ncurses code at a time to a toolkit key and keeps no state, so recognising a sequence
 * that starts with Escape is left to the caller, with the last three functions as its tests.
 */
#include "ui/curses_keys.h"

// Must stand before <curses.h>, which looks at it when deciding whether to declare the
// wide-character functions.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "ui/cp437.h"

namespace rk570::ui {

Key KeyFromCurses(int code, bool isKeyCode) {
  if (isKeyCode) {
    // F1 becomes Extended(59) and F10 Extended(68).
    if (code >= KEY_F(1) && code <= KEY_F(10)) return keys::Extended(59 + (code - KEY_F(1)));
    switch (code) {
      case KEY_UP: return keys::Up;
      case KEY_DOWN: return keys::Down;
      case KEY_LEFT: return keys::Left;
      case KEY_RIGHT: return keys::Right;
      case KEY_HOME: return keys::Home;
      case KEY_END: return keys::End;
      case KEY_PPAGE: return keys::PageUp;
      case KEY_NPAGE: return keys::PageDown;
      case KEY_IC: return keys::Insert;
      case KEY_DC: return keys::Delete;
      case KEY_BACKSPACE: return keys::Backspace;
      case KEY_BTAB: return keys::ShiftTab;
      case KEY_ENTER: return keys::Enter;
      default: return keys::None;
    }
  }
  if (code == 10 || code == 13) return keys::Enter;
  if (code == 127 || code == 8) return keys::Backspace;
  // Codes 8, 10 and 13 are already handled, so Tab (9) and Escape (27) pass through unchanged
  // along with printable ASCII.
  if (code > 0 && code < 0x7F) return code;
  if (code <= 0) return keys::None;
  // Anything else is typed text: the PC character with that glyph, if any.
  return UnicodeToCp437(static_cast<char32_t>(code));
}

Key AltKeyAfterEscape(int character) {
  if (character <= 0 || character >= 0x7F) return keys::None;
  return keys::AltOf(static_cast<char>(character));
}

bool StartsEscapeSequence(int character) { return character == '[' || character == 'O'; }

// The introducers '[' and 'O' lie in this range themselves, so test only the characters that
// follow them.
bool EndsControlSequence(int character) { return character >= 0x40 && character <= 0x7E; }

}  // namespace rk570::ui
