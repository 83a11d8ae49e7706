#pragma once
// The file-name rules of the Save command.

#include "session.h"

namespace rk570::files {

enum FileNameCheck : ui::i16 { Refuse = 1, Proceed = 2 };

// Applies the file-name rules to FileName (adding ".DAT" when it has no
// extension), shows the box of a rule that is broken, and asks before an
// existing file would be overwritten.
FileNameCheck CheckFileName(Session& session);

}  // namespace rk570::files
