#pragma once
// Reading the radio: the wait for the first block header, the 837 bytes that
// follow, and the image decoded into the programming data.

#include "session.h"
#include "transfer/serial_link.h"

namespace rk570::transfer {

// ProgrammingData and CurrentChannel change only after a complete
// reception; a byte that does not come within its time-out fails the read
// like a missing header ("Communication failed", "Retry" or "Cancel").
void ReadRadio(Session& session, RadioLink& link);

}  // namespace rk570::transfer
