#pragma once
// A files header that reaches into a peer layer: the include check refuses it.
#include "editing/commands.h"
