// The window stack: opening and closing bordered windows with shadows, the
// print cursor, rules and boxes inside a window.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "ui/cp437.h"
#include "ui/internal/window_system.h"
#include "ui/toolkit.h"

namespace rk570::ui {

namespace {

using namespace box;
constexpr std::uint8_t ShadowAttribute = MakeAttribute(DarkGrey, Black);

// A text centred on the window's top or bottom border, cut to its width.
void CentreOnBorder(Screen& screen, const WindowState& w, int row, std::string_view text) {
  // The start rounds down, so an odd spare column falls on the right: 5 characters on a width of
  // 20 begin 7 columns after the left edge.
  const std::string_view shown = text.substr(0, static_cast<std::size_t>(w.Width()));
  screen.PutText(row, w.left + (w.Width() - static_cast<int>(shown.size())) / 2, shown,
                 w.borderAttribute);
}

// Bounds are inclusive and cut to the screen before they are stored, so Restore walks exactly the
// cells pushed here, row by row.
SavedCells Capture(const Screen& screen, int top, int left, int bottom, int right) {
  SavedCells saved;
  saved.top = std::max(top, 1);
  saved.left = std::max(left, 1);
  saved.bottom = std::min(bottom, ScreenRows);
  saved.right = std::min(right, ScreenColumns);
  for (int r = saved.top; r <= saved.bottom; ++r) {
    for (int c = saved.left; c <= saved.right; ++c) saved.cells.push_back(screen.At(r, c));
  }
  return saved;
}

void Restore(Screen& screen, const SavedCells& saved) {
  std::size_t k = 0;
  for (int r = saved.top; r <= saved.bottom; ++r) {
    for (int c = saved.left; c <= saved.right; ++c, ++k) {
      screen.Put(r, c, saved.cells[k].Character, saved.cells[k].Attribute);
    }
  }
}

// The border with its interior, as it is on screen now.
SavedCells CaptureFrame(const Screen& screen, const WindowState& w) {
  // The shadow is left out because it depends on what lies beneath; DrawShadow makes it anew once
  // the frame is back.
  return Capture(screen, w.top - 1, w.left - 1, w.bottom + 1, w.right + 1);
}

// Saves what lies under the window, its border and its shadow.
void SaveUnder(const Screen& screen, WindowState& w) {
  // Beyond the border's own row and column, the shadow takes one more row below and two more
  // columns on the right.
  w.under = Capture(screen, w.top - 1, w.left - 1, w.bottom + 2, w.right + 3);
}

// The shadow keeps the characters it covers and darkens them.
void DrawShadow(Screen& screen, const WindowState& w) {
  // The loops span the border's rectangle moved one row down and two columns right; ShadowCovers
  // picks the cells to darken from it.
  for (int r = w.top; r <= w.bottom + 2; ++r) {
    for (int c = w.left + 1; c <= w.right + 3; ++c) {
      if (w.ShadowCovers(r, c)) screen.SetAttribute(r, c, ShadowAttribute);
    }
  }
}

void DrawBox(Screen& screen, int top, int left, int bottom, int right, std::uint8_t attribute) {
  screen.Put(top, left, TopLeft, attribute);
  screen.Put(top, right, TopRight, attribute);
  screen.Put(bottom, left, BottomLeft, attribute);
  screen.Put(bottom, right, BottomRight, attribute);
  for (int c = left + 1; c < right; ++c) {
    screen.Put(top, c, Horizontal, attribute);
    screen.Put(bottom, c, Horizontal, attribute);
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen.Put(r, left, Vertical, attribute);
    screen.Put(r, right, Vertical, attribute);
  }
}

}  // namespace

// A field at column 5 with a visible length of 3 matches columns 5 to 7. Output over any of these
// means the field no longer counts as shown reversed.
void WindowState::ProgramDrewAt(int row, int column) {
  for (auto& f : fields) {
    if (f.row == row && column >= f.column && column < f.column + f.visibleLength) {
      f.shownReversed = false;
    }
  }
}

PushButton* WindowState::FindButton(i16 id) {
  auto it =
      std::find_if(buttons.begin(), buttons.end(), [id](const auto& b) { return b.id == id; });
  return it == buttons.end() ? nullptr : &*it;
}
const PushButton* WindowState::FindButton(i16 id) const {
  // The other overload only searches, so casting const away changes nothing, and the result is
  // const again on return.
  return const_cast<WindowState*>(this)->FindButton(id);
}
EditField* WindowState::FindField(i16 id) {
  auto it = std::find_if(fields.begin(), fields.end(), [id](const auto& f) { return f.id == id; });
  return it == fields.end() ? nullptr : &*it;
}
const EditField* WindowState::FindField(i16 id) const {
  return const_cast<WindowState*>(this)->FindField(id);
}

// Null when the handle is not open. The pointer leads into the stack itself, so opening or closing
// a window can leave it dangling.
WindowState* WindowSystem::Find(i16 handle) {
  auto it = std::find_if(stack.begin(), stack.end(),
                         [handle](const auto& w) { return w.handle == handle; });
  return it == stack.end() ? nullptr : &*it;
}

int WindowSystem::ButtonCount() const {
  int n = 0;
  for (const auto& w : stack) n += static_cast<int>(w.buttons.size());
  return n;
}

int WindowSystem::FieldCount() const {
  int n = 0;
  for (const auto& w : stack) n += static_cast<int>(w.fields.size());
  return n;
}

// Forgets open windows without putting back the screen cells saved under them.
void Toolkit::InitWindowTables() { *windows_ = WindowSystem{}; }

// Gives the lowest free handle but reserves nothing: until a window is opened on it, a second call
// returns the same one.
i16 Toolkit::NextFreeWindow() const {
  for (i16 h = 1; h <= WindowHandles; ++h) {
    if (windows_->Find(h) == nullptr) return h;
  }
  return 0;
}

void Toolkit::OpenTextWindow(i16 handle, Rect area, const WindowStyle& style,
                             std::string_view title) {
  const auto [top, left, bottom, right] = area;
  if (handle < 1 || handle > WindowHandles) return;
  // The area is the interior, and the border needs one more cell on each side: right 79 puts it in
  // column 80, bottom 24 in row 25. A single row or column is allowed.
  if (left < 2 || top < 3 || right > 79 || bottom > 24 || top > bottom || left > right) return;
  // Reached only with a valid handle and area; those failures return quietly, while reusing an
  // open handle throws.
  if (windows_->Find(handle) != nullptr) {
    throw std::logic_error("window " + std::to_string(handle) + " opened while it is open");
  }

  WindowState w;
  w.handle = handle;
  w.top = top;
  w.left = left;
  w.bottom = bottom;
  w.right = right;
  w.textAttribute = MakeAttribute(style.textFore, style.textBack);
  w.borderAttribute = MakeAttribute(style.fore, style.back);
  w.highlight = style.highlight & 0x0F;
  // Must come before any drawing, or the window would save its own cells and closing it could not
  // bring back the background.
  SaveUnder(screen_, w);

  DrawBox(screen_, top - 1, left - 1, bottom + 1, right + 1, w.borderAttribute);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) screen_.Put(r, c, ' ', w.textAttribute);
  }
  CentreOnBorder(screen_, w, top - 1, title);
  DrawShadow(screen_, w);
  windows_->stack.push_back(std::move(w));
}

