#pragma once
// The transfer commands that the menu reaches.

#include "session.h"

namespace rk570::transfer {

void ProgramCommand(Session& session);
void ReadCommand(Session& session);

}  // namespace rk570::transfer
