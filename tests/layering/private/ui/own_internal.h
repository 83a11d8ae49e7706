#pragma once
// The toolkit includes its own private headers: allowed.
#include "ui/internal/menu_system.h"
