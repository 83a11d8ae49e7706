/*
 * Writes failure messages, escaping the variable parts separately so that the fixed prefix and the
 * closing line end stay as they are.
 */
#include "batch/failure_message.h"

#include <ostream>

#include "data/escape_controls.h"

namespace rk570::batch {

void PrintFailure(std::ostream& err, std::string_view subject, std::string_view reason) {
  err << "rk570: " << data::EscapeControls(subject) << ": " << data::EscapeControls(reason) << "\n";
}

void PrintFailure(std::ostream& err, const Failure& failure) {
  err << "rk570: " << data::EscapeControls(failure.Reason) << "\n";
}

}  // namespace rk570::batch
