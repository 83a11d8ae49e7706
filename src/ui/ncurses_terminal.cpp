#include "ui/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "pc/fatal_signals.h"
#include "ui/cp437.h"
#include "ui/curses_keys.h"

namespace rk570::ui {

namespace {

// A capability as the terminal takes it: without the delay notes ("$<2>")
// that only the terminal library acts on, which would otherwise be printed.
void AppendCapability(std::string& restore, const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  std::string bytes;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p + 2, '>');
      const auto inside = close != nullptr ? static_cast<std::size_t>(close - (p + 2)) : 0;
      if (close != nullptr && std::strspn(p + 2, "0123456789.*/") == inside) {
        p = close;
        continue;
      }
    }
    bytes += *p;
  }
  restore += bytes;
}

// A read that fails without a signal may mean the terminal has hung up; a
// pseudo-terminal whose other side closed says so with POLLHUP. Without this
// check such a failure would be retried at once, for ever.
bool TerminalHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return false;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// DOS colour numbers on the curses palette: the red and blue bits swap places.
constexpr short CursesColourOf(int dos) {
  constexpr short Base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(Base[dos & 7] + ((dos & 8) != 0 ? 8 : 0));
}

}  // namespace

NcursesTerminal::NcursesTerminal() {
  // Box-drawing glyphs need a UTF-8 locale; fall back to C.UTF-8 when the
  // environment names none.
  std::setlocale(LC_ALL, "");
  if (MB_CUR_MAX == 1) std::setlocale(LC_CTYPE, "C.UTF-8");

  termios savedModes{};
  const bool haveModes = tcgetattr(STDIN_FILENO, &savedModes) == 0;
  // newterm, not initscr: initscr ends the process itself, with a message of
  // its own, when the terminal type is unknown.
  const char* type = std::getenv("TERM");
  if (newterm(type, stdout, stdin) == nullptr) {
    if (type == nullptr || *type == '\0') throw std::runtime_error("TERM is not set");
    throw std::runtime_error(std::string("the terminal type \"") + type + "\" is not known (TERM)");
  }
  def_prog_mode();
  active_ = true;

  raw();                       // Ctrl-X and the other control keys arrive as keys, not signals
  noecho();                    // the program draws every character itself
  nonl();                      // Enter arrives as carriage return, output needs no translation
  keypad(stdscr, TRUE);        // function keys and arrows arrive as single key codes
  set_escdelay(25);            // a lone Escape is reported within about 25 ms
  // Terminals and multiplexers send Home and End in several forms that the
  // terminal description may not list (tmux sends ESC [1~ and ESC [4~); any of
  // them left unknown would arrive as Escape and close the dialog.
  for (const char* home : {"\033[1~", "\033[7~", "\033[H", "\033OH"}) define_key(home, KEY_HOME);
  for (const char* end : {"\033[4~", "\033[8~", "\033[F", "\033OF"}) define_key(end, KEY_END);
  // The arrows in both cursor-key modes, for a terminal that does not switch.
  const std::pair<char, int> arrows[] = {{'A', KEY_UP}, {'B', KEY_DOWN}, {'C', KEY_RIGHT},
                                         {'D', KEY_LEFT}};
  for (const auto& [letter, key] : arrows) {
    for (const char introducer : {'[', 'O'}) {
      const char sequence[] = {'\033', introducer, letter, '\0'};
      define_key(sequence, key);
    }
  }
  // F1 to F5 likewise: ESC [11~ to ESC [15~ (PuTTY, rxvt) and ESC [[A to
  // ESC [[E (the Linux console) reach a program whose TERM says xterm.
  for (int k = 0; k < 5; ++k) {
    const std::string numbered = "\033[" + std::to_string(11 + k) + "~";
    const char console[] = {'\033', '[', '[', static_cast<char>('A' + k), '\0'};
    define_key(numbered.c_str(), KEY_F(1 + k));
    define_key(console, KEY_F(1 + k));
  }
  // With the keypad in application mode (keypad() switches it on) the numeric
  // keypad sends ESC O and a letter; give those keys their characters, so that
  // keypad "+" and "-" step tones and keypad digits type. Each pair below is
  // the letter after ESC O and the character it stands for.
  for (const char* pair : {"j*", "k+", "l,", "m-", "n.", "o/", "p0", "q1", "r2", "s3", "t4", "u5",
                           "v6", "w7", "x8", "y9"}) {
    const char sequence[] = {'\033', 'O', pair[0], '\0'};
    define_key(sequence, static_cast<unsigned char>(pair[1]));
  }
  define_key("\033OM", KEY_ENTER);
  intrflush(stdscr, FALSE);    // an interrupt key must not flush what is on the way out
  scrollok(stdscr, FALSE);     // writing the bottom-right cell must not scroll the screen
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);  // only the left button is used
  mouseinterval(0);            // report a press at once instead of waiting for a click

  if (has_colors()) {
    start_color();  // DOS colour attributes need colour pairs
    pairsPerColour_ = (COLORS >= 16 && COLOR_PAIRS > 256) ? 16 : 8;
    for (int back = 0; back < pairsPerColour_; ++back) {
      for (int fore = 0; fore < pairsPerColour_; ++fore) {
        const int pair = fore + pairsPerColour_ * back;
        if (pair == 0 || pair >= COLOR_PAIRS) continue;  // pair 0 is the terminal's own
        init_pair(static_cast<short>(pair), CursesColourOf(fore), CursesColourOf(back));
      }
    }
  }

  // Mouse reporting off, normal cursor keys, plain attributes, the normal
  // screen, a visible cursor: written on a signal, and after endwin to make
  // sure of the last two.
  std::string restore = "\033[?1006l\033[?1000l";
  AppendCapability(restore, "rmkx");
  AppendCapability(restore, "sgr0");
  AppendCapability(restore, "rmcup");
  AppendCapability(restore, "cnorm");
  pc::SetTerminalRestore(restore, haveModes ? &savedModes : nullptr);

  tooSmall_ = LINES < ScreenRows || COLS < ScreenColumns;
  if (tooSmall_) ShowTooSmallMessage();
}