void Toolkit::CloseTextWindow(i16 handle) {
  auto& stack = windows_->stack;
  auto it = std::find_if(stack.begin(), stack.end(),
                         [handle](const auto& w) { return w.handle == handle; });
  if (it == stack.end()) return;
  const auto index = static_cast<std::size_t>(it - stack.begin());

  // Windows above it are lifted off (keeping what they show), the window is
  // removed, and they are put back in the same order over what is now there.
  std::vector<SavedCells> frames;
  // Goes from the topmost window down to the one just above the closed one. With four windows and
  // index 1, j is 3, then 2. Each frame is captured before the cells under it are restored, since
  // restoring overwrites it.
  for (std::size_t j = stack.size(); j-- > index + 1;) {
    frames.push_back(CaptureFrame(screen_, stack[j]));
    Restore(screen_, stack[j].under);
  }
  Restore(screen_, stack[index].under);
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t j = index; j < stack.size(); ++j) {
    // The background has changed, so it is saved again; the old copy would bring the removed
    // window back when this one closes. The frames were pushed top first, so back() belongs to the
    // lowest window still lifted.
    SaveUnder(screen_, stack[j]);
    Restore(screen_, frames.back());
    frames.pop_back();
    DrawShadow(screen_, stack[j]);
  }
  SetCursor(0, 0);
}

i16 Toolkit::ActiveWindow() const {
  const WindowState* w = windows_->Active();
  return w == nullptr ? i16{0} : w->handle;
}

