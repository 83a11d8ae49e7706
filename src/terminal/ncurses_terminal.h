#pragma once
// The real terminal: ncursesw for the terminal description and the terminal
// modes; the frames are written as ANSI text in the top-left 80x25 cells (on
// a terminal of 20 to 24 rows, as many rows as fit: see terminal_view.h), in
// the DOS colours the terminal can show, code page 437 as Unicode; the bytes
// typed go through the input parser.

#include <optional>
#include <string>

#include "terminal/frame_output.h"
#include "terminal/input_parser.h"
#include "ui/terminal.h"

namespace rk570::terminal {

class NcursesTerminal final : public ui::Terminal {
 public:
  // Takes over the terminal; throws std::runtime_error when it cannot.
  // `colours` overrides what the terminal is found to show.
  explicit NcursesTerminal(std::optional<ColourDepth> colours = std::nullopt);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const ui::Screen& screen, int cursorRow, int cursorColumn,
               ui::ActiveRows active) override;
  ui::InputEvent ReadInput(std::optional<std::chrono::milliseconds> timeout) override;
  void Beep() override;
  void Suspend() override;
  void DiscardTypeAhead() override;

  // Gives the terminal back (idempotent); the destructor calls it too.
  void Restore();

 private:
  void GiveBack();
  void TakeAgain();
  void CheckSize();
  void ShowTooSmallMessage();
  std::optional<ui::InputEvent> NextEvent();

  bool active_ = false;
  bool tooSmall_ = false;
  bool shownValid_ = false;      // false: every cell is sent on the next Present
  bool cursorShape_ = false;     // the cursor was made a steady block
  bool markCursorCell_ = false;  // the program draws the cursor's cell (see FrameCursor)
  bool clearFirst_ = false;      // after a resize: the next frame clears the terminal first
  ColourDepth depth_ = ColourDepth::Mono;
  std::string takeOver_;  // the modes asked for at start and after a stop
  InputParser parser_;
  int lines_ = 0, columns_ = 0;     // the terminal's size
  int shownRows_ = ui::ScreenRows;  // fewer on a terminal of fewer lines
  int viewOffset_ = 0;              // screen rows above the terminal's first row
  ui::Screen shown_;                // what the terminal holds now
  ui::Screen wanted_;               // the screen last presented
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  ui::ActiveRows activeRows_;
  FrameCursor sentCursor_{-1, -1};  // where the last frame left the text cursor
};

}  // namespace rk570::terminal