NcursesTerminal::~NcursesTerminal() { Restore(); }

void NcursesTerminal::Restore() {
  if (!active_) return;
  active_ = false;
  endwin();
  // Leaving the alternate screen can bring back the cursor state of the
  // moment it was entered, so the visible cursor is asked for afterwards.
  pc::RestoreTerminalNow();
  pc::ClearTerminalRestore();
}

void NcursesTerminal::DrawCell(int row, int column, const Cell& cell) {
  const int fore = ForegroundOf(cell.Attribute);
  const int back = BackgroundOf(cell.Attribute);
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (has_colors()) {
    if (pairsPerColour_ == 16) {
      pair = static_cast<short>(fore + 16 * back);
    } else {
      pair = static_cast<short>((fore & 7) + 8 * (back & 7));
      if (pair >= COLOR_PAIRS) pair = 0;
      if (fore >= 8) attributes |= A_BOLD;  // bright foregrounds on an 8-colour terminal
    }
  } else {
    if (back != Black) attributes |= A_REVERSE;
    if (fore >= 8) attributes |= A_BOLD;
  }
  const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Character)), L'\0'};
  cchar_t wide;
  setcchar(&wide, glyph, attributes, pair, nullptr);
  mvadd_wch(row - 1, column - 1, &wide);
}

void NcursesTerminal::ShowCursor(int row, int column) {
  const int visible = row > 0 ? 1 : 0;
  if (visible != cursorVisible_) {
    curs_set(visible);  // the text cursor only where a field is being edited
    cursorVisible_ = visible;
  }
  if (visible == 1) move(row - 1, column - 1);
}

