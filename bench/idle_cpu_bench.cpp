// CPU time the program uses while it waits 10 seconds at the main menu.
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench_support.h"

int main() {
  using namespace rk570;
  e2e::TmuxSession app(bench::ProgramOptions());
  if (!bench::PassStartUpBoxes(app)) {
    std::fprintf(stderr, "the program did not reach the main menu:%s", app.Dump().c_str());
    return 1;
  }
  const int pid = app.Pid();
  const double before = bench::CpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const double after = bench::CpuSeconds(pid);
  std::printf("idle at the main menu: %.3f s CPU in 10 s (the goal: well below 0.05 s)\n",
              after - before);
  return 0;
}