// Positions are not checked here. PrintInWindow drops characters that fall outside the window, and
// its wrapping modes raise a column below 1 to 1.
void Toolkit::MoveWindowCursor(i16 row, i16 col) {
  if (WindowState* w = windows_->Active()) {
    w->cursorRow = row;
    w->cursorColumn = col;
  }
}

void Toolkit::SetWindowTextColours(i16 fore, i16 back) {
  if (WindowState* w = windows_->Active()) w->textAttribute = MakeAttribute(fore, back);
}

// LeftCut and LeftCutStay cut the text at the right edge (LeftCut then moves
// to the next row); LeftWrap and LeftWrapStay wrap onto the following rows and
// leave the cursor after the text, so that pieces printed one after another
// run on; Centred centres the text on the cursor's row and moves to the next
// row. Row 0 is the top border line.
void Toolkit::PrintInWindow(i16 mode, std::string_view text) {
  WindowState* w = windows_->Active();
  if (w == nullptr) return;
  const int width = w->Width();
  const int lastRow = w->Height();
  auto put = [&](int row, int column, char c) {
    // Row 0 is let through for the top border, but the bottom border is not; PrintOnBottomBorder
    // writes that.
    if (row < 0 || row > lastRow || column < 1 || column > width) return;
    screen_.Put(w->ScreenRow(row), w->ScreenColumn(column), static_cast<std::uint8_t>(c),
                w->textAttribute);
    w->ProgramDrewAt(row, column);
  };

  if (mode == print::Centred) {
    const std::string_view shown = text.substr(0, static_cast<std::size_t>(width));
    int column = 1 + (width - static_cast<int>(shown.size())) / 2;
    for (char c : shown) put(w->cursorRow, column++, c);
    ++w->cursorRow;
    w->cursorColumn = 1;
    return;
  }
  if (mode == print::LeftWrap || mode == print::LeftWrapStay) {
    int row = w->cursorRow;
    int column = std::max(w->cursorColumn, 1);
    for (char c : text) {
      // The wrap waits for the next character. At width 10, text ending in column 10 leaves the
      // cursor at 11, so no empty row appears unless more follows. Rows past the last still
      // advance the cursor, though nothing is drawn there.
      if (column > width) {
        ++row;
        column = 1;
      }
      put(row, column++, c);
    }
    w->cursorRow = row;
    w->cursorColumn = column;
    return;
  }
  int column = w->cursorColumn;
  for (char c : text) {
    if (column > width) break;
    put(w->cursorRow, column++, c);
  }
  if (mode == print::LeftCutStay) {
    w->cursorColumn = column;
  } else {
    // Taken by any mode not handled above, so an unknown mode behaves like LeftCut.
    ++w->cursorRow;
    w->cursorColumn = 1;
  }
}

void Toolkit::DrawWindowRule(i16 row) {
  const WindowState* w = windows_->Active();
  if (w == nullptr || row < 1 || row > w->Height()) return;
  const int r = w->ScreenRow(row);
  // The tees replace the side borders' cells on this row, so the rule joins the frame.
  screen_.Put(r, w->left - 1, LeftTee, w->borderAttribute);
  for (int c = w->left; c <= w->right; ++c) screen_.Put(r, c, Horizontal, w->borderAttribute);
  screen_.Put(r, w->right + 1, RightTee, w->borderAttribute);
}

void Toolkit::PrintOnBottomBorder(std::string_view text) {
  const WindowState* w = windows_->Active();
  if (w == nullptr) return;
  const int r = w->bottom + 1;
  // Redraws the whole line first, so that a shorter text leaves no remains of a longer one.
  for (int c = w->left; c <= w->right; ++c) screen_.Put(r, c, Horizontal, w->borderAttribute);
  CentreOnBorder(screen_, *w, r, text);
}

void Toolkit::DrawBoxInWindow(Rect box) {
  const auto [top, left, bottom, right] = box;
  const WindowState* w = windows_->Active();
  // A box needs at least two rows and two columns, as its corners must be distinct cells.
  if (w == nullptr || top >= bottom || left >= right) return;
  // Kept inside the window's border.
  if (top < 0 || left < 0 || bottom > w->Height() + 1 || right > w->Width() + 1) return;
  // Edges may lie on the border itself, at 0 or one past the last row or column, and then take the
  // text colours there.
  DrawBox(screen_, w->ScreenRow(top), w->ScreenColumn(left), w->ScreenRow(bottom),
          w->ScreenColumn(right), w->textAttribute);
}

}  // namespace rk570::ui
