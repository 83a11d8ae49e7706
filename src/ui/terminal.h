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
  enum class Type { None, KeyPress, Click };
  Type type = Type::None;
  Key key = keys::None;
  int row = 0;     // for clicks: 1-based screen position of the left button press
  int column = 0;

  static InputEvent OfKey(Key k) { return {Type::KeyPress, k, 0, 0}; }
  static InputEvent OfClick(int r, int c) { return {Type::Click, keys::None, r, c}; }
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen; only what changed since the last call needs to be sent.
  // cursorRow 0 hides the text cursor.
  virtual void Present(const Screen& screen, int cursorRow, int cursorColumn) = 0;

  // Waits for the next key or click: at most `timeout` when given (then a
  // None event means nothing came), else until one arrives. Never spins.
  virtual InputEvent ReadInput(std::optional<std::chrono::milliseconds> timeout) = 0;

  virtual void Beep() = 0;
};

}  // namespace rk570::ui
