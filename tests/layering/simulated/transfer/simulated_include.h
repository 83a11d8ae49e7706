#pragma once
// A transfer header that reaches for the simulated radio: refused.
#include "simulator/radio_simulator.h"
