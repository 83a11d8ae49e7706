#pragma once
// A clock for tests: time moves only when told to, or when someone sleeps, so
// a wait of minutes takes no time.

#include "pc/clock.h"

namespace rk570::pc {

class ManualClock : public Clock {
 public:
  TimePoint Now() override { return now_; }
  void SleepUntil(TimePoint deadline) override {
    if (deadline > now_) now_ = deadline;
  }
  void Advance(Duration d) { now_ += d; }

 private:
  TimePoint now_{};
};

}  // namespace rk570::pc
