// Writes and bytes sent to the terminal to open and close a pull-down menu
// and for each key typed in the channel editor. The program runs under
// strace, so every write() to the terminal is seen with its size.
#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>

#include "bench_support.h"

namespace {

// Totals counted from the start of the trace; subtracting an earlier total from a later one leaves
// the cost of the steps between them.
struct Output {
  long writes = 0;
  long bytes = 0;
  Output operator-(const Output& o) const { return {writes - o.writes, bytes - o.bytes}; }
};

// The writes to standard output in the strace log so far.
Output Count(const std::string& log) {
  const std::string text = rk570::e2e::ReadFile(log);
  // Only a result that starts with a digit matches, so a write that failed with -1 is not counted.
  // A line ending in "57) = 57" adds one write and 57 bytes.
  static const std::regex Write(R"(write\(1, .*\)\s+=\s+(\d+))");
  Output total;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), Write);
       it != std::sregex_iterator(); ++it) {
    ++total.writes;
    total.bytes += std::stol((*it)[1]);
  }
  return total;
}

}  // namespace

int main() {
  using namespace rk570;
  e2e::TempDirectory traceDirectory;
  const std::string log = traceDirectory / "writes.log";
  e2e::TmuxOptions options = bench::ProgramOptions();
  // strace takes its own options first, then the program and the program's arguments, so this goes
  // in front of the existing ones. It must run before the next statement replaces options.binary,
  // whose old value is the program to trace. With "-s 0" the log holds no screen text that the
  // pattern could mistake for a call.
  options.arguments.insert(options.arguments.begin(), {"-e", "trace=write", "-e", "signal=none",
                                                       "-s", "0", "-o", log, options.binary});
  options.binary = "/usr/bin/strace";
  e2e::TmuxSession app(options);
  if (!bench::PassStartUpBoxes(app)) {
    std::fprintf(stderr, "the program did not reach the main menu:%s", app.Dump().c_str());
    return 1;
  }
  // The awaited text can be on the screen while the program is still writing; the pause lets the
  // rest reach the log before it is counted.
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  settle();
  const Output start = Count(log);
  app.SendKeys({"M-f"});
  app.WaitForText("Load      F4");
  settle();
  const Output opened = Count(log);
  app.SendKeys({"Escape"});
  app.WaitForTextGone("Load      F4");
  settle();
  const Output closed = Count(log);
  app.SendKeys({"M-d"});
  app.WaitForText("Common Data");
  settle();
  // Closing this menu and opening the editor both fall between this count and editorOpen, so
  // neither is charged to a printed figure.
  const Output dataOpened = Count(log);
  app.SendKeys({"Escape"});
  app.WaitForTextGone("Common Data");
  app.SendKeys({"F8"});
  app.WaitForText("RX Frequency");
  settle();
  const Output editorOpen = Count(log);
  const std::string digits = "4601250";
  // The keys go one by one with a pause after each, so that the program answers each by itself;
  // keys sent together might share one redraw and lower the mean.
  for (char digit : digits) {
    app.SendText(std::string(1, digit));
    settle();
  }
  const Output typed = Count(log) - editorOpen;
  const auto show = [](const char* what, const Output& o) {
    std::printf("%-34s %3ld write(s), %6ld bytes\n", what, o.writes, o.bytes);
  };
  show("File menu open:", opened - start);
  show("File menu close:", closed - opened);
  show("Data menu open:", dataOpened - closed);
  std::printf("%-34s %5.1f write(s), %6.1f bytes (mean of %zu keys)\n",
              "Channel editor, one digit typed:",
              static_cast<double>(typed.writes) / static_cast<double>(digits.size()),
              static_cast<double>(typed.bytes) / static_cast<double>(digits.size()), digits.size());
  return 0;
}
