/*
 * Reads and sleeps on the same steady clock, unmoved by wall-clock changes.
 */
#include "pc/clock.h"

#include <thread>

namespace rk570::pc {

TimePoint SteadyClock::Now() {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

// A deadline already past returns at once.
void SteadyClock::SleepUntil(TimePoint deadline) { std::this_thread::sleep_until(deadline); }

}  // namespace rk570::pc