void NcursesTerminal::Present(const Screen& screen, int cursorRow, int cursorColumn) {
  wanted_ = screen;
  cursorRow_ = cursorRow;
  cursorColumn_ = cursorColumn;
  if (!active_ || tooSmall_) return;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell cell = screen.At(row, column);
      if (shownValid_ && cell == shown_.At(row, column)) continue;
      DrawCell(row, column, cell);
      shown_.Put(row, column, cell.Character, cell.Attribute);
    }
  }
  shownValid_ = true;
  ShowCursor(cursorRow, cursorColumn);
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesTerminal::ShowTooSmallMessage() {
  erase();
  curs_set(0);  // nothing to type into while the message shows
  cursorVisible_ = 0;
  mvaddnstr(0, 0, EnlargeTerminalMessage, COLS);
  refresh();
}

void NcursesTerminal::HandleResize() {
  tooSmall_ = LINES < ScreenRows || COLS < ScreenColumns;
  if (tooSmall_) {
    ShowTooSmallMessage();
    return;
  }
  clearok(stdscr, TRUE);  // the terminal's contents are unknown after a resize
  erase();
  shownValid_ = false;
  Present(wanted_, cursorRow_, cursorColumn_);
}

InputEvent NcursesTerminal::Translate(int result, unsigned code) {
  if (result == KEY_CODE_YES) {
    if (code == KEY_MOUSE) {
      MEVENT mouse{};
      if (getmouse(&mouse) != OK) return {};
      if ((mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) return {};
      if (!Screen::Inside(mouse.y + 1, mouse.x + 1)) return {};
      return InputEvent::OfClick(mouse.y + 1, mouse.x + 1);
    }
    const Key key = KeyFromCurses(static_cast<int>(code), true);
    return key == keys::None ? InputEvent{} : InputEvent::OfKey(key);
  }
  if (code == keys::Escape) {
    // Escape followed at once by a character is Alt with that character, or
    // the rest of a key sequence the terminal description does not know.
    wtimeout(stdscr, 0);  // only what is already waiting counts
    wint_t next = 0;
    const int nextResult = wget_wch(stdscr, &next);
    if (nextResult == OK) {
      wint_t after = 0;
      if (StartsEscapeSequence(static_cast<int>(next))) {
        const int afterResult = wget_wch(stdscr, &after);
        if (afterResult == OK) {
          // An unknown function key: drop the whole sequence rather than let
          // it arrive as Escape (which closes a dialog) and stray characters.
          wint_t c = after;
          int status = afterResult;
          while (status == OK && !EndsControlSequence(static_cast<int>(c))) {
            status = wget_wch(stdscr, &c);
          }
          return {};
        }
        if (afterResult == KEY_CODE_YES) ungetch(static_cast<int>(after));
      }
      const Key alt = AltKeyAfterEscape(static_cast<int>(next));
      if (alt != keys::None) return InputEvent::OfKey(alt);
      unget_wch(static_cast<wchar_t>(next));
    } else if (nextResult == KEY_CODE_YES) {
      ungetch(static_cast<int>(next));
    }
    return InputEvent::OfKey(keys::Escape);
  }
  const Key key = KeyFromCurses(static_cast<int>(code), false);
  return key == keys::None ? InputEvent{} : InputEvent::OfKey(key);
}

InputEvent NcursesTerminal::ReadInput(std::optional<std::chrono::milliseconds> timeout) {
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
  for (;;) {
    int waitMs = -1;
    if (timeout) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - steady_clock::now());
      waitMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    wtimeout(stdscr, waitMs);  // block until input or the deadline: never spin
    wint_t code = 0;
    const int result = wget_wch(stdscr, &code);
    if (result == ERR) {
      if (TerminalHungUp()) throw std::runtime_error("the terminal has gone away");
      if (timeout && steady_clock::now() >= deadline) return {};
      continue;  // interrupted by a signal: wait again
    }
    if (result == KEY_CODE_YES && code == KEY_RESIZE) {
      HandleResize();
      continue;
    }
    InputEvent input = Translate(result, static_cast<unsigned>(code));
    if (input.type != InputEvent::Type::None && !tooSmall_) return input;
    if (timeout && steady_clock::now() >= deadline) return {};
  }
}

void NcursesTerminal::Beep() { beep(); }

}  // namespace rk570::ui
