// rk570-sim on its own: how each run ends, with its exit status and what it
// tells, when nothing fails and when its record cannot be kept.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "simulator_process.h"
#include "support/named_cases.h"
#include "support/temp_directory.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

struct SimulatorEnd {
  const char* name;
  std::vector<std::string> options{};  // besides the binary
  std::string input{};                 // its standard input, closed after
  std::string output{};                // its standard output ("": a file of the test's)
  int status = 0;
  std::string told{};      // a part of its standard output ("": none looked for)
  std::string troubles{};  // its standard error, whole
};

TEST(SimulatorEndToEnd, EndsWithTheStatusAndTheReasonOfWhatBefellIt) {
  const testing::TempDirectory dir;
  const std::string missing = dir / "no-folder/record.txt";
  const SimulatorEnd rows[] = {
      {.name = "quit",
       .input = "quit\n",
       .told = "passes complete 0, framing errors 0, box lines ok 0"},
      {.name = "end of input with a record",
       .options = {"--record", dir / "record.txt"},
       .input = "status\n",
       .told = "passes complete 0"},
      {.name = "a record on a full disk",
       .options = {"--record", "/dev/full"},
       .input = "status\nquit\n",
       .status = 1,
       .told = std::string("the record cannot be written and stops here: ") + std::strerror(ENOSPC),
       .troubles = "rk570-sim: /dev/full lacks what could not be written\n"},
      {.name = "a record that cannot be opened",
       .options = {"--record", missing},
       .status = 1,
       .troubles = "rk570-sim: cannot write " + missing + ": " + std::strerror(ENOENT) + "\n"},
      {.name = "its report on a full disk",
       .input = "quit\n",
       .output = "/dev/full",
       .status = 1,
       .troubles = "rk570-sim: cannot write the device to the standard output\n"},
  };
  testing::ForEachRow(rows, [&](const SimulatorEnd& row) {
    std::vector<std::string> words{SimulatorBinary()};
    words.insert(words.end(), row.options.begin(), row.options.end());
    const std::string output = row.output.empty() ? dir / "output.txt" : row.output;
    const std::string errors = dir / "errors.txt";
    ChildProcess sim({words, "", output, errors});
    if (!row.input.empty()) sim.Write(row.input);
    sim.CloseInput();
    EXPECT_EQ(sim.Wait(10), row.status);
    if (!row.told.empty()) {
      EXPECT_NE(ReadFile(output).find(row.told), std::string::npos);
    }
    EXPECT_EQ(ReadFile(errors), row.troubles);
  });
}

}  // namespace
}  // namespace rk570::e2e
