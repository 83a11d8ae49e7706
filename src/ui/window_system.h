#pragma once
// Internal state of the window part of the toolkit (windows, buttons, edit
// fields, the last dialog event). Only the toolkit's own sources include it.

#include "ui/toolkit.h"

namespace rk570::ui {

struct WindowSystem {
  i16 lastEvent = 0;
  i16 lastButton = 0;
  i16 lastField = 0;
};

}  // namespace rk570::ui
