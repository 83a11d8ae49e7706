#pragma once
// Internal state of the menu bar part of the toolkit. Only the toolkit's own
// sources include it.

#include <array>
#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace rk570::ui {

struct MenuSystem {
  static constexpr int Menus = 10;
  static constexpr int Entries = 20;  // entry 0 is the title

  struct Entry {
    i16 state = menu::Absent;
    std::string text;
    i16 accessKey = 0;  // 1-based position of the access letter in text
  };
  struct Shortcut {
    i16 menu = 0;
    i16 entry = 0;
    Key key = keys::None;
  };
  struct Colours {
    i16 normalFore = 0, normalBack = 7, accessKey = 4, disabled = 8;
    i16 selectedFore = 15, selectedBack = 0, selectedAccessKey = 12;
  };

  std::array<std::array<Entry, Entries + 1>, Menus + 1> table{};  // [menu][entry], 1-based
  std::array<i16, Menus + 1> titleColumn{};                       // 0 until laid out
  std::vector<Shortcut> shortcuts;
  bool shortcutsEnabled = false;
  bool barShown = false;
  Colours colours;

  bool selectionPending = false;
  i16 selectedMenu = 0;
  i16 selectedEntry = 0;

  // Valid menu / entry numbers.
  static bool ValidMenu(int m) { return m >= 1 && m <= Menus; }
  static bool ValidEntry(int e) { return e >= 0 && e <= Entries; }
  // The title's text without its trailing blanks: what takes room on the bar.
  std::string TitleText(int m) const;
  bool HasEntries(int m) const;
  bool Choosable(int m, int e) const;
  // The menu whose title covers `column` of row 1, 0 when none.
  int TitleAt(int column) const;
  // The menu whose title has `letter` (either case) as its access letter.
  int TitleWithAccessLetter(char letter) const;
  // Would this input open a pull-down menu (Alt+access letter, a click on a
  // title)? Dialogs use it to report that the menu bar was used.
  bool OpensMenu(const InputEvent& input) const;
};

}  // namespace rk570::ui
