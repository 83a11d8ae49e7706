#pragma once
// `rk570 image FILE.DAT` and `rk570 decode IMAGE.TXT --model P1P2|P3`.

#include <iosfwd>
#include <string>

namespace rk570::batch {

int RunImageCommand(const std::string& file, std::ostream& out, std::ostream& err);
// file "-" reads the standard input `in`.
int RunDecodeCommand(const std::string& file, const std::string& model, std::istream& in,
                     std::ostream& out, std::ostream& err);

}  // namespace rk570::batch
