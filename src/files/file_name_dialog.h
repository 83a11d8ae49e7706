#pragma once
// The dialog in which the save and print commands ask for a file name.

#include <functional>
#include <string_view>
#include <vector>

#include "session.h"
#include "ui/focus_ring.h"

namespace rk570::files {

// The name field of the dialog.
constexpr ui::i16 NameField = 1;

// A button of the dialog, on its last row.
struct FileNameButton {
  std::string_view caption;
  ui::i16 column = 0;
};

// What a dialog does with a chosen button: `chosen` is the button clicked,
// or for Enter the highlighted one (buttons + 1 when none is). The answer
// tells whether the dialog ends; the focus ring is the dialog's, to move.
using ChooseFileNameButton = std::function<bool(ui::i16 chosen, ui::FocusRing& focus)>;

// Runs the dialog with `heading` on its top border, the prompt and the
// 12-character name field holding one blank (FileName is set to it as well)
// and the buttons, the first highlighted; Tab, Shift-Tab and clicks move the
// focus, Escape ends the dialog. The window closes before it returns.
void RunFileNameDialog(Session& session, std::string_view heading,
                       const std::vector<FileNameButton>& buttons,
                       const ChooseFileNameButton& choose);

// Gives the name field back its one blank and the focus, with the first
// button highlighted: after a name was refused.
void ResetNameField(Session& session, ui::FocusRing& focus);

}  // namespace rk570::files
