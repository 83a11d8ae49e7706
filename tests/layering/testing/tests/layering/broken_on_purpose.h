#pragma once
// The layer check's own trees break the rules on purpose: not checked.
#include "ui/internal/menu_system.h"
