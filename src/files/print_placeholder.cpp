// Placeholder until printing lands.
#include "files/commands.h"

namespace rk570::files {

void PrintProgrammingData(Session&) {}

}  // namespace rk570::files
