// The toolkit's own test of its private window state: allowed.
#include "ui/internal/window_system.h"
