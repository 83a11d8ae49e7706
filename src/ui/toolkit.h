#pragma once
// The text-mode toolkit: stacked windows with shadows, alert boxes, push
// buttons, edit fields, the list picker and the pull-down menu bar, all on the
// virtual screen, with input from a Terminal. The operations keep the names
// and arguments that the commands are written against; all integers are 16-bit.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace rk570::ui {

using i16 = std::int16_t;

// Event codes of QueryDialogEvent(0).
namespace event {
constexpr i16 ButtonClicked = 1;
constexpr i16 FieldClicked = 2;
constexpr i16 Enter = 6;
constexpr i16 Tab = 7;
constexpr i16 ShiftTab = 8;
constexpr i16 Escape = 9;
constexpr i16 Up = 10;
constexpr i16 Down = 11;
constexpr i16 Left = 12;
constexpr i16 Right = 13;
constexpr i16 Space = 14;
constexpr i16 Home = 16;
constexpr i16 End = 17;
constexpr i16 PageUp = 18;
constexpr i16 PageDown = 19;
constexpr i16 MenuBar = 20;
constexpr i16 Plus = 21;
constexpr i16 Minus = 22;
}  // namespace event

// What QueryDialogEvent answers: one part of the last dialog event.
namespace query {
constexpr i16 Event = 0;   // the event code
constexpr i16 Button = 1;  // the button clicked
constexpr i16 Field = 2;   // the field clicked
}  // namespace query

// The event that ended WaitDialogEvent: its code, and the button or field
// that was clicked (0 for none).
struct DialogEvent {
  i16 kind = 0;
  i16 button = 0;
  i16 field = 0;
};

// What TakeMenuSelection answers.
namespace selection {
constexpr i16 Menu = 0;      // take the pending choice: its menu
constexpr i16 Entry = 1;     // the entry of the choice taken
constexpr i16 State = 2;     // whether a choice is pending
constexpr i16 Pending = -1;  // State's answer while one is
}  // namespace selection

// Field kinds of WaitDialogEvent.
namespace field {
constexpr i16 None = 0;
constexpr i16 Digits = 1;      // digits, overwrite mode
constexpr i16 FixedPoint = 3;  // digits with a fixed point, "_" for an erased digit
constexpr i16 Text = 4;        // letters upper-cased, insert mode, file-name characters
constexpr i16 Selector = 6;    // no typing; "+", "-", Left, Right are events
}  // namespace field

// Button states.
namespace button {
constexpr i16 Normal = 1;
constexpr i16 Highlighted = 2;
constexpr i16 Pressed = 3;
}  // namespace button

// Modes of PrintInWindow, and of the text lines of ShowAlertBox.
namespace print {
constexpr i16 LeftCut = 1;        // cut at the right edge, then the next row
constexpr i16 LeftCutStay = -1;   // cut at the right edge, the cursor stays after the text
constexpr i16 LeftWrap = 2;       // wrap at the right edge
constexpr i16 LeftWrapStay = -2;  // wrap, the cursor stays after the text
constexpr i16 Centred = 4;        // centred on the cursor's row, then the next row
}  // namespace print

// Menu entry states.
namespace menu {
constexpr i16 Absent = -1;
constexpr i16 Disabled = 0;
constexpr i16 Enabled = 1;
constexpr i16 Checked = 2;
}  // namespace menu

// A rectangle of screen cells: a window's interior, an alert box.
struct Rect {
  i16 top = 0;
  i16 left = 0;
  i16 bottom = 0;
  i16 right = 0;
};

// The colours of a window: its text, its border and fill, and highlighted text.
struct WindowStyle {
  i16 textFore = 0;
  i16 textBack = 7;
  i16 fore = 0;
  i16 back = 7;
  i16 highlight = 15;
};

// Black on light grey with white highlights: every dialog and box.
inline constexpr WindowStyle DialogStyle{};

// PollMenuKey's answer when a menu selection is pending.
constexpr Key MenuSelectionPending = -1;

// Thrown by LayOutMenuBar when the titles do not fit; the program ends with
// the message after the terminal has been restored.
struct FatalToolkitError {
  std::string message;
};

struct WindowSystem;  // windows, buttons, fields, dialogs (internal/window_system.h)
struct MenuSystem;    // the menu bar and its pull-down menus (internal/menu_system.h)

// The toolkit keeps the operations of the DOS toolkit the commands were
// written for. Some arguments mean nothing on this screen and are accepted
// and ignored: AddButton's row2 and col2 (a push button's size comes from its caption),
// and Hide/ShowMouseCursor do nothing (the terminal draws the pointer).
class Toolkit final {
 public:
  explicit Toolkit(Terminal& terminal);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // --- General ---
  void InitMenuTables();
  void InitWindowTables();
  void HideMouseCursor();
  void ShowMouseCursor();
  // Fills the whole screen with blanks in the given colours (the main screen).
  void ClearScreen(i16 fore, i16 back);
  void Beep();

