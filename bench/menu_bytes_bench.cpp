// Bytes sent to the terminal to open and to close a pull-down menu.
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
  const std::string log = app.PathOf("output.log");
  app.RecordOutput(log);
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  settle();
  const long start = bench::FileSize(log);
  app.SendKeys({"M-f"});
  app.WaitForText("Load      F4");
  settle();
  const long opened = bench::FileSize(log);
  app.SendKeys({"Escape"});
  app.WaitForTextGone("Load      F4");
  settle();
  const long closed = bench::FileSize(log);
  app.SendKeys({"M-d"});
  app.WaitForText("Common Data");
  settle();
  const long dataOpened = bench::FileSize(log);
  std::printf("File menu: %ld bytes to open, %ld bytes to close; Data menu: %ld bytes to open "
              "(a full 80x25 repaint is several thousand)\n",
              opened - start, closed - opened, dataOpened - closed);
  return 0;
}
