#pragma once
// A data header that reaches up to the toolkit and the session: refused.
#include "session.h"
#include "ui/toolkit.h"
