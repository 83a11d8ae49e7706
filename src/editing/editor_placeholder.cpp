// Placeholder bodies until the channel editor lands.
#include "editing/commands.h"

namespace rk570::editing {

void RunChannelEditor(Session&) {}

}  // namespace rk570::editing
