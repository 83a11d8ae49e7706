#pragma once
// `rk570 check FILE.DAT|FILE.CSV`: the data check of `program`, run offline,
// so that a plan can be checked before any radio is touched.

#include <iosfwd>
#include <string>

#include "files/channel_csv.h"

namespace rk570::batch {

// A data file (a text that begins with the data file's signature) gets the
// data check; anything else is read as a channel CSV, as import reads it
// with `settings`. "ok" on `out` and 0 when it passes; otherwise 1 after one
// message per fault. File "-" reads the standard input `in`.
int RunCheckCommand(const std::string& file, const files::ChannelCsvSettings& settings,
                    std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace rk570::batch
