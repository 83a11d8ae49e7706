#pragma once
// Internal state of the menu bar part of the toolkit. Only the toolkit's own
// sources include it.

#include "ui/toolkit.h"

namespace rk570::ui {

struct MenuSystem {
  bool selectionPending = false;
  i16 selectedMenu = 0;
  i16 selectedEntry = 0;
};

}  // namespace rk570::ui
