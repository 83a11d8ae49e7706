// The menu bar on row 1 and its pull-down menus.
#include <algorithm>
#include <cctype>

#include "ui/cp437.h"
#include "ui/internal/menu_system.h"
#include "ui/toolkit.h"

namespace rk570::ui {

namespace {

constexpr std::uint8_t CheckMark = 0xFB;
using namespace box;

// The cast matters: toupper is undefined for negative values, which code page bytes above 0x7F
// become where char is signed.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The access key is a 1-based position in the text: position 2 in "Exit" gives 'x'. A position
// outside the text gives 0, which callers take as no access letter.
char AccessLetter(const MenuSystem::Entry& entry) {
  if (entry.accessKey < 1 || static_cast<std::size_t>(entry.accessKey) > entry.text.size())
    return 0;
  return entry.text[static_cast<std::size_t>(entry.accessKey - 1)];
}

bool IsSeparator(const MenuSystem::Entry& entry) { return entry.text == "-"; }

// Draws one title on row 1, plain or as the open one.
void DrawTitle(Screen& screen, const MenuSystem& m, int menuNumber, bool open) {
  const auto& title = m.table[static_cast<std::size_t>(menuNumber)][0];
  const auto& c = m.colours;
  const int column = m.titleColumn[static_cast<std::size_t>(menuNumber)];
  // Column 0 marks a title that LayOutMenuBar left off the bar.
  if (column == 0) return;
  const std::string text = m.TitleText(menuNumber);
  const bool disabled = title.state == menu::Disabled;
  const auto plain = open ? MakeAttribute(c.selectedFore, c.selectedBack)
                          : MakeAttribute(disabled ? c.disabled : c.normalFore, c.normalBack);
  screen.PutText(1, column, text, plain);
  // The position is checked against the trimmed text, so a position in the trailing blanks colours
  // nothing. Position 1 is the title's own first column.
  if (!disabled && title.accessKey >= 1 &&
      static_cast<std::size_t>(title.accessKey) <= text.size()) {
    screen.SetAttribute(1, column + title.accessKey - 1,
                        open ? MakeAttribute(c.selectedAccessKey, c.selectedBack)
                             : MakeAttribute(c.accessKey, c.normalBack));
  }
}

// The open pull-down menu: where it is and which entries it shows.
struct PullDown {
  int menuNumber = 0;
  std::vector<int> entries;  // entry numbers, top to bottom
  int left = 0, right = 0;   // border columns
  int width = 0;             // text width of the widest entry
  std::size_t current = 0;   // index into entries

