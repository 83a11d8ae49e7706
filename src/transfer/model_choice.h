#pragma once
// The model box, asked at start-up and before every transfer.

#include "session.h"

namespace rk570::transfer {

void ChooseModelVariant(Session& session);

}  // namespace rk570::transfer
