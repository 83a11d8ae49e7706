#pragma once
// A window as the code that opened it owns it: it closes when the object goes
// out of scope, or earlier with Close(). No handle outlives it, so a window
// closed once can never close one opened later under the same handle.

#include <string_view>

#include "ui/toolkit.h"

namespace rk570::ui {

class Window final {
 public:
  Window() = default;  // no window open
  // Opens a window on the next free handle. When none is free or the area
  // does not fit the screen, nothing opens and IsOpen() is false.
  Window(Toolkit& ui, Rect area, std::string_view title = "",
         const WindowStyle& style = DialogStyle);
  ~Window() { Close(); }
  Window(Window&& other) noexcept;
  Window& operator=(Window&& other) noexcept;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Closes the window when it is still open.
  void Close();
  bool IsOpen() const { return handle_ != 0; }
  i16 handle() const { return handle_; }

 private:
  Toolkit* ui_ = nullptr;
  i16 handle_ = 0;
};

}  // namespace rk570::ui
