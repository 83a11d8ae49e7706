#pragma once
// The program as started from the command line: options, batch commands, and
// the full-screen tool.

namespace rk570::shell {

int RunProgram(int argc, char** argv);

}  // namespace rk570::shell
