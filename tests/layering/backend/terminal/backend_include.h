#pragma once
// A terminal backend header: the interface it implements is allowed, the
// toolkit behind it is refused.
#include "pc/fatal_signals.h"
#include "ui/terminal.h"
#include "ui/toolkit.h"
