#pragma once
// rk570 run as a technician's script runs a radio command: its answers on a
// pipe, its output and messages in files; and what such tests share.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "simulator_process.h"
#include "support/wait_until.h"
#include "tmux_harness.h"

namespace rk570::e2e {

// The short label a port's lines start with: its number and, for a
// pseudo-terminal /dev/pts/N, "ptsN".
inline std::string PtyLabel(int number, const std::string& device) {
  return std::to_string(number) + " pts" + device.substr(device.rfind('/') + 1);
}

// rk570 with `arguments` in `directory`: standard input a pipe, standard
// output and error in files.
class CommandProcess {
 public:
  CommandProcess(const std::string& directory, std::vector<std::string> arguments,
                 std::vector<std::string> runAs = {})
      : directory_(directory),
        child_(ToolCommand(directory, std::move(arguments), std::move(runAs))) {}

  void Type(const std::string& text) const { child_.Write(text); }
  void CloseInput() { child_.CloseInput(); }
  void Signal(int signal) const { child_.Signal(signal); }
  // The exit status, or -1 when it has not ended within `seconds`.
  int Wait(int seconds = 30) { return child_.Wait(seconds); }
  bool WaitForError(const std::string& part, int seconds = 20) const {
    return testing::WaitUntil([&] { return Error().find(part) != std::string::npos; },
                              std::chrono::seconds(seconds));
  }
  std::string Output() const { return ReadFile(directory_ + "/stdout.txt"); }
  std::string Error() const { return ReadFile(directory_ + "/stderr.txt"); }

 private:
  static ChildCommand ToolCommand(const std::string& directory, std::vector<std::string> arguments,
                                  std::vector<std::string> words) {
    words.push_back(std::getenv("RK570_BINARY"));
    words.insert(words.end(), arguments.begin(), arguments.end());
    return {words, directory, "stdout.txt", "stderr.txt"};
  }

  std::string directory_;
  ChildProcess child_;
};

inline constexpr const char* DeactivateLine = "***** Deactivate the Q7700 programmer *****";
inline constexpr const char* ReadSwitchOn = "1. Press and hold Key Lock and Lamp switch";
inline constexpr const char* ProgramSwitchOn = "1. Press and hold Key Lock and Monitor switch";

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// PLAN.DAT in `work`: the data of a simulated radio, read without a backup.
inline void ReadDemoPlan(const TempDirectory& work) {
  SimulatorProcess source({"--auto-read"});
  CommandProcess read(work.path(), {"read", "--model", "P1P2", "--port", source.Device(), "-o",
                                    "PLAN.DAT", "--no-backup"});
  read.Type("\n\n");
  ASSERT_EQ(read.Wait(), 0) << read.Error();
}

}  // namespace rk570::e2e