  // Row 1 is the bar and row 2 the top border, so entries start at row 3. Four entries fill rows 3
  // to 6, and Bottom() is then 7. RunPullDown turns a clicked row back into an index with the same
  // offset of 3.
  int RowOf(std::size_t index) const { return 3 + static_cast<int>(index); }
  int Bottom() const { return 3 + static_cast<int>(entries.size()); }
};

PullDown MakePullDown(const MenuSystem& m, int menuNumber) {
  PullDown p;
  p.menuNumber = menuNumber;
  const auto& row = m.table[static_cast<std::size_t>(menuNumber)];
  for (int e = 1; e <= MenuSystem::Entries; ++e) {
    const auto& entry = row[static_cast<std::size_t>(e)];
    if (entry.state == menu::Absent) continue;
    p.entries.push_back(e);
    // A separator is drawn across whatever width the box has, so its "-" does not count.
    if (!IsSeparator(entry)) p.width = std::max(p.width, static_cast<int>(entry.text.size()));
  }
  // One blank either side of the texts inside the border.
  p.left = std::max(1, m.titleColumn[static_cast<std::size_t>(menuNumber)] - 1);
  // The 3 covers two blanks and the step to the right border: a title at column 5 with width 10
  // gives left 4 and right 17, leaving 12 cells inside.
  p.right = p.left + p.width + 3;
  // A box that would run off the screen is pushed left until its border sits on the last column.
  // Title column 70 with width 20 gives 69 to 92, which becomes 57 to 80.
  if (p.right > ScreenColumns) {
    p.right = ScreenColumns;
    p.left = std::max(1, p.right - p.width - 3);
  }
  // An index one past the end means that nothing is selected. It stays so when no entry can be
  // chosen, so current must be compared with the size before it is used as an index.
  p.current = p.entries.size();
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    if (m.Choosable(menuNumber, p.entries[i])) {
      p.current = i;
      break;
    }
  }
  return p;
}

// Draws only the box and its entries. The caller puts the saved screen back first, since nothing
// here erases an earlier, larger box.
void DrawPullDown(Screen& screen, const MenuSystem& m, const PullDown& p) {
  const auto& c = m.colours;
  const auto frame = MakeAttribute(c.normalFore, c.normalBack);
  screen.Put(2, p.left, TopLeft, frame);
  screen.Put(2, p.right, TopRight, frame);
  screen.Put(p.Bottom(), p.left, BottomLeft, frame);
  screen.Put(p.Bottom(), p.right, BottomRight, frame);
  for (int column = p.left + 1; column < p.right; ++column) {
    screen.Put(2, column, Horizontal, frame);
    screen.Put(p.Bottom(), column, Horizontal, frame);
  }
  const auto& row = m.table[static_cast<std::size_t>(p.menuNumber)];
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    const int r = p.RowOf(i);
    const auto& entry = row[static_cast<std::size_t>(p.entries[i])];
    if (IsSeparator(entry)) {
      screen.Put(r, p.left, LeftTee, frame);
      screen.Put(r, p.right, RightTee, frame);
      for (int column = p.left + 1; column < p.right; ++column)
        screen.Put(r, column, Horizontal, frame);
      continue;
    }
    screen.Put(r, p.left, Vertical, frame);
    screen.Put(r, p.right, Vertical, frame);
    const bool selected = i == p.current;
    const bool disabled = entry.state == menu::Disabled;
    const auto text = selected ? MakeAttribute(c.selectedFore, c.selectedBack)
                               : MakeAttribute(disabled ? c.disabled : c.normalFore, c.normalBack);
    std::string line = " " + entry.text;
    // Padding to the full inner width paints the selection bar from border to border and not just
    // behind the text.
    line.resize(static_cast<std::size_t>(p.width + 2), ' ');
    if (entry.state == menu::Checked) {
      // The mark takes the entry's leading blank, or the margin before it.
      line[!entry.text.empty() && entry.text[0] == ' ' ? 1 : 0] = static_cast<char>(CheckMark);
    }
    screen.PutText(r, p.left + 1, line, text);
    if (!disabled && AccessLetter(entry) != 0) {
      // The text starts one blank in from p.left + 1, and the position is 1-based, so the two
      // offsets together make p.left + 1 + accessKey.
      screen.SetAttribute(r, p.left + 1 + entry.accessKey,
                          selected ? MakeAttribute(c.selectedAccessKey, c.selectedBack)
                                   : MakeAttribute(c.accessKey, c.normalBack));
    }
  }
}

// The menu to the left (step -1) or right (+1) that has entries.
int NeighbourMenu(const MenuSystem& m, int from, int step) {
  for (int k = 1; k <= MenuSystem::Menus; ++k) {
    // Menu numbers are 1-based, so the sum is done from 0 and shifted back. Adding Menus after the
    // first remainder is needed because C++ keeps the sign: with 5 menus, going left from 1 gives
    // -1, then 4, then menu 5.
    const int candidate =
        ((from - 1 + step * k) % MenuSystem::Menus + MenuSystem::Menus) % MenuSystem::Menus + 1;
    if (m.HasEntries(candidate) && m.titleColumn[static_cast<std::size_t>(candidate)] != 0) {
      return candidate;
    }
  }
  // Reached when no menu on the bar has entries; the caller then simply reopens the same one.
  return from;
}

void MoveCurrent(const MenuSystem& m, PullDown& p, int step) {
  const std::size_t n = p.entries.size();
  if (n == 0) return;
  // With nothing selected the search starts just outside the list's near end, so the first entry
  // tested is the top one going down and the bottom one going up.
  std::size_t i = p.current < n ? p.current : (step > 0 ? n - 1 : 0);
  for (std::size_t k = 0; k < n; ++k) {
    // Going up adds n - 1 instead of subtracting 1, which keeps the unsigned index from wrapping
    // below zero: with 4 entries, index 0 becomes 7 % 4 = 3. After n steps the search is back
    // where it began, and if nothing was choosable current is unchanged.
    i = (i + n + static_cast<std::size_t>(step > 0 ? 1 : n - 1)) % n;
    if (m.Choosable(p.menuNumber, p.entries[i])) {
      p.current = i;
      return;
    }
  }
}

