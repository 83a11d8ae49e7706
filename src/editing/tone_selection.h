#pragma once
// Row labels and selector values of the editors, drawn in normal (1) or
// reversed (2) colours in the active window.

#include "ui/toolkit.h"

namespace rk570::editing {

void DrawFieldLabel(ui::Toolkit& ui, ui::i16 highlightMode, ui::i16 screen, ui::i16 field);
// Value kind 12: a CTCSS position; value kind 3: a time-out time.
void DrawValueField(ui::Toolkit& ui, ui::i16 highlightMode, ui::i16 valueKind, ui::i16 row,
                    ui::i16 column, ui::i16 width, ui::i16 intValue, double doubleValue);

}  // namespace rk570::editing
