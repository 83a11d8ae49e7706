#pragma once
// Runs a piece of a test in a child process, for what would end or change
// the test process itself: signals, handlers, user IDs.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace rk570::testing {

// The wait status of a child that runs `body` and exits with its answer.
inline int WaitStatusOfChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

}  // namespace rk570::testing
