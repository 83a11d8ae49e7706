// Placeholder bodies until the window part lands.
#include "ui/toolkit.h"
#include "ui/window_system.h"

namespace rk570::ui {

void Toolkit::InitWindowTables() {}
// The answer is 1 on each call, as no handles are recorded.
i16 Toolkit::NextFreeWindow() const { return 1; }
void Toolkit::OpenTextWindow(i16, i16, i16, i16, i16, i16, i16, i16, i16, i16, i16, i16, i16, i16,
                             i16, std::string_view) {}
void Toolkit::CloseTextWindow(i16) {}
i16 Toolkit::ActiveWindow() const { return 0; }
void Toolkit::MoveWindowCursor(i16, i16) {}
void Toolkit::SetWindowTextColours(i16, i16) {}
void Toolkit::PrintInWindow(i16, std::string_view) {}
void Toolkit::DrawWindowRule(i16) {}
void Toolkit::DrawBoxInWindow(i16, i16, i16, i16) {}
i16 Toolkit::ShowAlertBox(i16, std::string_view, i16, i16, i16, i16, std::string_view,
                          std::string_view, std::string_view) {
  // Returns at once, without drawing the box or reading a key.
  return 0;
}
void Toolkit::AddButton(i16, i16, std::string_view, i16, i16, i16, i16, i16) {}
void Toolkit::ChangeButtonState(i16, i16) {}
i16 Toolkit::QueryButtonState(i16) const { return 0; }
void Toolkit::AddEditField(i16, std::string_view, i16, i16, i16, i16, i16, i16) {}
void Toolkit::RemoveEditField(i16) {}
// Empty for any id, whatever text was given to AddEditField.
std::string Toolkit::EditFieldText(i16) const { return {}; }
// Blocks for one event and drops it, so QueryDialogEvent answers 0 whatever was pressed. The wait
// still matters: a loop around dialog events would otherwise spin, and NextInput handles Ctrl-Z
// meanwhile.
void Toolkit::WaitDialogEvent(i16, i16, i16, i16) { NextInput(true); }
i16 Toolkit::QueryDialogEvent(i16) const { return 0; }
i16 Toolkit::PickFromList(const std::vector<std::string>&, i16, i16) { return 0; }

}  // namespace rk570::ui
