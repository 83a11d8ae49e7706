/*
 * Opens the status box, trims and shortens text, and finds the highlighted button; the functions
 * keep no state of their own, since windows and button states live in the toolkit passed in.
 */
#include "ui/dialog_helpers.h"

#include <algorithm>
#include <utility>

namespace rk570::ui {

Window ShowStatusBox(Toolkit& ui, std::string_view line1, std::string_view line2,
                     std::string_view line3) {
  const std::size_t longest = std::max({line1.size(), line2.size(), line3.size()});
  // An empty second line still takes its row when the third has text.
  const int lines = !line3.empty() ? 3 : !line2.empty() ? 2 : 1;
  // Centres the box around column 40: a longest line of 20 gives columns 27 to 53.
  const int left = 37 - static_cast<int>(longest / 2);
  Window box(ui,
             {6, static_cast<i16>(left), static_cast<i16>(8 + lines), static_cast<i16>(80 - left)});
  const std::string_view texts[] = {line1, line2, line3};
  for (int k = 1; k <= lines; ++k) {
    ui.MoveWindowCursor(static_cast<i16>(k + 1), 2);
    ui.PrintInWindow(ui::print::Centred, texts[k - 1]);
  }
  ui.Refresh();
  return box;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Text of nothing but blanks must end here, because substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

i16 TakeHighlightedButton(Toolkit& ui, i16 n) {
  for (i16 a = 1; a <= n; ++a) {
    if (ui.QueryButtonState(a) == button::Highlighted) {
      ui.ChangeButtonState(a, button::Normal);
      return a;
    }
  }
  return static_cast<i16>(n + 1);
}

std::string ShortenInMiddle(std::string_view text, std::size_t width) {
  // Code page 437 has no ellipsis character: three points stand for it.
  constexpr std::string_view Ellipsis = "...";
  if (text.size() <= width) return std::string(text);
  if (width <= Ellipsis.size()) return std::string(text.substr(0, width));
  // Width 10 keeps 7 characters, 4 from the start and 3 from the end; an odd one goes to the
  // start.
  const std::size_t kept = width - Ellipsis.size();
  const std::size_t end = kept / 2;
  return std::string(text.substr(0, kept - end)) + std::string(Ellipsis) +
         std::string(text.substr(text.size() - end));
}

}  // namespace rk570::ui
