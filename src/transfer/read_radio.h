#pragma once
// Reading the radio: the wait for the first block header, the 837 bytes that
// follow, and the image decoded into the programming data.

#include <functional>

#include "session.h"
#include "transfer/radio_image.h"
#include "transfer/serial_link.h"
#include "transfer/transfer_block.h"

namespace rk570::transfer {

struct Reception {
  // The image, or why the read ended without one (a link failure).
  Result<RadioImage> image{};
  int bytes = 0;  // of the 840, the header included; 0 when no header came
};

// Waits for the first block header and receives the rest of the 24 blocks.
// `onBlock` (when given) hears the byte count after each block.
Reception ReceiveRadioImage(RadioLink& link, const std::function<void(int bytes)>& onBlock = {});

// ProgrammingData and CurrentChannel change only after a complete
// reception; a byte that does not come within its time-out fails the read
// like a missing header ("Communication failed", "Retry" or "Cancel"). The
// data read is kept as a copy first when the session has a backup store. The
// job record, when kept, gets a line: read, no answer (the user gave up
// after "Communication failed") or failed.
void ReadRadio(Session& session, RadioLink& link);

}  // namespace rk570::transfer
