#pragma once
// The real terminal: ncursesw in the top-left 80x25 cells, DOS colours on the
// terminal's palette, code page 437 shown as Unicode, keypad keys and the
// left mouse button as PC keys and clicks.

#include <deque>

#include "ui/terminal.h"

namespace rk570::ui {

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal; throws std::runtime_error when it cannot.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const Screen& screen, int cursorRow, int cursorColumn) override;
  InputEvent ReadInput(std::optional<std::chrono::milliseconds> timeout) override;
  void Beep() override;

  // Gives the terminal back (idempotent); the destructor calls it too.
  void Restore();

 private:
  void DrawCell(int row, int column, const Cell& cell);
  void ShowCursor(int row, int column);
  void HandleResize();
  void ShowTooSmallMessage();
  InputEvent Translate(int result, unsigned code);

  bool active_ = false;
  bool tooSmall_ = false;
  bool shownValid_ = false;  // false: every cell is sent on the next Present
  int pairsPerColour_ = 16;  // 16 on terminals with 16 colours, 8 otherwise
  int cursorVisible_ = -1;
  Screen shown_;  // what the terminal holds now
  Screen wanted_;  // the screen last presented
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

// The message shown while the terminal is smaller than 80x25.
inline constexpr const char* EnlargeTerminalMessage =
    "Please enlarge the terminal to at least 80x25";

}  // namespace rk570::ui
