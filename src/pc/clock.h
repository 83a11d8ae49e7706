#pragma once
// Time for the program's waits: the monotonic clock (tests use a manual one).

#include <chrono>

namespace rk570::pc {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint Now() = 0;
  // Returns when Now() has reached the deadline.
  virtual void SleepUntil(TimePoint deadline) = 0;
};

class SteadyClock final : public Clock {
 public:
  TimePoint Now() override;
  void SleepUntil(TimePoint deadline) override;
};

// The time from `start` to `end`, in seconds.
inline double SecondsBetween(TimePoint start, TimePoint end) {
  return std::chrono::duration<double>(end - start).count();
}

// The time from `start` to now on `clock`, in seconds.
inline double SecondsSince(Clock& clock, TimePoint start) {
  return SecondsBetween(start, clock.Now());
}

// One tick of the PC's time-of-day clock, 1/18.2 s; the time-outs count them.
constexpr Duration TickLength = std::chrono::nanoseconds(54'945'055);

}  // namespace rk570::pc
