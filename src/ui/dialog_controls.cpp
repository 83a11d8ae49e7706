// Push buttons, edit fields and the dialog event loop of the active window.
#include <algorithm>
#include <cctype>

#include "data/text_rules.h"
#include "ui/internal/window_system.h"
#include "ui/toolkit.h"

namespace rk570::ui {

namespace {

// Characters a text field takes besides letters and digits. The blank is absent, as it marks
// unused space at the end of the text.
constexpr std::string_view TextFieldExtras = "!#$%&'*-.[]^_`{|}~";

bool IsTextFieldCharacter(Key key) {
  // Checked before the cast, so that a key code above 127 is not cut down to some ordinary
  // character.
  if (key <= 0 || key > 127) return false;
  const char c = static_cast<char>(key);
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         TextFieldExtras.find(c) != std::string_view::npos;
}

// Where the editing position is shown: on the last cell once it is past it.
int ShownCursor(const EditField& f) { return std::min(f.cursor, f.maxLength); }

// First character shown, so that the shown cursor stays in view.
int FirstShown(const EditField& f, bool focused) {
  // A field without the focus shows its start. With the focus it scrolls just far enough: 8
  // visible cells and the cursor on 12 show positions 5 to 12.
  if (!focused) return 1;
  const int shown = ShownCursor(f);
  return shown > f.visibleLength ? shown - f.visibleLength + 1 : 1;
}

// Positions count from 1, as columns do, and the string counts from 0. A position below 1 must not
// get here, because it would wrap to a huge index.
std::size_t Index(int position) { return static_cast<std::size_t>(position - 1); }

// The last editing position: in a text field no further than just after the text.
int LastEditPosition(const EditField& f, i16 kind) {
  if (kind != field::Text) return f.maxLength;
  // The text is padded with blanks, so its end is the last non-blank. "ABC" in a field of 8 has
  // that at index 2 and gives position 4, an empty field gives 1, and a full one stops at
  // maxLength.
  const auto used = f.text.find_last_not_of(' ');
  return std::min(f.maxLength, used == std::string::npos ? 1 : static_cast<int>(used) + 2);
}

// The editing position for a click on text position `p` of the field: on a
// fixed point the digit to its right.
int ClickedCursor(const EditField& f, i16 kind, int point, int p) {
  if (kind == field::FixedPoint && p == point) ++p;
  return std::clamp(p, 1, LastEditPosition(f, kind));
}

// One key typed into a focused field of kind 1, 3 or 4; false when the key is
// not the field's (then it may be an event).
bool EditKey(EditField& f, i16 kind, int point, Key key) {
  // The text keeps exactly maxLength characters through each edit: an erase is paired with a blank
  // added at the end, an insert with one removed. Drawing and indexing rely on that length.
  std::string& t = f.text;
  const int max = f.maxLength;
  const bool hasPoint = kind == field::FixedPoint && point >= 1 && point <= max;
  auto isPoint = [&](int p) { return hasPoint && p == point; };
  // The cursor may stand at maxLength + 1 after the last cell was typed. Movement, Delete and
  // digits work from the shown cell instead, which is at most maxLength.
  const int shown = ShownCursor(f);

  if (key == keys::Left) {
    int p = shown - 1;
    // The fixed point is stepped over: with the point at 4, Left goes from 5 to 3 and Right from 3
    // to 5. A move that would leave the field is dropped, but the key still counts as used.
    if (isPoint(p)) --p;
    if (p >= 1) f.cursor = p;
    return true;
  }
  if (key == keys::Right) {
    int p = shown + 1;
    if (isPoint(p)) ++p;
    if (p <= LastEditPosition(f, kind)) f.cursor = p;
    return true;
  }

  if (kind == field::Text) {
    if (key == keys::Backspace) {
      // Uses the real cursor, not the shown one, so that after a full field was typed Backspace
      // removes the last character and not the one before it.
      if (f.cursor <= 1) return true;
      t.erase(Index(f.cursor - 1), 1);
      t.push_back(' ');
      --f.cursor;
      return true;
    }
    if (key == keys::Delete) {
      t.erase(Index(shown), 1);
      t.push_back(' ');
      return true;
    }
    if (key == '+') return true;  // not a file-name character, and not an event here
    // Keys refused here, such as Enter or Tab, go back to WaitDialogEvent and can end the wait as
    // events. A "-" is accepted as text and never gets that far.
    if (!IsTextFieldCharacter(key)) return false;
    // Insert mode: the text may only grow into trailing blanks.
    if (f.cursor > max || t.back() != ' ') return true;
    // The trailing blank goes first to make room. In a field of 5, typing x at position 2 of "AB"
    // turns it into "AXB" with the cursor at 3.
    t.pop_back();
    t.insert(Index(f.cursor), 1, static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
    ++f.cursor;
    return true;
  }

  // Kinds 1 and 3: digits in overwrite mode; "_" marks an erased digit of kind 3.
  const char erased = kind == field::FixedPoint ? '_' : ' ';
  if (key == keys::Backspace) {
    // Digits do not shift: the one to the left is marked erased and the cursor moves onto it. With
    // the point at 4 and the cursor at 5, the digit at 3 is erased.
    int p = f.cursor - 1;
    if (isPoint(p)) --p;
    if (p < 1) return true;
    t[Index(p)] = erased;
    f.cursor = p;
    return true;
  }
  if (key == keys::Delete) {
    if (!isPoint(shown)) t[Index(shown)] = erased;
    return true;
  }
  // Taken and ignored, so that a sign typed among digits does not turn into a Plus or Minus event.
  if (key == '+' || key == '-') return true;
  if (!data::IsDigit(key)) return false;
  int p = shown;
  if (isPoint(p)) ++p;
  // Happens when the point is the last position and the cursor stands on it, leaving no digit cell
  // to its right.
  if (p > max) return true;
  t[Index(p)] = static_cast<char>(key);
  ++p;
  // Steps over the point at once: with the point at 3, a digit typed at 2 puts the cursor on 4.
  // After the last cell the cursor is one past the end, and a further digit overwrites that last
  // cell.
  if (isPoint(p)) ++p;
  f.cursor = p;
  return true;
}

// Translates a key the focused field did not take. The result 0 means the key is no event, and the
// dialog loop goes on waiting.
i16 EventOfKey(Key key) {
  switch (key) {
    case keys::Enter:
      return event::Enter;
    case keys::Tab:
      return event::Tab;
    case keys::ShiftTab:
      return event::ShiftTab;
    case keys::Escape:
      return event::Escape;
    case keys::Up:
      return event::Up;
    case keys::Down:
      return event::Down;
    case keys::Left:
      return event::Left;
    case keys::Right:
      return event::Right;
    case keys::Space:
      return event::Space;
    case keys::Home:
      return event::Home;
    case keys::End:
      return event::End;
    case keys::PageUp:
      return event::PageUp;
    case keys::PageDown:
      return event::PageDown;
    case '+':
      return event::Plus;
    case '-':
      return event::Minus;
    default:
      return 0;
  }
}

}  // namespace

void DrawButton(Screen& screen, const WindowState& window, const PushButton& b) {
  const int r = window.ScreenRow(b.row);
  const int c = window.ScreenColumn(b.column);
  // A pressed button is reversed as a whole, while a highlighted one differs from a normal one
  // only in the colour of its brackets.
  const std::uint8_t body = b.state == button::Pressed ? Reversed(b.attribute) : b.attribute;
  const std::uint8_t brackets = b.state == button::Highlighted
                                    ? MakeAttribute(window.highlight, BackgroundOf(b.attribute))
                                    : body;
  screen.Put(r, c, '<', brackets);
  screen.Put(r, c + 1, ' ', body);
  screen.PutText(r, c + 2, b.caption, body);
  screen.Put(r, c + b.Width() - 2, ' ', body);
  screen.Put(r, c + b.Width() - 1, '>', brackets);
}

// The reversed flag also stands for the focus: it decides whether the field scrolls to its cursor
// or shows its start.
void DrawField(Screen& screen, const WindowState& window, const EditField& f, bool reversed) {
  const std::uint8_t attribute = reversed ? Reversed(f.attribute) : f.attribute;
  const int first = FirstShown(f, reversed);
  for (int k = 0; k < f.visibleLength; ++k) {
    const int p = first + k;
    // A field may be wider than its text is allowed to be; the cells beyond maxLength are drawn
    // blank.
    const char c = p <= f.maxLength ? f.text[Index(p)] : ' ';
    screen.Put(window.ScreenRow(f.row), window.ScreenColumn(f.column + k),
               static_cast<std::uint8_t>(c), attribute);
  }
}

// The brackets and inner blanks count as part of the button. The pointer leads into the window's
// own list, so it should not be kept across adding buttons.
const PushButton* ButtonAt(const WindowState& window, int row, int column) {
  for (const auto& b : window.buttons) {
    const int c = window.ScreenColumn(b.column);
    if (row == window.ScreenRow(b.row) && column >= c && column < c + b.Width()) return &b;
  }
  return nullptr;
}

const EditField* FieldAt(const WindowState& window, int row, int column) {
  for (const auto& f : window.fields) {
    const int c = window.ScreenColumn(f.column);
    if (row == window.ScreenRow(f.row) && column >= c && column < c + f.visibleLength) return &f;
  }
  return nullptr;
}

// Gives each button an equal slot and centres it there. Width 50 with "OK" and "Cancel" makes
// slots 1 to 25 and 26 to 50; the buttons are 6 and 10 wide and start at columns 10 and 33. One
// button too wide for its slot empties the whole result, which callers must test for.
std::vector<int> SpreadButtons(int width, const std::vector<std::string_view>& captions) {
  std::vector<int> columns;
  const int count = static_cast<int>(captions.size());
  for (int k = 0; k < count; ++k) {
    // Both slot ends come from the same rounded division, so neighbouring slots meet without a gap
    // even when the width does not divide evenly.
    const int slotStart = k * width / count + 1;
    const int slotWidth = (k + 1) * width / count - slotStart + 1;
    const int buttonWidth = static_cast<int>(captions[static_cast<std::size_t>(k)].size()) + 4;
    if (buttonWidth > slotWidth) return {};
    columns.push_back(slotStart + (slotWidth - buttonWidth) / 2);
  }
  return columns;
}

void Toolkit::AddButton(i16 id, i16 state, std::string_view caption, i16 row, i16 col, i16, i16,
                        i16 kind) {
  WindowState* w = windows_->Active();
  if (w == nullptr || kind != 1) return;
  PushButton* b = w->FindButton(id);
  // An id already in the window is updated in place, so the capacity limits only new buttons.
  if (b == nullptr) {
    if (windows_->ButtonCount() >= ButtonCapacity) return;
    b = &w->buttons.emplace_back();
  }
  b->id = id;
  b->state = state;
  b->caption = std::string(caption);
  b->row = row;
  b->column = col;
  b->attribute = w->textAttribute;
  DrawButton(screen_, *w, *b);
}

void Toolkit::ChangeButtonState(i16 id, i16 state) {
  WindowState* w = windows_->Active();
  if (w == nullptr) return;
  if (PushButton* b = w->FindButton(id)) {
    b->state = state;
    DrawButton(screen_, *w, *b);
  }
}

i16 Toolkit::QueryButtonState(i16 id) const {
  const WindowState* w = windows_->Active();
  if (w == nullptr) return 0;
  const PushButton* b = w->FindButton(id);
  // An unknown id gives 0, the same answer as when no window is active.
  return b == nullptr ? i16{0} : b->state;
}

void Toolkit::AddEditField(i16 id, std::string_view text, i16 row, i16 col, i16 fore, i16 back,
                           i16 visibleLength, i16 maxLength) {
  WindowState* w = windows_->Active();
  if (w == nullptr || maxLength < 1 || visibleLength < 1) return;
  EditField* f = w->FindField(id);
  if (f == nullptr) {
    if (windows_->FieldCount() >= FieldCapacity) return;
    f = &w->fields.emplace_back();
  }
  *f = EditField{};
  f->id = id;
  // Cut and then padded to exactly maxLength, the length that EditKey and DrawField index by
  // without checking again.
  f->text = std::string(text.substr(0, static_cast<std::size_t>(maxLength)));
  f->text.resize(static_cast<std::size_t>(maxLength), ' ');
  f->row = row;
  f->column = col;
  // Both colours 0 ask for the window's own text colours, so black on black cannot be requested.
  f->attribute = fore == 0 && back == 0 ? w->textAttribute : MakeAttribute(fore, back);
  f->visibleLength = visibleLength;
  f->maxLength = maxLength;
  DrawField(screen_, *w, *f, false);
}

void Toolkit::RemoveEditField(i16 id) {
  WindowState* w = windows_->Active();
  if (w == nullptr) return;
  auto it =
      std::find_if(w->fields.begin(), w->fields.end(), [id](const auto& f) { return f.id == id; });
  if (it == w->fields.end()) return;
  // The cells are cleared while the field's position is still known; erasing the entry first would
  // leave its text on the screen.
  for (int k = 0; k < it->visibleLength; ++k) {
    screen_.Put(w->ScreenRow(it->row), w->ScreenColumn(it->column + k), ' ', w->textAttribute);
  }
  // Forgetting the focus makes a later field with the same id count as newly focused, so its
  // cursor starts at 1.
  if (w->lastFocusField == id) w->lastFocusField = 0;
  w->fields.erase(it);
}

std::string Toolkit::EditFieldText(i16 id) const {
  const WindowState* w = windows_->Active();
  if (w == nullptr) return {};
  const EditField* f = w->FindField(id);
  // The text comes with its padding, and in a fixed-point field with "_" for erased digits. An
  // unknown id gives an empty string, which an existing field cannot, since it holds at least one
  // character.
  return f == nullptr ? std::string{} : f->text;
}

DialogEvent Toolkit::WaitDialogEvent(i16 focusButton, i16 focusField, i16 fieldKind, i16 pointPos) {
  WindowSystem& ws = *windows_;
  // The results live in the window system so that QueryDialogEvent can give them after the return.
  // They are cleared first, or an old button or field id would appear beside a new event.
  ws.lastEvent = 0;
  ws.lastButton = 0;
  ws.lastField = 0;
  WindowState* w = ws.Active();

  const bool editable =
      fieldKind == field::Digits || fieldKind == field::FixedPoint || fieldKind == field::Text;
  EditField* focused = nullptr;
  if (w != nullptr) {
    // A focused button takes precedence: the field is edited only when focusButton is 0. An id not
    // in the window leaves nothing focused, and keys then go straight to the events.
    if (focusButton == 0 && focusField != 0 && editable) focused = w->FindField(focusField);
    // A field that was shown reversed goes back to normal when it lost the focus.
    for (auto& f : w->fields) {
      if (f.shownReversed && &f != focused) {
        DrawField(screen_, *w, f, false);
        f.shownReversed = false;
      }
    }
    const i16 nowFocused = focused == nullptr ? i16{0} : focused->id;
    // Only a change of focus sends the cursor to the start. A caller that handles an event and
    // waits again on the same field finds the cursor where it was.
    if (focused != nullptr && w->lastFocusField != nowFocused) focused->cursor = 1;
    // A click on a field ends one call, and its position takes effect in the next one if the
    // caller then gives that field the focus.
    if (focused != nullptr && ws.clickedField == nowFocused) {
      focused->cursor = ClickedCursor(*focused, fieldKind, pointPos, ws.clickedPosition);
    }
    w->lastFocusField = nowFocused;
  }
  const bool selector = focusButton == 0 && focusField != 0 && fieldKind == field::Selector;
  StartOfAnswer();
  // The click is used up here even if another field got the focus, so it cannot move a cursor in
  // some later call.
  ws.clickedField = 0;

  // The field is redrawn on each pass, which is how a key handled by EditKey becomes visible. Only
  // an event leaves the loop.
  for (;;) {
    if (focused != nullptr) {
      DrawField(screen_, *w, *focused, true);
      focused->shownReversed = true;
      const int shown = ShownCursor(*focused);
      SetCursor(w->ScreenRow(focused->row),
                w->ScreenColumn(focused->column + shown - FirstShown(*focused, true)));
    } else {
      SetCursor(0, 0);
    }
    const InputEvent input = NextInput(true);
    if (input.type == InputEvent::Type::Click) {
      // Tested before the window, so the menu bar can be clicked even when no window is open.
      if (input.row == 1) {
        ws.lastEvent = event::MenuBar;
        break;
      }
      if (w == nullptr) continue;
      if (const PushButton* b = ButtonAt(*w, input.row, input.column)) {
        ws.lastEvent = event::ButtonClicked;
        ws.lastButton = b->id;
      } else if (const EditField* f = FieldAt(*w, input.row, input.column)) {
        ws.lastEvent = event::FieldClicked;
        ws.lastField = f->id;
        ws.clickedField = f->id;
        // Turns the clicked cell into a text position, allowing for scrolling: in a focused field
        // showing from position 5, the third cell gives 5 + 2 = 7.
        ws.clickedPosition =
            FirstShown(*f, f == focused) + input.column - w->ScreenColumn(f->column);
      }
      if (ws.lastEvent != 0) break;
      continue;
    }
    if (input.type != InputEvent::Type::KeyPress) continue;
    // The field sees the key first. Left and Right therefore move its cursor and become events
    // only when no field is being edited.
    if (focused != nullptr && EditKey(*focused, fieldKind, pointPos, input.key)) continue;
    const i16 e = EventOfKey(input.key);
    if (e == 0) continue;
    // "+" and "-" are events only where nothing can be typed.
    if ((e == event::Plus || e == event::Minus) && !(selector || fieldKind == field::None)) {
      continue;
    }
    ws.lastEvent = e;
    break;
  }
  SetCursor(0, 0);
  return {ws.lastEvent, ws.lastButton, ws.lastField};
}

// The values stay until the next WaitDialogEvent clears them, and an unknown selector gives 0.
i16 Toolkit::QueryDialogEvent(i16 what) const {
  switch (what) {
    case query::Event:
      return windows_->lastEvent;
    case query::Button:
      return windows_->lastButton;
    case query::Field:
      return windows_->lastField;
    default:
      return 0;
  }
}

}  // namespace rk570::ui
