/*
 * Works out, from sizes alone, which screen rows a short terminal shows and how the notice for a
 * too small one is wrapped and cut to fit.
 */
#include "terminal/terminal_view.h"

#include <algorithm>
#include <sstream>

#include "ui/screen.h"

namespace rk570::terminal {

namespace {

const std::string TooSmallMessage = "Please enlarge the terminal to at least " +
                                    std::to_string(MinimumTerminalColumns) + "x" +
                                    std::to_string(MinimumTerminalRows) + " (Ctrl-X leaves)";

}  // namespace

int ViewOffset(int terminalRows, ui::ActiveRows active) {
  const int rows = std::min(terminalRows, ui::ScreenRows);
  // A window that ends on the last visible row does not move the view, even if its shadow is cut
  // off.
  if (rows <= 0 || active.bottom <= rows) return 0;
  const bool shadowFits = active.shadowBottom - active.top + 1 <= rows;
  // With 20 rows, top 5, bottom 22 and shadow bottom 23, the shadow fits (19 rows), so the offset
  // is min(23 - 20, 5 - 1) = 3.
  const int lastShown = std::min(shadowFits ? active.shadowBottom : active.bottom, ui::ScreenRows);
  // A window taller than the terminal keeps its top row in view.
  const int offset = std::min(lastShown - rows, active.top - 1);
  return std::clamp(offset, 0, ui::ScreenRows - rows);
}

std::vector<std::string> TooSmallMessageLines(int width, int height) {
  std::vector<std::string> lines;
  if (width <= 0 || height <= 0) return lines;
  std::istringstream words(TooSmallMessage);
  std::string word;
  std::string line;
  while (words >> word) {
    if (word.size() > static_cast<std::size_t>(width)) word.resize(static_cast<std::size_t>(width));
    // The 1 is the joining space: at width 10, "Please" and "enlarge" would need 14, so the line
    // breaks.
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(width)) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > static_cast<std::size_t>(height))
    lines.resize(static_cast<std::size_t>(height));
  return lines;
}

}  // namespace rk570::terminal
