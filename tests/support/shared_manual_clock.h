#pragma once
// A manual clock that several threads may share: one radio per thread all
// sleep on it, and time goes to the latest deadline any of them waits for.
// Programming only sends, so no run waits on another's time.

#include <atomic>

#include "pc/clock.h"

namespace rk570::testing {

class SharedManualClock : public pc::Clock {
 public:
  pc::TimePoint Now() override { return pc::TimePoint{pc::Duration{now_.load()}}; }
  void SleepUntil(pc::TimePoint deadline) override {
    const auto wanted = deadline.time_since_epoch().count();
    auto seen = now_.load();
    while (seen < wanted && !now_.compare_exchange_weak(seen, wanted)) {
    }
  }

 private:
  std::atomic<pc::Duration::rep> now_{0};
};

}  // namespace rk570::testing
