#pragma once
// What a Result came to, in a form a check can compare and print: no
// failure, or the failure's kind.

#include <optional>

#include "data/result.h"

namespace rk570 {

template <class T>
std::optional<FailureKind> FailureKindOf(const Result<T>& result) {
  if (result) return std::nullopt;
  return result.error().Kind;
}

}  // namespace rk570
