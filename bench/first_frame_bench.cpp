// Time from starting the program to its first complete frame: the menu bar
// with the display box over the cleared screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench_support.h"

int main() {
  using namespace rk570;
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const auto start = Clock::now();
    e2e::TmuxSession app(bench::ProgramOptions());
    const bool shown = app.WaitUntil(
        [&] {
          return app.ScreenContains("Running this software on") &&
                 app.ScreenContains("RK570, V1.9");
        },
        std::chrono::seconds(5));
    if (!shown) {
      std::fprintf(stderr, "no first frame:%s", app.Dump().c_str());
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "start to first complete frame (tmux server start included, 20 ms polling): "
      "min %.0f ms, median %.0f ms over %zu runs\n",
      times.front(), times[times.size() / 2], times.size());
  return 0;
}
