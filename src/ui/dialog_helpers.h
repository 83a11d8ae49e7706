#pragma once
// Small dialog operations that most commands share: the status box, box
// texts, the highlighted button and names shortened to fit.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit.h"
#include "ui/window.h"

namespace rk570::ui {

// Opens the "please wait" box and shows it at once; it closes with the
// Window returned (the caller may close it earlier).
Window ShowStatusBox(Toolkit& ui, std::string_view line1, std::string_view line2,
                     std::string_view line3);

// A text without the blanks before and after it, as an entry is taken from
// an edit field (EditFieldText pads with blanks to the field's length).
std::string_view TrimBlanks(std::string_view text);

// The highlighted one of buttons 1..n, set back to normal; n + 1 when none is.
i16 TakeHighlightedButton(Toolkit& ui, i16 n);

// A text (a file name) in at most `width` cells: one that is longer keeps its
// start and its end with "..." between, so that names differing late still
// differ and an extension stays in sight.
std::string ShortenInMiddle(std::string_view text, std::size_t width);

}  // namespace rk570::ui
