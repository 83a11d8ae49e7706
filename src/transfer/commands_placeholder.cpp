// Placeholder bodies until the transfer commands land.
#include "transfer/commands.h"

namespace rk570::transfer {

void ProgramCommand(Session&) {}
void ReadCommand(Session&) {}

}  // namespace rk570::transfer
