// Placeholder bodies until the menu part lands.
#include "ui/menu_system.h"
#include "ui/toolkit.h"

namespace rk570::ui {

void Toolkit::InitMenuTables() {}
void Toolkit::SetMenuColours(i16, i16, i16, i16, i16, i16, i16) {}
void Toolkit::DefineMenuEntry(i16, i16, i16, std::string_view, i16) {}
void Toolkit::SetMenuEntryState(i16, i16, i16) {}
i16 Toolkit::MenuEntryState(i16, i16) const { return menu::Absent; }
void Toolkit::LayOutMenuBar() {}
void Toolkit::DrawMenuBar() {}
void Toolkit::BindShortcutKey(i16, i16, Key) {}
void Toolkit::EnableShortcutKeys() {}
Key Toolkit::PollMenuKey() { return ReadKeyNoWait(); }
i16 Toolkit::TakeMenuSelection(i16) { return 0; }
i16 Toolkit::MenuTitleColumn(i16) const { return 0; }

}  // namespace rk570::ui
