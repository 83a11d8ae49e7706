// A shell test that reaches into the toolkit's private window state: refused.
#include "ui/internal/window_system.h"
#include "ui/toolkit.h"
