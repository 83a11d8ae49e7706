#pragma once
// Writing a command's result to the file named with -o.

#include <iosfwd>
#include <string>

namespace rk570::batch {

// Writes `text` as `file`, atomically as Save does: a temporary file beside
// it, flushed and renamed over it, so that a failure leaves the earlier file
// as it was. False after a one-line message on `err`.
bool WriteOutputFile(const std::string& file, const std::string& text, std::ostream& err);

}  // namespace rk570::batch
