#pragma once
// The command line: options for the full-screen program and the batch
// commands for scripts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terminal/frame_output.h"

namespace rk570::shell {

struct CommandLine {
  enum class Action {
    Run,
    Help,
    Version,
    Image,
    Decode,
    Report,
    Ports,
    Read,
    Program,
    Verify,
    Diff,
    Export,
    Import,
    Check,
    Jobs
  };
  Action action = Action::Run;
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  std::string printer = "/dev/lp0";
  bool simulate = false;
  std::optional<terminal::ColourDepth> colours;  // --colors; else found from the terminal
  std::string file;        // image, decode, report, program, verify, diff, export, import
  std::string secondFile;  // diff
  std::optional<std::int16_t> model;   // decode and read (required), program, verify, import
  std::optional<std::string> name;     // report
  std::vector<std::string> ports;      // read, verify (one), program (one or more); ports: named
  bool portNamesOnly = false;          // ports --names
  std::string output;                  // read, export, import -o ("" standard output)
  std::optional<std::string> band;     // import, check
  std::optional<std::string> timeout;  // import
  std::optional<std::string> highPowerFrom;  // import
  std::optional<std::string> since;          // jobs --since YYYY-MM-DD
  std::optional<std::string> jobFile;        // jobs --file NAME
  bool csv = false;                          // jobs --csv
  std::string trace;                         // --trace FILE ("" none)
  bool noBackup = false;
  bool yes = false;           // read, program, verify: the instructions taken as done
  bool skipBadPorts = false;  // program
  bool verify = false;        // program --verify
  bool repeat = false;        // program --repeat
  std::string help;           // Action::Help: the text to print
};

struct ParsedCommandLine {
  std::optional<CommandLine> line;
  std::string error;  // one line, set when line is empty
  std::string usage;  // with error: the usage of the command named, else UsageText
};

// `arguments` without the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace rk570::shell