// Runs the pull-down of `menuNumber` until a choice (made pending) or until
// it is closed. The screen under it is restored either way.
void RunPullDown(Toolkit& ui, MenuSystem& m, int menuNumber) {
  // A full copy of the screen, taken before anything is drawn. Each round starts from it, so a
  // moved selection or a change of menu leaves no traces.
  const Screen saved = ui.screen();
  PullDown p = MakePullDown(m, menuNumber);
  // Captures p by reference, so the choice names the menu open at that moment, not the one first
  // asked for.
  const auto choose = [&](int entry) {
    m.selectionPending = true;
    m.selectedMenu = static_cast<i16>(p.menuNumber);
    m.selectedEntry = static_cast<i16>(entry);
  };
  const auto open = [&](int number) {
    ui.screen() = saved;
    p = MakePullDown(m, number);
  };
  for (;;) {
    ui.screen() = saved;
    DrawTitle(ui.screen(), m, p.menuNumber, true);
    DrawPullDown(ui.screen(), m, p);
    const InputEvent input = ui.NextInput(true);
    if (input.type == InputEvent::Type::Click) {
      if (input.row == 1) {
        // A click on another title with entries switches menus. A click on the open title, or
        // elsewhere on the bar, closes the pull-down without a choice.
        const int title = m.TitleAt(input.column);
        if (title != 0 && title != p.menuNumber && m.HasEntries(title)) {
          open(title);
          continue;
        }
        break;
      }
      const bool insideBox = input.column > p.left && input.column < p.right && input.row >= 3 &&
                             input.row < p.Bottom();
      if (!insideBox) {
        if (input.row >= 2 && input.row <= p.Bottom() && input.column >= p.left &&
            input.column <= p.right) {
          continue;  // the border itself
        }
        break;
      }
      // The insideBox test has kept the row between 3 and Bottom() - 1, so the index is within
      // entries.
      const auto index = static_cast<std::size_t>(input.row - 3);
      if (m.Choosable(p.menuNumber, p.entries[index])) {
        choose(p.entries[index]);
        break;
      }
      // A separator or disabled entry was clicked; the menu stays open.
      continue;
    }
    const Key key = input.key;
    if (key == keys::Escape) break;
    if (key == keys::Up) {
      MoveCurrent(m, p, -1);
    } else if (key == keys::Down) {
      MoveCurrent(m, p, +1);
    } else if (key == keys::Left || key == keys::Right) {
      open(NeighbourMenu(m, p.menuNumber, key == keys::Left ? -1 : +1));
    } else if (key == keys::Home || key == keys::End) {
      // Parks the selection at the far end and steps once, so that the wrap in MoveCurrent lands
      // on the first choosable entry for Home and on the last for End.
      p.current = key == keys::Home ? p.entries.size() - 1 : 0;
      MoveCurrent(m, p, key == keys::Home ? +1 : -1);
    } else if (key == keys::Enter) {
      // Choosable is asked again because Home and End can leave current on a disabled entry or a
      // separator when the menu offers nothing to choose.
      if (p.current < p.entries.size() && m.Choosable(p.menuNumber, p.entries[p.current])) {
        choose(p.entries[p.current]);
        break;
      }
    } else if (const char alt = keys::AltLetterOf(key); alt != 0) {
      const int title = m.TitleWithAccessLetter(alt);
      // The open menu's own letter also comes here and rebuilds it, putting the selection back on
      // its first choosable entry.
      if (title != 0 && m.HasEntries(title)) open(title);
    } else if (key > 0 && key < 0x100) {
      // A plain character chooses at once, whatever its case. Entries without an access letter
      // yield 0 and cannot match, as key is above 0 here.
      const char letter = Upper(static_cast<char>(key));
      const auto& row = m.table[static_cast<std::size_t>(p.menuNumber)];
      const auto hit = std::find_if(p.entries.begin(), p.entries.end(), [&](int e) {
        return m.Choosable(p.menuNumber, e) &&
               Upper(AccessLetter(row[static_cast<std::size_t>(e)])) == letter;
      });
      if (hit != p.entries.end()) {
        choose(*hit);
        break;
      }
    }
  }
  ui.screen() = saved;
  // Shows the closed menu now, before the caller acts on the choice, instead of at the next read
  // of input.
  ui.Refresh();
}

}  // namespace

