#pragma once
// The seam between the toolkit and the outside: a terminal that shows the
// virtual screen and delivers keys and mouse clicks. The ncurses backend and
// the headless test backend implement it.

#include <chrono>
#include <optional>

#include "ui/keys.h"
#include "ui/screen.h"

namespace rk570::ui {

struct InputEvent {
  // Click: the left button pressed; Drag: moved while held; Wheel: a turn of
  // the mouse wheel.
  enum class Type { None, KeyPress, Click, Drag, Wheel };
  Type type = Type::None;
  Key key = keys::None;
  int row = 0;  // for mouse events: 1-based screen position
  int column = 0;
  int clicks = 1;  // Click: 2 for the second press of a double click
  int lines = 0;   // Wheel: -1 away from the user (up the list), +1 towards

  static InputEvent OfKey(Key k) { return {Type::KeyPress, k, 0, 0}; }
  static InputEvent OfClick(int r, int c, int n = 1) { return {Type::Click, keys::None, r, c, n}; }
  static InputEvent OfDrag(int r, int c) { return {Type::Drag, keys::None, r, c}; }
  static InputEvent OfWheel(int r, int c, int direction) {
    return {Type::Wheel, keys::None, r, c, 1, direction};
  }
};

// Where the active window lies: the rows of its border and the last row its
// shadow covers. With no window open, the menu bar (row 1). A terminal with
// fewer rows than the screen keeps these rows in view.
struct ActiveRows {
  int top = 1;
  int bottom = 1;
  int shadowBottom = 1;
  bool operator==(const ActiveRows&) const = default;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen; only what changed since the last call needs to be sent.
  // cursorRow 0 hides the text cursor.
  virtual void Present(const Screen& screen, int cursorRow, int cursorColumn,
                       ActiveRows active) = 0;

  // Waits for the next key or click: at most `timeout` when given (then a
  // None event means nothing came), else until one arrives. Never spins.
  virtual InputEvent ReadInput(std::optional<std::chrono::milliseconds> timeout) = 0;

  virtual void Beep() = 0;

  // Ctrl-Z: gives the terminal back and stops the program; once it is
  // continued, takes the terminal again and shows the screen as it was.
  virtual void Suspend() = 0;

  // Forgets the keys and clicks that came while the program was not reading
  // them, so that the next box is answered only by what comes after it.
  virtual void DiscardTypeAhead() = 0;
};

// Thrown by a terminal too small to show the screen when the user asks to
// leave (Ctrl-X or Ctrl-C): the program ends at once.
struct LeaveRequested {};

}  // namespace rk570::ui
