/*
 * Plays scripted input to the program under test and keeps the screen presented last. Actions and
 * typed-ahead marks are held as positions counted from the script's start, so whatever takes an
 * event off script_ must also raise consumed_.
 */
#include "support/headless_terminal.h"

#include <cstdio>
#include <cstdlib>

namespace rk570::ui {

HeadlessTerminal::~HeadlessTerminal() {
  if (actions_.empty()) return;
  std::fprintf(stderr,
               "HeadlessTerminal: %zu Then action(s) never ran: the run ended before the "
               "script reached them\n",
               actions_.size());
  std::abort();
}

void HeadlessTerminal::Present(const Screen& screen, int cursorRow, int cursorColumn,
                               ActiveRows active) {
  screen_ = screen;
  activeRows_ = active;
  cursorRow_ = cursorRow;
  cursorColumn_ = cursorColumn;
  ++presents_;
}

void HeadlessTerminal::Type(std::string_view text) {
  for (char c : text) Key(static_cast<unsigned char>(c));
}

void HeadlessTerminal::Then(std::function<void()> action) {
  // With 2 events consumed and 3 waiting, the action gets position 5 and runs at the first read
  // after those five.
  actions_.emplace_back(consumed_ + script_.size(), std::move(action));
}

void HeadlessTerminal::DiscardTypeAhead() {
  while (!typedAhead_.empty() && typedAhead_.front() < consumed_) typedAhead_.pop_front();
  // Stops at the first event not marked, so ordinary keys survive.
  while (!typedAhead_.empty() && typedAhead_.front() == consumed_ && !script_.empty()) {
    typedAhead_.pop_front();
    script_.pop_front();
    ++consumed_;
  }
}

InputEvent HeadlessTerminal::ReadInput(std::optional<std::chrono::milliseconds> timeout) {
  // Actions scheduled at this point of the script run before the next input.
  while (!actions_.empty() && actions_.front().first <= consumed_) {
    // Taken off the queue before it runs, since the action may itself call Then.
    auto action = std::move(actions_.front().second);
    actions_.pop_front();
    action();
  }
  if (script_.empty()) {
    if (timeout) return {};
    throw ScriptExhausted{};
  }
  InputEvent input = script_.front();
  // An Idle stays in place for reads with a timeout; only a waiting read removes it.
  if (input.type == InputEvent::Type::None && timeout) return {};  // Idle: nothing yet
  script_.pop_front();
  ++consumed_;
  return input;
}

}  // namespace rk570::ui
