#pragma once
// The model box, asked at start-up and before every transfer, and the band
// check marks of the menu, set after loading a file or reading the radio.

#include "session.h"

namespace rk570::transfer {

void ChooseModelVariant(Session& session);
void ShowBandCheckMarks(Session& session);

}  // namespace rk570::transfer
