/*
 * Hands the arguments to RunProgram and returns its exit status.
 */
#include "shell/program.h"

int main(int argc, char** argv) { return rk570::shell::RunProgram(argc, argv); }