  // --- Windows ---
  i16 NextFreeWindow() const;
  // Opens a window with its interior at `area`. Every window is fixed,
  // modal and single-bordered. Opening a handle that is still open is a
  // programming error (std::logic_error): a window is never closed silently.
  void OpenTextWindow(i16 handle, Rect area, const WindowStyle& style, std::string_view title);
  void CloseTextWindow(i16 handle);
  i16 ActiveWindow() const;
  void MoveWindowCursor(i16 row, i16 col);
  void SetWindowTextColours(i16 fore, i16 back);
  void PrintInWindow(i16 mode, std::string_view text);
  void DrawWindowRule(i16 row);
  // The active window's bottom border line, with `text` centred on it ("" for
  // the plain line); the window's size and interior stay as they are.
  void PrintOnBottomBorder(std::string_view text);
  // A single-line box in the active window, in interior coordinates.
  void DrawBoxInWindow(Rect box);

  // --- Dialogs ---
  // A box whose area does not fit the screen, or is too small for its
  // lines, its rule or its buttons, is a programming error (std::logic_error).
  i16 ShowAlertBox(i16 mode, std::string_view text, Rect area, std::string_view caption1,
                   std::string_view caption2, std::string_view caption3);
  void AddButton(i16 id, i16 state, std::string_view caption, i16 row, i16 col, i16 row2, i16 col2,
                 i16 kind);
  void ChangeButtonState(i16 id, i16 state);
  i16 QueryButtonState(i16 id) const;
  void AddEditField(i16 id, std::string_view text, i16 row, i16 col, i16 fore, i16 back,
                    i16 visibleLength, i16 maxLength);
  void RemoveEditField(i16 id);
  std::string EditFieldText(i16 id) const;
  DialogEvent WaitDialogEvent(i16 focusButton, i16 focusField, i16 fieldKind, i16 pointPos);
  // One part of the last event (query::Event, query::Button, query::Field).
  i16 QueryDialogEvent(i16 what) const;
  i16 PickFromList(const std::vector<std::string>& items, i16 count, i16 width);

  // --- Menu bar ---
  void SetMenuColours(i16 normalFore, i16 normalBack, i16 accessKey, i16 disabled, i16 selectedFore,
                      i16 selectedBack, i16 selectedAccessKey);
  void DefineMenuEntry(i16 menu, i16 entry, i16 state, std::string_view text,
                       i16 accessKeyPosition);
  void SetMenuEntryState(i16 menu, i16 entry, i16 state);
  i16 MenuEntryState(i16 menu, i16 entry) const;
  void LayOutMenuBar();
  void DrawMenuBar();
  void BindShortcutKey(i16 menu, i16 entry, Key key);
  void EnableShortcutKeys();
  // Does not wait: runs the pull-down menus when Alt, a click on the bar or a
  // shortcut key calls for them; returns MenuSelectionPending when a choice
  // is pending, else the key read (keys::None when there was none).
  Key PollMenuKey();
  // selection::State: selection::Pending while a choice is pending, else 0;
  // selection::Menu takes the pending choice and answers its menu (0 when
  // none); selection::Entry answers the entry of the choice taken.
  i16 TakeMenuSelection(i16 what);
  // Column of a menu title on row 1 after LayOutMenuBar (0 when undefined).
  i16 MenuTitleColumn(i16 menu) const;

  // --- Input and output shared by the parts above ---
  // Blocks until a key or click is available (the main loop waits here, so
  // the program uses no CPU while idle); the input stays queued.
  void WaitForInput();
  // One key without waiting; keys::None when none is pending. Clicks are dropped.
  Key ReadKeyNoWait();
  // Shows the screen now (reads of input show it too).
  void Refresh();

  const Screen& screen() const { return screen_; }
  Screen& screen() { return screen_; }
  Terminal& terminal() { return terminal_; }

  // Work in which the keyboard is not read for answers (a transfer, a save,
  // printing) runs while a BusyPeriod lives: Ctrl-Z is ignored then, and the
  // next box starts with the keys typed meanwhile thrown away.
  class BusyPeriod {
   public:
    explicit BusyPeriod(Toolkit& toolkit) : toolkit_(toolkit) { toolkit_.Busy(+1); }
    ~BusyPeriod() { toolkit_.Busy(-1); }
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;

   private:
    Toolkit& toolkit_;
  };
  // Input for the window and menu parts: the next event, waiting or not.
  // Ctrl-Z suspends the program here (outside a BusyPeriod) and is never returned.
  InputEvent NextInput(bool wait);
  void PushBackInput(const InputEvent& input);
  void SetCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
  }

 private:
  void Busy(int step);
  // A box (or the main screen) starts waiting for its answer: the keys typed
  // during busy work since the last answer began are dropped.
  void StartOfAnswer();

  Terminal& terminal_;
  Screen screen_;
  int busy_ = 0;                 // BusyPeriods alive
  bool typeAheadStale_ = false;  // a busy period began or ended since the last answer began
  std::deque<InputEvent> pending_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::unique_ptr<WindowSystem> windows_;
  std::unique_ptr<MenuSystem> menu_;
};

}  // namespace rk570::ui
