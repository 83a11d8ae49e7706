/*
 * Serves input to the toolkit's parts and shows the virtual screen. Queued events come first; only
 * when none is left does NextInput refresh and read the terminal, so the user sees the current
 * screen before any wait. Busy marks typed-ahead input as stale, and the next StartOfAnswer throws
 * it away once.
 */
#include "ui/toolkit.h"

#include "ui/internal/window_system.h"

namespace rk570::ui {

void Toolkit::HideMouseCursor() {}

void Toolkit::ShowMouseCursor() {}

void Toolkit::ClearScreen(i16 fore, i16 back) { screen_.Fill(' ', MakeAttribute(fore, back)); }

void Toolkit::Beep() { terminal_.Beep(); }

void Toolkit::Refresh() {
  ActiveRows active;
  // The border lies one row outside the interior and the shadow one row lower: interior rows 5 to
  // 10 give 4, 11 and 12.
  if (const WindowState* w = windows_->Active())
    active = {w->top - 1, w->bottom + 1, w->bottom + 2};
  terminal_.Present(screen_, cursorRow_, cursorColumn_, active);
}

void Toolkit::Busy(int step) {
  busy_ += step;
  typeAheadStale_ = true;
  if (step > 0) Refresh();  // what the work starts under is seen while it runs
}

void Toolkit::StartOfAnswer() {
  if (!typeAheadStale_) return;
  typeAheadStale_ = false;
  pending_.clear();
  terminal_.DiscardTypeAhead();
}

InputEvent Toolkit::NextInput(bool wait) {
  if (!pending_.empty()) {
    InputEvent input = pending_.front();
    pending_.pop_front();
    return input;
  }
  Refresh();
  for (;;) {
    InputEvent input =
        terminal_.ReadInput(wait ? std::nullopt : std::optional(std::chrono::milliseconds(0)));
    if (input.type == InputEvent::Type::KeyPress && input.key == keys::CtrlZ) {
      // During busy work Ctrl-Z is swallowed, and reading goes on.
      if (busy_ == 0) terminal_.Suspend();
      continue;
    }
    if (input.type != InputEvent::Type::None || !wait) return input;
  }
}

void Toolkit::PushBackInput(const InputEvent& input) { pending_.push_front(input); }

void Toolkit::WaitForInput() {
  StartOfAnswer();
  if (!pending_.empty()) return;
  // Queued again, so the next NextInput returns this same event.
  PushBackInput(NextInput(true));
}

Key Toolkit::ReadKeyNoWait() {
  for (;;) {
    InputEvent input = NextInput(false);
    if (input.type == InputEvent::Type::None) return keys::None;
    if (input.type == InputEvent::Type::KeyPress) return input.key;
  }
}

}  // namespace rk570::ui

#include "ui/internal/menu_system.h"

namespace rk570::ui {

Toolkit::Toolkit(Terminal& terminal)
    : terminal_(terminal),
      windows_(std::make_unique<WindowSystem>()),
      menu_(std::make_unique<MenuSystem>()) {}

Toolkit::~Toolkit() = default;

}  // namespace rk570::ui
