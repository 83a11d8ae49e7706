#pragma once
// A scripted terminal that keeps every frame it was shown, so that a box open
// only between two reads (a status box) can still be looked at.

#include <vector>

#include "support/headless_terminal.h"

namespace rk570::testing {

class RecordingTerminal : public ui::HeadlessTerminal {
 public:
  void Present(const ui::Screen& screen, int cursorRow, int cursorColumn,
               ui::ActiveRows active) override {
    HeadlessTerminal::Present(screen, cursorRow, cursorColumn, active);
    frames.push_back(screen);
  }
  std::vector<ui::Screen> frames;
};

}  // namespace rk570::testing
