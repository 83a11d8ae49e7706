#pragma once
// `rk570 diff A.DAT B.DAT`: the differences between two data files in words.

#include <iosfwd>
#include <string>

namespace rk570::batch {

struct DiffOptions {
  std::string First;
  std::string Second;
};

// One line per difference on `out`, naming the files as they were given.
// 0 when the data is the same, 1 when it differs, 2 when a file cannot be
// read (after a message on `err`).
int RunDiffCommand(const DiffOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rk570::batch
