#pragma once
// Row labels and selector values of the editors, drawn in normal (1) or
// reversed (2) colours in the active window.

#include <string>

#include "ui/toolkit.h"

namespace rk570::editing {

// Highlight modes of the labels and value fields.
constexpr ui::i16 NormalColours = 1;
constexpr ui::i16 ReversedColours = 2;
// Label sets of DrawFieldLabel: the common data editor's row, the channel
// editor's four rows.
constexpr ui::i16 CommonDataLabels = 1;
constexpr ui::i16 ChannelEditorLabels = 2;
// Value kinds of DrawValueField.
constexpr ui::i16 TimeOutValue = 3;  // a time-out time
constexpr ui::i16 ToneValue = 12;    // a CTCSS position

void DrawFieldLabel(ui::Toolkit& ui, ui::i16 highlightMode, ui::i16 screen, ui::i16 field);
void DrawValueField(ui::Toolkit& ui, ui::i16 highlightMode, ui::i16 valueKind, ui::i16 row,
                    ui::i16 column, ui::i16 width, ui::i16 intValue, double doubleValue);

// The text that DrawValueField prints after blanking its slot ("" for none).
std::string ValueFieldText(ui::i16 valueKind, ui::i16 width, ui::i16 intValue, double doubleValue);
// The active window's text colours for highlight mode 1 (normal) or 2 (reversed).
void UseHighlightColours(ui::Toolkit& ui, ui::i16 highlightMode);

}  // namespace rk570::editing
