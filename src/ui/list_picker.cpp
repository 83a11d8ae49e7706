// The list picker: a modal window of 12 visible lines with a scroll bar and
// the buttons "OK" and "Cancel"; it answers with the chosen line's index.
#include <algorithm>

#include "ui/dialog_helpers.h"
#include "ui/internal/window_system.h"
#include "ui/toolkit.h"
#include "ui/window.h"

namespace rk570::ui {

namespace {

constexpr int VisibleLines = 12;
constexpr int ListTop = 5;  // screen row of the first line
constexpr int ButtonRow = VisibleLines + 2;
constexpr int MinimumWidth = 24;  // room for both buttons
constexpr int WheelLines = 3;     // lines one turn of the wheel scrolls
constexpr std::uint8_t Track = 0xB0, Thumb = 0xDB;
constexpr i16 OkButton = 1, CancelButton = 2;

enum class Focus { List, Ok, Cancel };

struct ListState {
  int count = 0;
  int selected = 0;  // 1..count, 0 when the list is empty
  int top = 1;       // index of the first visible line
  Focus focus = Focus::List;

  int LastTop() const { return std::max(1, count - VisibleLines + 1); }
  // Row 1..12 of the scroll bar's thumb.
  int ThumbRow() const {
    return count <= 1 ? 1 : 1 + (selected - 1) * (VisibleLines - 1) / (count - 1);
  }
  void Select(int index) {
    if (count == 0) return;
    selected = std::clamp(index, 1, count);
    if (selected < top) top = selected;
    if (selected > top + VisibleLines - 1) top = selected - VisibleLines + 1;
  }
  // The selection for the thumb dragged to a row of the scroll bar.
  int IndexAtThumbRow(int row) const {
    if (count <= 1) return count;
    return 1 + ((row - 1) * (count - 1) + (VisibleLines - 1) / 2) / (VisibleLines - 1);
  }
  // The wheel moves the view and the selection together, so that the
  // highlighted line stays in sight and is what Enter takes. At either end of
  // the list the selection goes on to the first or the last line.
  void Scroll(int lines) {
    if (count == 0) return;
    top = std::clamp(top + lines, 1, LastTop());
    Select(selected + lines);
  }
  // A page moves the view and the selection together.
  void Page(int direction) {
    if (count == 0) return;
    top = std::clamp(top + direction * VisibleLines, 1, LastTop());
    Select(selected + direction * VisibleLines);
  }
};

void DrawList(Screen& screen, const WindowState& w, const std::vector<std::string>& items,
              const ListState& list) {
  const int textWidth = w.Width() - 3;
  for (int line = 1; line <= VisibleLines; ++line) {
    const int index = list.top + line - 1;
    std::string text;
    if (index <= list.count) {
      text = ShortenInMiddle(items[static_cast<std::size_t>(index - 1)],
                             static_cast<std::size_t>(textWidth));
    }
    text.resize(static_cast<std::size_t>(textWidth), ' ');
    const std::uint8_t attribute =
        index == list.selected ? Reversed(w.textAttribute) : w.textAttribute;
    const int row = w.ScreenRow(line);
    screen.Put(row, w.left, ' ', attribute);
    screen.PutText(row, w.left + 1, text, attribute);
    screen.Put(row, w.right - 1, ' ', attribute);
    // On the selected line the thumb is drawn in the window's highlight
    // colour, so that it stays apart from the selection bar beside it.
    const bool thumb = line == list.ThumbRow();
    const std::uint8_t barAttribute =
        thumb && index == list.selected ? MakeAttribute(w.highlight, BackgroundOf(w.textAttribute))
                                        : w.textAttribute;
    screen.Put(row, w.right, thumb ? Thumb : Track, barAttribute);
  }
}

}  // namespace

i16 Toolkit::PickFromList(const std::vector<std::string>& items, i16 count, i16 width) {
  ListState list;
  list.count = std::clamp(static_cast<int>(count), 0, static_cast<int>(items.size()));
  list.selected = list.count > 0 ? 1 : 0;

  const int interiorWidth = std::clamp(width + 3, MinimumWidth, 78);
  const int left = (ScreenColumns - interiorWidth) / 2 + 1;
  // On a free handle, over whatever windows the caller has open.
  const Window window(*this, {ListTop, static_cast<i16>(left), ListTop + ButtonRow - 1,
                              static_cast<i16>(left + interiorWidth - 1)});
  if (!window.IsOpen()) return 0;
  DrawWindowRule(ButtonRow - 1);
  const std::vector<int> columns = SpreadButtons(interiorWidth, {"OK", "Cancel"});
  AddButton(OkButton, button::Highlighted, "OK", ButtonRow, static_cast<i16>(columns[0]), 0, 0, 1);
  AddButton(CancelButton, button::Normal, "Cancel", ButtonRow, static_cast<i16>(columns[1]), 0, 0,
            1);

  auto setFocus = [&](Focus focus) {
    list.focus = focus;
    const bool cancel = focus == Focus::Cancel;
    ChangeButtonState(OkButton, cancel ? button::Normal : button::Highlighted);
    ChangeButtonState(CancelButton, cancel ? button::Highlighted : button::Normal);
  };
  auto choice = [&] { return static_cast<i16>(list.focus == Focus::Cancel ? 0 : list.selected); };

  SetCursor(0, 0);
  StartOfAnswer();
  int answer = -1;
  bool draggingThumb = false;  // the left button went down on the thumb
  int lastClicked = 0;         // the entry the last click was on
  while (answer < 0) {
    const WindowState& w = *windows_->Find(window.handle());
    DrawList(screen_, w, items, list);
    const InputEvent input = NextInput(true);
    const int line = input.row - w.top + 1;
    const bool onLines = line >= 1 && line <= VisibleLines;
    const bool onScrollBar = onLines && input.column == w.right;
    if (input.type == InputEvent::Type::Wheel) {
      list.Scroll(input.lines * WheelLines);
      continue;
    }
    if (input.type == InputEvent::Type::Drag) {
      if (draggingThumb) list.Select(list.IndexAtThumbRow(std::clamp(line, 1, VisibleLines)));
      continue;
    }
    if (input.type == InputEvent::Type::Click) {
      draggingThumb = false;
      if (const PushButton* b = ButtonAt(w, input.row, input.column)) {
        answer = b->id == OkButton ? list.selected : 0;
      } else if (onScrollBar) {
        // Where the thumb is before the click: paging moves it.
        const int thumb = list.ThumbRow();
        if (line != thumb) list.Page(line < thumb ? -1 : 1);
        draggingThumb = line == thumb;
      } else if (onLines && input.column >= w.left && input.column < w.right) {
        const int index = list.top + line - 1;
        if (index <= list.count) {
          // A double click on one entry chooses it; a single click only selects.
          if (input.clicks >= 2 && index == lastClicked) answer = index;
          lastClicked = index;
          list.Select(index);
          setFocus(Focus::List);
        }
      }
      continue;
    }
    if (input.type != InputEvent::Type::KeyPress) continue;
    switch (input.key) {
      case keys::Up:
        list.Select(list.selected - 1);
        break;
      case keys::Down:
        list.Select(list.selected + 1);
        break;
      case keys::PageUp:
        list.Page(-1);
        break;
      case keys::PageDown:
        list.Page(1);
        break;
      case keys::Home:
        list.Select(1);
        break;
      case keys::End:
        list.Select(list.count);
        break;
      case keys::Tab:
        setFocus(list.focus == Focus::List ? Focus::Ok
                 : list.focus == Focus::Ok ? Focus::Cancel
                                           : Focus::List);
        break;
      case keys::ShiftTab:
        setFocus(list.focus == Focus::List     ? Focus::Cancel
                 : list.focus == Focus::Cancel ? Focus::Ok
                                               : Focus::List);
        break;
      case keys::Enter:
        answer = choice();
        break;
      case keys::Space:
        if (list.focus != Focus::List) answer = choice();
        break;
      case keys::Escape:
        answer = 0;
        break;
      default:
        break;
    }
  }
  return static_cast<i16>(answer);
}

}  // namespace rk570::ui
