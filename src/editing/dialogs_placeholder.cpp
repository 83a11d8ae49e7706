// Placeholder bodies until the editing dialogs land.
#include "editing/commands.h"

namespace rk570::editing {

void EditCommonData(Session&) {}
void CopyCurrentChannel(Session&) {}
ui::i16 ConfirmAndClearAll(Session&) { return 0; }
ui::i16 ShowHelp(Session&) { return 0; }

}  // namespace rk570::editing
