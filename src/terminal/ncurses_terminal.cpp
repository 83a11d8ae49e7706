#include "terminal/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "pc/fatal_signals.h"
#include "terminal/job_control.h"
#include "terminal/terminal_answers.h"
#include "terminal/terminal_view.h"

namespace rk570::terminal {

namespace {

// A string capability of the terminal description; empty when it has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// A capability as the terminal takes it: without the delay notes ("$<2>")
// that only the terminal library acts on, which would otherwise be printed.
std::string WrittenCapability(const char* name) {
  const std::string value = Capability(name);
  std::string bytes;
  for (const char* p = value.c_str(); *p != '\0'; ++p) {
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
  return bytes;
}

// A read that fails without a signal may mean the terminal has hung up; a
// pseudo-terminal whose other side closed says so with POLLHUP. Without this
// check such a failure would be retried at once, for ever.
bool TerminalHungUp() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return false;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A steady block cursor (DECSCUSR 2), which terminals draw by reversing the
// cell, on the terminals that take the shape: those whose description says
// so, and the xterm, VTE, tmux and screen families. urxvt takes it too but
// draws the block in its default foreground, which a black field hides: there,
// as on terminals that cannot shape their cursor (the Linux console), the
// program draws the cursor's cell itself.
bool IsRxvt(const char* type) { return type != nullptr && std::strncmp(type, "rxvt", 4) == 0; }

bool ShapesCursorAsBlock(const char* type) {
  if (IsRxvt(type)) return false;
  if (!Capability("Ss").empty()) return true;
  if (std::getenv("XTERM_VERSION") != nullptr || std::getenv("VTE_VERSION") != nullptr) {
    return true;
  }
  const std::string t = type != nullptr ? type : "";
  for (const char* family : {"xterm", "tmux", "screen", "vte", "gnome", "konsole"}) {
    if (t.rfind(family, 0) == 0) return true;
  }
  return false;
}

// Inside tmux or GNU screen the questions would be answered by the
// multiplexer, or passed on to the terminal outside, which is not the one
// that draws: they are not asked there.
bool InsideMultiplexer(const char* type) {
  const std::string t = type != nullptr ? type : "";
  return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
         t.rfind("screen", 0) == 0 || t.rfind("tmux", 0) == 0;
}

// How long the terminal's answers are waited for: a terminal that answers
// does so within a few milliseconds, even over ssh on a near network.
constexpr int AnswerWaitMs = 90;

// Asks the questions and reads what comes until the last answer (or the
// wait ends); the bytes that are no answer are given back in `typed`.
TerminalAnswers AskTerminal(const std::string& questions, std::string& typed) {
  WriteAll(questions);
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + std::chrono::milliseconds(AnswerWaitMs);
  std::string received;
  TerminalAnswers answers;
  for (;;) {
    answers = {};
    typed.clear();
    TakeTerminalAnswers(received, answers, typed);
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
    if (answers.complete || left <= 0) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char bytes[1024];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) break;
    received.append(bytes, static_cast<std::size_t>(n));
  }
  return answers;
}

}  // namespace

NcursesTerminal::NcursesTerminal(std::optional<ColourDepth> colours) : parser_({}, {}) {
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
  if (Capability("cup").empty()) {
    endwin();
    throw std::runtime_error(std::string("TERM=") + type +
                             " cannot place the cursor; a full-screen terminal is needed");
  }
  def_prog_mode();
  active_ = true;
  parser_ = InputParser(TerminfoKeyStrings([](const char* name) { return Capability(name); }),
                        ExtraKeyStrings());

  raw();                     // Ctrl-X and the other control keys arrive as keys, not signals
  noecho();                  // the program draws every character itself
  nonl();                    // Enter arrives as carriage return, output needs no translation
  intrflush(stdscr, FALSE);  // an interrupt key must not flush what is on the way out
  refresh();                 // enters the alternate screen and clears it

  depth_ = ChooseColourDepth(colours, {std::getenv("COLORTERM"), std::getenv("XTERM_VERSION"),
                                       std::getenv("VTE_VERSION"), tigetnum("colors"), type});
  cursorShape_ = ShapesCursorAsBlock(type);
  markCursorCell_ = !cursorShape_;
  // What TERM does not say, the terminal may: whether it shows 24-bit colour,
  // and the cursor shape it has now, to be given back at the end.
  TerminalAnswers answers;
  const bool askColours = !colours && depth_ != ColourDepth::TrueColour && !InsideMultiplexer(type);
  const bool askCursor = cursorShape_ && !InsideMultiplexer(type);
  if (askColours || askCursor) {
    std::string typed;
    answers = AskTerminal(TerminalQuestions(askColours, askCursor), typed);
    WriteAll("\033[0m\033[H\033[2J");  // whatever a terminal printed of a question
    parser_.Feed(typed, InputClock::now());
    depth_ = DepthFromAnswers(depth_, answers);
  }

  // Keypad keys in the forms the terminal description lists (smkx), the left
  // button with drags and the wheel reported (SGR form where offered), and
  // Alt+letter sent as Escape and the letter (xterm's metaSendsEscape and
  // altSendsEscape), so that the terminal's 8-bit Meta does not stand in for it.
  takeOver_ = Capability("smkx") + "\033[?1036h\033[?1039h";
  if (!Capability("kmous").empty()) takeOver_ += "\033[?1000h\033[?1002h\033[?1006h";
  if (cursorShape_) takeOver_ += "\033[2 q";
  WriteAll(takeOver_);

  // Mouse reporting off, normal cursor keys, plain attributes, the normal
  // screen, a visible cursor: written on a signal, and after endwin to make
  // sure of the last two.
  std::string restore = "\033[?1006l\033[?1002l\033[?1000l\033[?1036l\033[?1039l";
  if (cursorShape_) restore += CursorShapeRestore(answers, WrittenCapability("Se"));
  restore += WrittenCapability("rmkx");
  restore += WrittenCapability("sgr0");
  restore += WrittenCapability("rmcup");
  restore += WrittenCapability("cnorm");
  pc::SetTerminalRestore(restore, haveModes ? &savedModes : nullptr);
  InstallJobControlHandlers();

  CheckSize();
  if (tooSmall_) ShowTooSmallMessage();
}

NcursesTerminal::~NcursesTerminal() { Restore(); }

void NcursesTerminal::GiveBack() {
  endwin();
  // Leaving the alternate screen can bring back the cursor state of the
  // moment it was entered, so the visible cursor is asked for afterwards.
  pc::RestoreTerminalNow();
}

void NcursesTerminal::Restore() {
  if (!active_) return;
  active_ = false;
  RemoveJobControlHandlers();
  GiveBack();
  pc::ClearTerminalRestore();
}

void NcursesTerminal::TakeAgain() {
  reset_prog_mode();
  refresh();  // back to the alternate screen
  WriteAll(takeOver_);
  shownValid_ = false;
  CheckSize();
  if (tooSmall_) {
    ShowTooSmallMessage();
  } else {
    Present(wanted_, cursorRow_, cursorColumn_, activeRows_);
  }
}

void NcursesTerminal::Suspend() {
  if (!active_ || !CanStop()) return;
  GiveBack();
  StopThisProcess();
  TakeAgain();
}

void NcursesTerminal::DiscardTypeAhead() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  parser_.Clear();
}

