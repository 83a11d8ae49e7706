// The alert box: a modal window with lines of text, a rule and up to three
// push buttons; it answers with the position of the chosen caption.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/text_rules.h"
#include "ui/internal/window_system.h"
#include "ui/toolkit.h"
#include "ui/window.h"

namespace rk570::ui {

namespace {

// A box the caller laid out wrongly shows nothing and answers nothing.
[[noreturn]] void Misuse(std::string_view what, std::string_view text) {
  throw std::logic_error(std::string(what) + ": \"" + std::string(text) + "\"");
}

bool IsCancel(std::string_view caption) { return data::SameIgnoringCase(caption, "CANCEL"); }

}  // namespace

// Buttons sit on the last interior row, spread by SpreadButtons. The box
// reads the input itself, so the caller's last dialog event stays readable.
i16 Toolkit::ShowAlertBox(i16 mode, std::string_view text, Rect area, std::string_view caption1,
                          std::string_view caption2, std::string_view caption3) {
  const auto [top, left, bottom, right] = area;
  // The area is the interior, so these limits leave room for a border around it and keep the box
  // off row 1, which the dialog loop treats as the menu bar.
  if (left < 2 || top < 3 || right > 79 || bottom > 24 || top > bottom || left > right) {
    Misuse("an alert box outside the screen", text);
  }
  std::vector<std::string_view> captions;
  if (caption1.empty()) {
    captions.push_back("OK");
  } else {
    for (std::string_view c : {caption1, caption2, caption3}) {
      // The first empty caption ends the list, so a third caption after an empty second one is not
      // shown.
      if (c.empty()) break;
      captions.push_back(c);
    }
  }
  const std::vector<std::string_view> lines = data::SplitBoxText(text);
  const int height = bottom - top + 1;
  const int width = right - left + 1;
  const int count = static_cast<int>(captions.size());
  // Two rows go to the rule and the buttons. The area {8, 17, 13, 66} is 6 rows high and so takes
  // up to 4 lines of text, with the rule on row 5 and the buttons on row 6.
  if (height < static_cast<int>(lines.size()) + 2) {
    Misuse("an alert box too low for its lines and buttons", text);
  }
  const std::vector<int> columns = SpreadButtons(width, captions);
  if (columns.empty()) Misuse("an alert box too narrow for its buttons", text);
  // Checked before the window is made, so nothing is drawn when there is no room. Callers see the
  // same 0 as for Escape in a box without a Cancel button and should take it as no choice.
  if (NextFreeWindow() == 0 || windows_->ButtonCount() + count > ButtonCapacity) return 0;

  const Window box(*this, {top, left, bottom, right});
  for (std::size_t k = 0; k < lines.size(); ++k) {
    MoveWindowCursor(static_cast<i16>(k + 1), 1);
    PrintInWindow(mode, lines[k]);
  }
  DrawWindowRule(static_cast<i16>(height - 1));
  // The ids run from 1 in caption order, so the id of a clicked button is already the answer.
  for (int k = 0; k < count; ++k) {
    AddButton(static_cast<i16>(k + 1), k == 0 ? button::Highlighted : button::Normal,
              captions[static_cast<std::size_t>(k)], static_cast<i16>(height),
              static_cast<i16>(columns[static_cast<std::size_t>(k)]), 0, 0, 1);
  }

  i16 highlighted = 1;
  auto moveHighlight = [&](int step) {
    ChangeButtonState(highlighted, button::Normal);
    // Adding count keeps the remainder from going negative. With two buttons, a step of -1 from
    // button 1 gives (0 - 1 + 2) % 2 + 1 = 2, and a lone button stays at 1.
    highlighted = static_cast<i16>((highlighted - 1 + step + count) % count + 1);
    ChangeButtonState(highlighted, button::Highlighted);
  };
  i16 answer = -1;
  SetCursor(0, 0);
  StartOfAnswer();
  while (answer < 0) {
    const InputEvent input = NextInput(true);
    if (input.type == InputEvent::Type::Click) {
      if (const PushButton* b = ButtonAt(*windows_->Active(), input.row, input.column)) {
        answer = b->id;
      }
      // A click beside the buttons leaves the box open and the highlight where it was.
      continue;
    }
    if (input.type != InputEvent::Type::KeyPress) continue;
    switch (input.key) {
      case keys::Tab:
      case keys::Right:
        moveHighlight(1);
        break;
      case keys::ShiftTab:
      case keys::Left:
        moveHighlight(-1);
        break;
      case keys::Enter:
      case keys::Space:
        answer = highlighted;
        break;
      case keys::Escape: {
        // Escape counts as the Cancel button wherever it stands and whatever its letter case: with
        // "OK" and "Cancel" the answer is 2. Without such a button it stays 0, which still ends
        // the loop.
        answer = 0;
        for (int k = 0; k < count; ++k) {
          if (IsCancel(captions[static_cast<std::size_t>(k)])) {
            answer = static_cast<i16>(k + 1);
            break;
          }
        }
        break;
      }
      default:
        break;
    }
  }
  return answer;
}

}  // namespace rk570::ui