// Trailing blanks are dropped, so layout, drawing and click tests all agree on a title's length.
std::string MenuSystem::TitleText(int m) const {
  std::string text = table[static_cast<std::size_t>(m)][0].text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool MenuSystem::HasEntries(int m) const {
  if (!ValidMenu(m)) return false;
  const auto& row = table[static_cast<std::size_t>(m)];
  // Element 0 of a row is the menu's title, so the search starts at 1.
  return std::any_of(row.begin() + 1, row.end(),
                     [](const Entry& e) { return e.state != menu::Absent; });
}

bool MenuSystem::Choosable(int m, int e) const {
  if (!ValidMenu(m) || e < 1 || e > Entries) return false;
  const auto& entry = table[static_cast<std::size_t>(m)][static_cast<std::size_t>(e)];
  // Enabled and Checked pass; Disabled and Absent are lower. A separator is refused whatever its
  // state.
  return entry.state >= menu::Enabled && !IsSeparator(entry);
}

int MenuSystem::TitleAt(int column) const {
  for (int m = 1; m <= Menus; ++m) {
    const int first = titleColumn[static_cast<std::size_t>(m)];
    if (first == 0) continue;
    // The last column is inclusive: "File" at column 2 covers 2 to 5. The blanks between titles
    // belong to none.
    const int last = first + static_cast<int>(TitleText(m).size()) - 1;
    if (column >= first && column <= last) return m;
  }
  return 0;
}

int MenuSystem::TitleWithAccessLetter(char letter) const {
  if (letter == 0) return 0;
  for (int m = 1; m <= Menus; ++m) {
    const auto& title = table[static_cast<std::size_t>(m)][0];
    if (title.state < menu::Enabled || titleColumn[static_cast<std::size_t>(m)] == 0) continue;
    const char access = AccessLetter(title);
    if (access != ' ' && Upper(access) == Upper(letter)) return m;
  }
  return 0;
}

// Tells whether PollMenuKey would open a pull-down for this event, without running it. The two
// must apply the same tests.
bool MenuSystem::OpensMenu(const InputEvent& input) const {
  if (input.type == InputEvent::Type::Click) {
    return input.row == 1 && HasEntries(TitleAt(input.column));
  }
  if (input.type != InputEvent::Type::KeyPress) return false;
  return HasEntries(TitleWithAccessLetter(keys::AltLetterOf(input.key)));
}

// Replaces the whole state, so colours, shortcut bindings and a pending choice go too, and the bar
// counts as not shown.
void Toolkit::InitMenuTables() { *menu_ = MenuSystem{}; }

void Toolkit::SetMenuColours(i16 normalFore, i16 normalBack, i16 accessKey, i16 disabled,
                             i16 selectedFore, i16 selectedBack, i16 selectedAccessKey) {
  menu_->colours = {normalFore,   normalBack,   accessKey,        disabled,
                    selectedFore, selectedBack, selectedAccessKey};
}

void Toolkit::DefineMenuEntry(i16 menuNumber, i16 entry, i16 state, std::string_view text,
                              i16 accessKeyPosition) {
  // Numbers out of range are ignored silently. Entry 0 defines the menu's title.
  if (!MenuSystem::ValidMenu(menuNumber) || !MenuSystem::ValidEntry(entry)) return;
  auto& e = menu_->table[static_cast<std::size_t>(menuNumber)][static_cast<std::size_t>(entry)];
  e.state = state;
  e.text = std::string(text);
  e.accessKey = accessKeyPosition;
}

void Toolkit::SetMenuEntryState(i16 menuNumber, i16 entry, i16 state) {
  if (!MenuSystem::ValidMenu(menuNumber) || !MenuSystem::ValidEntry(entry)) return;
  menu_->table[static_cast<std::size_t>(menuNumber)][static_cast<std::size_t>(entry)].state = state;
  // Only a title's state shows on the bar; other entries are read afresh when their menu is drawn.
  // Columns stay as LayOutMenuBar last set them.
  if (entry == 0 && menu_->barShown) DrawMenuBar();
}

i16 Toolkit::MenuEntryState(i16 menuNumber, i16 entry) const {
  if (!MenuSystem::ValidMenu(menuNumber) || !MenuSystem::ValidEntry(entry)) return menu::Absent;
  return menu_->table[static_cast<std::size_t>(menuNumber)][static_cast<std::size_t>(entry)].state;
}

void Toolkit::LayOutMenuBar() {
  int column = 2;
  for (int m = 1; m <= MenuSystem::Menus; ++m) {
    if (menu_->table[static_cast<std::size_t>(m)][0].state == menu::Absent) {
      // The 0 keeps this menu from being drawn, clicked, reached by Alt or entered with Left and
      // Right.
      menu_->titleColumn[static_cast<std::size_t>(m)] = 0;
      continue;
    }
    // Four letters at column 2 put the next title at column 8. A five-letter title still fits at
    // column 74, its blanks ending at 80; at column 75 the sum is 81 and the layout fails.
    const int length = static_cast<int>(menu_->TitleText(m).size());
    // A title takes its text and the two blanks after it.
    if (column + length + 1 > ScreenColumns) {
      throw FatalToolkitError{"Menu bar longer than screen!  Cannot function!"};
    }
    menu_->titleColumn[static_cast<std::size_t>(m)] = static_cast<i16>(column);
    column += length + 2;
  }
}

void Toolkit::DrawMenuBar() {
  const auto& c = menu_->colours;
  for (int column = 1; column <= ScreenColumns; ++column) {
    screen_.Put(1, column, ' ', MakeAttribute(c.normalFore, c.normalBack));
  }
  for (int m = 1; m <= MenuSystem::Menus; ++m) DrawTitle(screen_, *menu_, m, false);
  // From now on SetMenuEntryState redraws the bar when a title changes.
  menu_->barShown = true;
}

void Toolkit::BindShortcutKey(i16 menuNumber, i16 entry, Key key) {
  // Binding an entry again (the bar is rebuilt when the display mode changes)
  // replaces its key.
  auto& list = menu_->shortcuts;
  // Also removes another entry's binding to the same key, so a key leads to one entry and an entry
  // has one key.
  std::erase_if(list, [&](const MenuSystem::Shortcut& s) {
    return (s.menu == menuNumber && s.entry == entry) || s.key == key;
  });
  list.push_back({menuNumber, entry, key});
}

void Toolkit::EnableShortcutKeys() { menu_->shortcutsEnabled = true; }

Key Toolkit::PollMenuKey() {
  MenuSystem& m = *menu_;
  // A choice not yet taken blocks reading, so later input waits until
  // TakeMenuSelection(selection::Menu) clears it.
  if (m.selectionPending) return MenuSelectionPending;
  const InputEvent input = NextInput(false);
  if (input.type == InputEvent::Type::None) return keys::None;
  if (input.type == InputEvent::Type::Click) {
    if (input.row == 1) {
      const int title = m.TitleAt(input.column);
      if (m.HasEntries(title)) RunPullDown(*this, m, title);
    }
    // A click that opens no menu is used up here and reported as no key.
    return m.selectionPending ? MenuSelectionPending : keys::None;
  }
  const Key key = input.key;
  // Alt letters are tried before shortcuts, so a key that opens a menu never reaches the shortcut
  // list.
  if (const int title = m.TitleWithAccessLetter(keys::AltLetterOf(key)); m.HasEntries(title)) {
    RunPullDown(*this, m, title);
    return m.selectionPending ? MenuSelectionPending : keys::None;
  }
  if (m.shortcutsEnabled) {
    for (const auto& s : m.shortcuts) {
      // A shortcut whose entry is disabled does not fire; its key is returned to the caller like
      // any other.
      if (s.key == key && m.Choosable(s.menu, s.entry)) {
        m.selectionPending = true;
        m.selectedMenu = s.menu;
        m.selectedEntry = s.entry;
        return MenuSelectionPending;
      }
    }
  }
  return key;
}

i16 Toolkit::TakeMenuSelection(i16 what) {
  MenuSystem& m = *menu_;
  switch (what) {
    case selection::State:
      return m.selectionPending ? selection::Pending : i16{0};
    case selection::Menu:
      if (!m.selectionPending) return 0;
      // Taking the menu ends the pending state but leaves selectedEntry alone, so the caller asks
      // for Menu first and Entry afterwards.
      m.selectionPending = false;
      return m.selectedMenu;
    case selection::Entry:
      return m.selectedEntry;
    default:
      return 0;
  }
}

i16 Toolkit::MenuTitleColumn(i16 menuNumber) const {
  if (!MenuSystem::ValidMenu(menuNumber)) return 0;
  return menu_->titleColumn[static_cast<std::size_t>(menuNumber)];
}

}  // namespace rk570::ui
