#pragma once
// The one-line message of a command that failed: "rk570: NAME: reason".

#include <iosfwd>
#include <string_view>

#include "data/result.h"

namespace rk570::batch {

// Writes "rk570: SUBJECT: REASON" and a line end on `err`. Both come from
// outside often enough (a file or device name, a CSV field quoted in a
// refusal, a port's error) that both are shown with their control bytes
// escaped.
void PrintFailure(std::ostream& err, std::string_view subject, std::string_view reason);
// Writes "rk570: REASON" for a failure whose reason names its subject itself,
// escaped as above.
void PrintFailure(std::ostream& err, const Failure& failure);

}  // namespace rk570::batch
