#pragma once
// The check before programming: a programmed channel is required, and the
// common reference frequency is searched over 50, 25, 12.5, 10 and 5 kHz.

#include <cstdint>

#include "data/programming_data.h"
#include "session.h"

namespace rk570::transfer {

struct ReferenceSearch {
  std::int16_t result = 0;          // 0 passed, 1 no channel programmed, 2 no reference
  double referenceFrequency = 0.0;  // kHz, for result 0
  std::int16_t faultChannel = 0;    // for result 2: channel of the best candidate's first misfit
};

// The pure part: no screen.
ReferenceSearch SearchReferenceFrequency(const data::ProgrammingData& data);

// With its status box and its two alert boxes; sets ReferenceFrequency and,
// on failure, CurrentChannel. Returns the result code.
std::int16_t CheckProgrammingData(Session& session);

}  // namespace rk570::transfer
