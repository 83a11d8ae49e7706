#pragma once
// A toolkit header that reaches for the real terminal: refused, the toolkit
// does not link the backend.
#include "terminal/ncurses_terminal.h"
