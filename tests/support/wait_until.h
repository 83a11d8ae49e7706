#pragma once
// Waiting for another process: a condition looked at every 20 ms until it
// holds or the time is up.

#include <chrono>
#include <functional>
#include <thread>

namespace rk570::testing {

// True as soon as `condition` holds; false when it still does not after
// `timeout` (it is looked at once more at the end).
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace rk570::testing
