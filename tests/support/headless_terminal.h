#pragma once
// A terminal for tests: keys and clicks come from a script, the screen that
// was presented last can be read cell by cell, beeps are counted.

#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>

#include "ui/terminal.h"

namespace rk570::ui {

// Thrown when the program waits for input that the script no longer holds:
// it ends the run under test.
struct ScriptExhausted {};

class HeadlessTerminal : public Terminal {
 public:
  HeadlessTerminal() = default;
  HeadlessTerminal(const HeadlessTerminal&) = delete;
  HeadlessTerminal& operator=(const HeadlessTerminal&) = delete;
  // A Then the run never reached would let its checks pass unseen: that ends
  // the test program with a message.
  ~HeadlessTerminal() override;

  void Present(const Screen& screen, int cursorRow, int cursorColumn, ActiveRows active) override;
  InputEvent ReadInput(std::optional<std::chrono::milliseconds> timeout) override;
  void Beep() override { ++beeps_; }
  void Suspend() override { ++suspends_; }
  // Drops the scripted input marked as typed ahead that is next in line.
  void DiscardTypeAhead() override;

  // Script.
  void Key(ui::Key key) { script_.push_back(InputEvent::OfKey(key)); }
  void Type(std::string_view text);  // one key per character
  void Click(int row, int column, int clicks = 1) {
    script_.push_back(InputEvent::OfClick(row, column, clicks));
  }
  void Input(const InputEvent& input) { script_.push_back(input); }
  // Keys typed while the program is busy: a DiscardTypeAhead drops them.
  void TypeAhead(ui::Key key) {
    typedAhead_.push_back(consumed_ + script_.size());
    Key(key);
  }
  // Nothing typed until the program next waits for input: reads without
  // waiting find nothing here, a waiting read passes on to what follows.
  void Idle() { script_.push_back(InputEvent{}); }
  // Runs `action` when the program reaches this point of the script (for a
  // look at the screen in the middle of a dialog).
  void Then(std::function<void()> action);
  bool ScriptEmpty() const { return script_.empty(); }
  // Then actions the run has not reached yet.
  std::size_t PendingThens() const { return actions_.size(); }

  const Screen& screen() const { return screen_; }
  int beeps() const { return beeps_; }
  int suspends() const { return suspends_; }
  int presents() const { return presents_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  ActiveRows activeRows() const { return activeRows_; }

 private:
  std::deque<InputEvent> script_;
  std::deque<std::pair<std::size_t, std::function<void()>>> actions_;
  std::size_t consumed_ = 0;
  Screen screen_;
  std::deque<std::size_t> typedAhead_;  // script positions (from consumed_) of typed-ahead keys
  int beeps_ = 0;
  int suspends_ = 0;
  int presents_ = 0;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  ActiveRows activeRows_;
};

}  // namespace rk570::ui
