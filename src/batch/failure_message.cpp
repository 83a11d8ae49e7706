/*
 * Builds the failure line in one place, escaping subject and reason, so callers pass both raw.
 */
#include "batch/failure_message.h"

#include <ostream>

#include "data/escape_controls.h"

namespace rk570::batch {

void PrintFailure(std::ostream& err, std::string_view subject, std::string_view reason) {
  err << "rk570: " << data::EscapeControls(subject) << ": " << data::EscapeControls(reason) << "\n";
}

}  // namespace rk570::batch
