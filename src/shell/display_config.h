#pragma once
// DISPLAY.CFG: the one setting kept between runs, the display mode.

#include <string>

#include "session.h"

namespace rk570::shell {

// The name DISPLAY.CFG has in the current directory, whatever its letter
// case; "" when there is none.
std::string FindDisplayConfig(Session& session);
// The mode a DISPLAY.CFG holds; anything that is not a 16-bit number is
// monochrome.
ui::i16 ParseDisplayConfig(const std::string& contents);

void ReadDisplayConfig(Session& session);
void WriteDisplayConfig(Session& session);

}  // namespace rk570::shell
