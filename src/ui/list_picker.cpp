// The list picker (not yet written: answers 0 as if cancelled).
#include "ui/toolkit.h"
#include "ui/window_system.h"

namespace rk570::ui {

i16 Toolkit::PickFromList(const std::vector<std::string>&, i16, i16) { return 0; }

}  // namespace rk570::ui