void NcursesTerminal::Present(const ui::Screen& screen, int cursorRow, int cursorColumn,
                              ui::ActiveRows active) {
  wanted_ = screen;
  cursorRow_ = cursorRow;
  cursorColumn_ = cursorColumn;
  activeRows_ = active;
  if (!active_ || tooSmall_) return;
  const int offset = ViewOffset(shownRows_, active);
  if (offset != viewOffset_) {
    viewOffset_ = offset;
    shownValid_ = false;  // every row now shows another screen row
  }
  const FrameCursor cursor{cursorRow, cursorColumn, markCursorCell_ && cursorRow > 0};
  if (shownValid_ && cursor == sentCursor_ && screen == shown_) return;  // nothing to send
  std::string frame = clearFirst_ ? "\033[0m\033[2J" : "";
  clearFirst_ = false;
  frame += FrameBytes(shownValid_ ? &shown_ : nullptr, screen, shownRows_, depth_, cursor,
                      sentCursor_, viewOffset_ + 1);
  sentCursor_ = cursor;
  WriteAll(frame);
  shown_ = screen;
  shownValid_ = true;
}

void NcursesTerminal::ShowTooSmallMessage() {
  std::string bytes = "\033[0m\033[H\033[2J\033[?25l";
  int row = 0;
  for (const std::string& line : TooSmallMessageLines(columns_, lines_)) {
    bytes += "\033[" + std::to_string(++row) + ";1H" + line;
  }
  WriteAll(bytes);
}

