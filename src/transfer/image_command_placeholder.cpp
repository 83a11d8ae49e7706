// Placeholder until the radio image codec lands.
#include <ostream>

#include "transfer/image_command.h"

namespace rk570::transfer {

// The unnamed parameters are ignored; the only effects are the message on err and the result 1.
int RunImageCommand(const std::string&, std::ostream&, std::ostream& err) {
  err << "rk570: the image command is not available in this build\n";
  return 1;
}

// The input stream is not read, so nothing is consumed before the failure is returned.
int RunDecodeCommand(const std::string&, const std::string&, std::istream&, std::ostream&,
                     std::ostream& err) {
  err << "rk570: the decode command is not available in this build\n";
  return 1;
}

}  // namespace rk570::transfer
