#pragma once
// Shared by the shell's benchmarks: the program in tmux past its two start-up
// boxes. The benchmarks print figures; they never pass or fail on a time.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/tmux_harness.h"

namespace rk570::bench {

inline e2e::TmuxOptions ProgramOptions() {
  e2e::TmuxOptions options;
  options.binary = RK570_BINARY_PATH;
  options.arguments = {"--com1", "/nonexistent/com1", "--com2", "/nonexistent/com2"};
  return options;
}

inline bool PassStartUpBoxes(const e2e::TmuxSession& app) {
  if (!app.WaitForText("Running this software on")) return false;
  app.SendKeys({"Enter"});
  if (!app.WaitForText("Select Model")) return false;
  app.SendKeys({"Enter"});
  return app.WaitForTextGone("Select Model");
}

// User plus system CPU time of a process, in seconds.
inline double CpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14) utime = std::stol(field);
    if (k == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace rk570::bench
