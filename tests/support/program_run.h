#pragma once
// The program ($RK570_BINARY) run through /bin/sh as a script runs it: its
// exit status and what it wrote to standard output and error.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace rk570::testing {

// Quotes one word for /bin/sh.
inline std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out;
  std::string err;
};

// The program with `arguments` (already quoted for the shell) in `directory`,
// standard input from the file `input`. Standard output and error are caught
// in `.stdout` and `.stderr` there.
inline ProgramRun RunProgram(const std::string& directory, const std::string& arguments,
                             const std::string& input = "/dev/null") {
  const std::string out = directory + "/.stdout";
  const std::string err = directory + "/.stderr";
  const char* binary = std::getenv("RK570_BINARY");
  const std::string command =
      "cd " + ShellQuote(directory) + " && " + ShellQuote(binary != nullptr ? binary : "rk570") +
      " " + arguments + " <" + ShellQuote(input) + " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  const int raw = std::system(command.c_str());
  const auto contents = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  ProgramRun run;
  if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.out = contents(out);
  run.err = contents(err);
  return run;
}

}  // namespace rk570::testing
