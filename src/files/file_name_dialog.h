#pragma once
// The window in which the save and print commands ask for a file name.

#include <string_view>

#include "session.h"
#include "ui/window.h"

namespace rk570::files {

// Opens the dialog window with `heading` on its top border, the prompt and the
// 12-character name field (field 1) holding one blank, which FileName is set
// to as well. The caller adds its buttons and runs the dialog; the window
// closes with the Window returned.
ui::Window OpenFileNameDialog(Session& session, std::string_view heading);

}  // namespace rk570::files
