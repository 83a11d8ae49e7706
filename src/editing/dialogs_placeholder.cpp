// Placeholder body until the common data editor lands.
#include "editing/commands.h"

namespace rk570::editing {

void EditCommonData(Session&) {}

}  // namespace rk570::editing
