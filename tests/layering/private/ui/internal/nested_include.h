#pragma once
// A header in the toolkit's private folder is checked like every other: this
// one reaches up to the editing commands, refused.
#include "editing/commands.h"
#include "ui/internal/window_system.h"
