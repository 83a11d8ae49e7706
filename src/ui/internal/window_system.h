#pragma once
// Internal state of the window part of the toolkit (windows, buttons, edit
// fields, the last dialog event). Only the toolkit's own sources include it.

#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit.h"

namespace rk570::ui {

constexpr int WindowHandles = 10;
constexpr int ButtonCapacity = 50;
constexpr int FieldCapacity = 20;

struct PushButton {
  i16 id = 0;
  i16 state = button::Normal;
  std::string caption;
  int row = 0;  // interior coordinates of the "<"
  int column = 0;
  std::uint8_t attribute = 0;  // the window's text colours when it was added

  int Width() const { return static_cast<int>(caption.size()) + 4; }
};

struct EditField {
  i16 id = 0;
  std::string text;  // always exactly maxLength bytes, blank-padded
  int row = 0;       // interior coordinates of the first cell
  int column = 0;
  std::uint8_t attribute = 0;
  int visibleLength = 1;
  int maxLength = 1;
  // Editing position, 1-based; maxLength + 1 after the last cell was typed
  // (shown on the last cell), so Backspace then erases the last character.
  int cursor = 1;
  // The toolkit's reversed drawing of the focused field is on screen; it is
  // drawn normal again when the field loses the focus. Text the program
  // prints over the field replaces that drawing and is left as printed.
  bool shownReversed = false;
};

// A rectangle of screen cells saved from under a window.
struct SavedCells {
  int top = 0, left = 0, bottom = 0, right = 0;  // screen coordinates, clipped
  std::vector<Cell> cells;
};

struct WindowState {
  i16 handle = 0;
  int top = 0, left = 0, bottom = 0, right = 0;  // the interior, screen coordinates
  std::uint8_t textAttribute = 0;
  std::uint8_t borderAttribute = 0;
  int highlight = 15;
  int cursorRow = 1, cursorColumn = 1;
  SavedCells under;  // the cells under the border, the interior and the shadow
  std::vector<PushButton> buttons;
  std::vector<EditField> fields;
  i16 lastFocusField = 0;  // the field that had the focus in the last wait

  int Height() const { return bottom - top + 1; }
  int Width() const { return right - left + 1; }
  int ScreenRow(int row) const { return top + row - 1; }
  int ScreenColumn(int column) const { return left + column - 1; }
  // Border and interior (not the shadow).
  bool FrameCovers(int row, int column) const {
    return row >= top - 1 && row <= bottom + 1 && column >= left - 1 && column <= right + 1;
  }
  bool ShadowCovers(int row, int column) const {
    if (FrameCovers(row, column)) return false;
    const bool rightPart =
        column >= right + 2 && column <= right + 3 && row >= top && row <= bottom + 2;
    const bool bottomPart = row == bottom + 2 && column >= left + 1 && column <= right + 3;
    return rightPart || bottomPart;
  }
  // The program printed into an interior cell: a field there now shows what
  // the program drew, not the toolkit's focus drawing.
  void ProgramDrewAt(int row, int column);
  PushButton* FindButton(i16 id);
  const PushButton* FindButton(i16 id) const;
  EditField* FindField(i16 id);
  const EditField* FindField(i16 id) const;
};

struct WindowSystem {
  std::vector<WindowState> stack;  // bottom to top; the top one is the active window
  i16 lastEvent = 0;
  i16 lastButton = 0;
  i16 lastField = 0;
  // The field last clicked and the position in its text the click was on:
  // the edit cursor goes there when that field has the focus next.
  i16 clickedField = 0;
  int clickedPosition = 0;

  WindowState* Active() { return stack.empty() ? nullptr : &stack.back(); }
  const WindowState* Active() const { return stack.empty() ? nullptr : &stack.back(); }
  WindowState* Find(i16 handle);
  int ButtonCount() const;
  int FieldCount() const;
};

// Drawing shared by the window sources.
void DrawButton(Screen& screen, const WindowState& window, const PushButton& button);
void DrawField(Screen& screen, const WindowState& window, const EditField& field, bool reversed);
// The button or field of the window under a screen position, if any.
const PushButton* ButtonAt(const WindowState& window, int row, int column);
const EditField* FieldAt(const WindowState& window, int row, int column);
// Interior columns of push buttons spread over a row `width` wide: each is
// centred in an equal share of the row. Empty when one does not fit its share.
std::vector<int> SpreadButtons(int width, const std::vector<std::string_view>& captions);

}  // namespace rk570::ui
