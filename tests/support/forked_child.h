#pragma once
// Runs a piece of a test in a child process, for what would end or change
// the test process itself (signals, handlers, user IDs), or in several at
// once, for what runs at the same time in one folder.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace rk570::testing {

// The wait status of a child that runs `body` and exits with its answer.
inline int WaitStatusOfChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

// Runs `body(run, waitForAll)` for runs 0 to count - 1, each in a child of
// its own; a child that calls waitForAll() stands still there until every
// child has started, so that all go on from that point together. The wait
// statuses in run order (-1 for a child that could not be started).
inline std::vector<int> WaitStatusesOfChildrenTogether(
    int count, const std::function<int(int run, const std::function<void()>& waitForAll)>& body) {
  int start[2];
  if (::pipe(start) != 0) return std::vector<int>(static_cast<std::size_t>(count), -1);
  std::vector<pid_t> children;
  for (int run = 0; run < count; ++run) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(start[1]);
      const auto waitForAll = [&] {
        char none;
        [[maybe_unused]] const ssize_t ended = ::read(start[0], &none, 1);  // all are ready
      };
      ::_exit(body(run, waitForAll));
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);  // every waiting child goes on
  std::vector<int> statuses;
  for (const pid_t child : children) {
    int status = 0;
    statuses.push_back(child > 0 && ::waitpid(child, &status, 0) == child ? status : -1);
  }
  return statuses;
}

}  // namespace rk570::testing
