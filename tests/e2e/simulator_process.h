#pragma once
// The standalone simulated box and radio, run as a child of a test.

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "support/wait_until.h"
#include "tmux_harness.h"

namespace rk570::e2e {

// build/rk570-sim, beside the program under test.
inline std::string SimulatorBinary() {
  const std::string binary = std::getenv("RK570_BINARY");
  return binary.substr(0, binary.rfind('/') + 1) + "rk570-sim";
}

// build/rk570-sim as a child (with its `options`): commands on a pipe, its
// report in a file.
class SimulatorProcess {
 public:
  explicit SimulatorProcess(std::vector<std::string> options = {})
      : child_(SimulatorCommand(std::move(options))) {}
  ~SimulatorProcess() { Quit(); }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  void Tell(const std::string& command) const { child_.Write(command + "\n"); }
  // Ends it (end of its input) and waits for it to go.
  bool Quit() {
    child_.CloseInput();
    return child_.Wait(5) != -1;
  }
  std::vector<std::string> Report() const {
    std::istringstream in(ReadFile(report_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Device() const {
    std::string device;
    testing::WaitUntil([&] {
      const auto lines = Report();
      if (!lines.empty()) device = lines.front();
      return !device.empty();
    });
    return device;
  }
  bool Reported(const std::string& part) const {
    for (const auto& line : Report()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::string RecordText() const { return ReadFile(record_); }
  std::string Dump() const {
    std::string all;
    for (const auto& line : Report()) all += line + "\n";
    return all;
  }

 private:
  ChildCommand SimulatorCommand(std::vector<std::string> options) const {
    std::vector<std::string> words{SimulatorBinary(), "--record", record_};
    words.insert(words.end(), options.begin(), options.end());
    return {words, "", report_, ""};
  }

  TempDirectory directory_;
  std::string report_ = directory_ / "report.txt";
  std::string record_ = directory_ / "record.txt";
  ChildProcess child_;
};

}  // namespace rk570::e2e
