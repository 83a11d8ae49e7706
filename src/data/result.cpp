/*
 * Words a system error number for the user and keeps the number beside the text in the failure.
 */
#include "data/result.h"

#include <cstring>

namespace rk570 {

// The returned string is a copy, because a later strerror call may overwrite its buffer.
std::string ErrnoText(int error) { return std::strerror(error); }

tl::unexpected<Failure> FailWithErrno(int error, std::string_view subject) {
  std::string reason = ErrnoText(error);
  if (!subject.empty()) reason = std::string(subject) + ": " + reason;
  return tl::unexpected<Failure>(Failure{FailureKind::System, std::move(reason), error});
}

}  // namespace rk570
