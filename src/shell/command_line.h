#pragma once
// The command line: options for the full-screen program and the batch
// commands for scripts.

#include <optional>
#include <string>
#include <vector>

#include "ui/frame_output.h"

namespace rk570::shell {

struct CommandLine {
  enum class Action { Run, Help, Version, Image, Decode, Report };
  Action action = Action::Run;
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  std::string printer = "/dev/lp0";
  bool simulate = false;
  std::optional<ui::ColourDepth> colours;  // --colors; else found from the terminal
  std::string file;                 // image, decode, report
  std::string model;                // decode
  std::optional<std::string> name;  // report
};

struct ParsedCommandLine {
  std::optional<CommandLine> line;
  std::string error;  // one line, set when line is empty
};

// `arguments` without the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace rk570::shell
