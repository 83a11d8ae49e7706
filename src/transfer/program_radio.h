#pragma once
// Programming the radio: the image sent 100 times as 24 blocks, with the
// prompt to switch the radio on after block 10 of the first pass, Escape
// between blocks, and the result box at the end.

#include "session.h"
#include "transfer/serial_link.h"

namespace rk570::transfer {

constexpr int ProgrammingPasses = 100;

// Reads ProgrammingData and ReferenceFrequency; changes neither.
void ProgramRadio(Session& session, RadioLink& link);

}  // namespace rk570::transfer
