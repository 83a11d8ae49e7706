#pragma once
// What fails outside the program (a file, a device, a pipe, a radio that does
// not answer, text from outside that is not in its form) travels as a
// Result: the value, or a Failure with its kind and the reason in the words
// the user is told. Exceptions and assertions are left to programming errors.

#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>

namespace rk570 {

enum class FailureKind {
  System,    // a call to the system failed; Failure::Errno says how
  BadInput,  // text or data from outside is not in the form it must have
  TimedOut,  // the other end did not answer in time
  Stopped,   // the user stopped it
};

struct Failure {
  FailureKind Kind = FailureKind::System;
  std::string Reason{};  // as the user is told it
  int Errno = 0;         // the system's error number of a System failure; 0 otherwise
};

// The value, or why there is none. Result<void> for an operation that only
// succeeds or fails; `return {};` is its success.
template <class T>
using Result = tl::expected<T, Failure>;

// What a function answering a Result returns when it fails.
inline tl::unexpected<Failure> Fail(FailureKind kind, std::string reason) {
  return tl::unexpected<Failure>(Failure{kind, std::move(reason)});
}

// The system's text for errno `error` ("No such file or directory").
std::string ErrnoText(int error);

// A System failure of errno `error`: the system's text, after "SUBJECT: "
// when a subject (a path, a device) is given. Pass errno itself before any
// other call can change it.
tl::unexpected<Failure> FailWithErrno(int error, std::string_view subject = {});

}  // namespace rk570
