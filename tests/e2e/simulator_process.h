#pragma once
// The standalone simulated box and radio, run as a child of a test.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tmux_harness.h"

namespace rk570::e2e {

// build/rk570-sim as a child (with its `options`): commands on a pipe, its
// report in a file.
class SimulatorProcess {
 public:
  explicit SimulatorProcess(std::vector<std::string> options = {}) {
    const std::string binary = std::getenv("RK570_BINARY");
    const std::string sim = binary.substr(0, binary.rfind('/') + 1) + "rk570-sim";
    int fds[2];
    // Close-on-exec: no other child (tmux) may keep the pipe open.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[0], STDIN_FILENO);
      const int out = open(report_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<std::string> words{sim, "--record", record_};
      words.insert(words.end(), options.begin(), options.end());
      std::vector<char*> argv;
      for (auto& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(sim.c_str(), argv.data());
      _exit(127);
    }
    close(fds[0]);
    control_ = fds[1];
  }
  ~SimulatorProcess() {
    Quit();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  void Tell(const std::string& command) const {
    const std::string line = command + "\n";
    ASSERT_EQ(write(control_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // Ends it (end of its input) and waits for it to go.
  bool Quit() {
    if (control_ >= 0) {
      close(control_);
      control_ = -1;
    }
    for (int k = 0; k < 250 && pid_ > 0; ++k) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
      std::this_thread::sleep_for(20ms);
    }
    return pid_ < 0;
  }
  std::vector<std::string> Report() const {
    std::istringstream in(ReadFile(report_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Device() const {
    std::string device;
    for (int k = 0; k < 250 && device.empty(); ++k) {
      const auto lines = Report();
      if (!lines.empty()) device = lines.front();
      std::this_thread::sleep_for(20ms);
    }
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
  TempDirectory directory_;
  std::string report_ = directory_ / "report.txt";
  std::string record_ = directory_ / "record.txt";
  pid_t pid_ = -1;
  int control_ = -1;
};

}  // namespace rk570::e2e
