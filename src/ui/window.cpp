/*
 * Ties a toolkit window to an object's lifetime: construction claims a handle, moves pass it on,
 * and Close gives it up.
 */
#include "ui/window.h"

#include <utility>

namespace rk570::ui {

Window::Window(Toolkit& ui, Rect area, std::string_view title, const WindowStyle& style)
    : ui_(&ui) {
  const i16 handle = ui.NextFreeWindow();
  if (handle == 0) return;
  ui.OpenTextWindow(handle, area, style, title);
  // OpenTextWindow returns silently for an area out of range, so the handle is kept only if it
  // became active.
  if (ui.ActiveWindow() == handle) handle_ = handle;
}

Window::Window(Window&& other) noexcept
    : ui_(std::exchange(other.ui_, nullptr)), handle_(std::exchange(other.handle_, 0)) {}

Window& Window::operator=(Window&& other) noexcept {
  if (this != &other) {
    Close();
    ui_ = std::exchange(other.ui_, nullptr);
    handle_ = std::exchange(other.handle_, 0);
  }
  return *this;
}

void Window::Close() {
  if (handle_ == 0 || ui_ == nullptr) return;
  ui_->CloseTextWindow(std::exchange(handle_, 0));
}

}  // namespace rk570::ui