void NcursesTerminal::CheckSize() {
  winsize size{};
  int rowCount = LINES, columnCount = COLS;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rowCount = size.ws_row;
    columnCount = size.ws_col;
  }
  if (rowCount == lines_ && columnCount == columns_) return;
  const bool first = lines_ == 0;
  lines_ = rowCount;
  columns_ = columnCount;
  if (!first) resize_term(rowCount, columnCount);
  tooSmall_ = rowCount < MinimumTerminalRows || columnCount < MinimumTerminalColumns;
  shownRows_ = std::min(rowCount, static_cast<int>(ui::ScreenRows));
  if (first) return;
  // The terminal's contents are unknown after a resize.
  if (tooSmall_) {
    ShowTooSmallMessage();
    return;
  }
  clearFirst_ = true;
  shownValid_ = false;
  Present(wanted_, cursorRow_, cursorColumn_, activeRows_);
}

std::optional<ui::InputEvent> NcursesTerminal::NextEvent() {
  while (auto input = parser_.Next(InputClock::now())) {
    if (tooSmall_) {
      // Nothing is shown to answer; only leaving works.
      if (input->type == ui::InputEvent::Type::KeyPress &&
          (input->key == ui::keys::CtrlX || input->key == ui::keys::CtrlC)) {
        throw ui::LeaveRequested{};
      }
      continue;
    }
    if (input->type != ui::InputEvent::Type::KeyPress) {
      // The terminal's rows show the screen from below the view's offset.
      if (input->row < 1 || input->row > shownRows_) continue;
      input->row += viewOffset_;
      if (!ui::Screen::Inside(input->row, input->column)) continue;
    }
    return input;
  }
  return std::nullopt;
}

ui::InputEvent NcursesTerminal::ReadInput(std::optional<std::chrono::milliseconds> timeout) {
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
  for (;;) {
    if (TakeStopRequest())
      return ui::InputEvent::OfKey(ui::keys::CtrlZ);  // kill -TSTP from outside
    if (TakeContinued()) TakeAgain();  // stopped by SIGSTOP: the terminal may have changed
    CheckSize();
    if (auto input = NextEvent()) return *input;

    // Wake at the caller's deadline, or when bytes that may begin a longer
    // sequence have waited long enough (even past the caller's deadline, so
    // that a lone Escape is still reported). Past the deadline the terminal
    // is still looked at once.
    const auto now = steady_clock::now();
    const auto parserDeadline = parser_.Deadline();
    std::optional<steady_clock::time_point> wake = parserDeadline;
    if (timeout && now < deadline) wake = wake ? std::min(*wake, deadline) : deadline;
    if (timeout && now >= deadline && !wake) wake = now;
    int waitMs = -1;
    if (wake) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now);
      waitMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, waitMs);  // block until input or the deadline: never spin
    if (ready > 0) {
      char bytes[4096];
      const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
      if (n > 0) {
        parser_.Feed({bytes, static_cast<std::size_t>(n)}, InputClock::now());
        continue;
      }
      if (n == 0 || (errno != EINTR && errno != EAGAIN) || TerminalHungUp()) {
        throw std::runtime_error("the terminal has gone away");
      }
    }
    if (ready < 0 && errno != EINTR) throw std::runtime_error("the terminal has gone away");
    if (ready == 0 && timeout && steady_clock::now() >= deadline && !parser_.Deadline()) return {};
    // Interrupted by a signal (a resize, a stop request), or bytes waiting: look again.
  }
}

void NcursesTerminal::Beep() { WriteAll("\a"); }

}  // namespace rk570::terminal
