#include "shell/program.h"

#include <iostream>

namespace rk570::shell {

int RunProgram(int, char**) {
  std::cerr << "rk570: the full-screen program is not built yet\n";
  return 1;
}

}  // namespace rk570::shell
