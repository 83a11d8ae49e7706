// The simulator's server on a pseudo-terminal when the system refuses it
// something: each refusal is told with its reason, none is passed over.
#include "simulator/pty_radio_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "pc/unique_fd.h"
#include "support/forked_child.h"
#include "support/named_cases.h"
#include "support/wait_until.h"

namespace rk570::simulator {
namespace {

// The lines the server reports, from whichever thread reports them.
class Reports {
 public:
  RadioSimulator::Report Sink() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(lock_);
      lines_.push_back(line);
    };
  }
  long CountOf(const std::string& part) const {
    std::lock_guard<std::mutex> lock(lock_);
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  std::string All() const {
    std::lock_guard<std::mutex> lock(lock_);
    return ::testing::PrintToString(lines_);
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

// A control line the server cannot read commands from, and why not.
struct UnreadableControl {
  const char* name;
  // The descriptor to give; `keep` holds it when it is open.
  std::function<int(pc::UniqueFd& keep)> control;
  int reason;  // errno
};

TEST(PtyRadioServerControl, ARunOnControlItCannotReadEndsWithTheReason) {
  const UnreadableControl rows[] = {
      {"a folder",
       [](pc::UniqueFd& keep) {
         keep.Reset(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
         return keep.get();
       },
       EISDIR},
      {"a descriptor closed before",
       [](pc::UniqueFd&) {
         int ends[2] = {-1, -1};
         if (::pipe2(ends, O_CLOEXEC) == 0) {
           ::close(ends[0]);
           ::close(ends[1]);
         }
         return ends[0];
       },
       EBADF},
  };
  rk570::testing::ForEachRow(rows, [](const UnreadableControl& row) {
    auto server = PtyRadioServer::Open({});
    ASSERT_TRUE(server) << server.error().Reason;
    pc::UniqueFd keep;
    const int control = row.control(keep);
    ASSERT_GE(control, 0);
    const Result<void> ran = (*server)->Run(control);
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().Kind, FailureKind::System);
    EXPECT_EQ(ran.error().Errno, row.reason);
    EXPECT_EQ(ran.error().Reason,
              std::string("cannot read the commands: ") + std::strerror(row.reason));
  });
}

TEST(PtyRadioServerRecord, ARecordThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr) << std::strerror(errno);
  Reports reports;
  PtyRadioServer::Options options;
  options.Record = full;
  options.Report = reports.Sink();
  auto opened = PtyRadioServer::Open(options);
  ASSERT_TRUE(opened) << opened.error().Reason;
  PtyRadioServer& server = **opened;
  const Result<void> started = server.StartThread();
  ASSERT_TRUE(started) << started.error().Reason;
  const std::string summary = "passes complete";
  for (long asked = 1; asked <= 2; ++asked) {
    server.Tell("status");
    EXPECT_TRUE(rk570::testing::WaitUntil([&] { return reports.CountOf(summary) == asked; }))
        << reports.All();
  }
  const Result<void> stopped = server.Stop();
  EXPECT_TRUE(stopped) << stopped.error().Reason;
  EXPECT_EQ(reports.CountOf(std::string("the record cannot be written and stops here: ") +
                            std::strerror(ENOSPC)),
            1)
      << reports.All();
  std::fclose(full);
}

// Runs `body` in a child whose descriptors the test may take away without
// touching its own; the child answers 0 when it saw what was expected.
void ExpectInAChild(const std::function<int()>& body) {
  const int status = rk570::testing::WaitStatusOfChild([&] {
    ::signal(SIGPIPE, SIG_IGN);  // a write to a run that ended fails, it does not kill
    return body();
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// No new descriptor can be opened from here on.
bool TakeEveryFreeDescriptorAway() {
  const int lowestFree = ::dup(STDERR_FILENO);
  if (lowestFree < 0) return false;
  ::close(lowestFree);
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  limit.rlim_cur = static_cast<rlim_t>(lowestFree);
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Answers 0 when `result` is a failure of errno `error` told as `what`
// failed.
int Expect(const Result<void>& result, int error, const std::string& what) {
  if (result) return 1;
  const std::string expected = what + ": " + std::strerror(error);
  if (result.error().Reason != expected || result.error().Errno != error) {
    std::cerr << "told \"" << result.error().Reason << "\" (errno " << result.error().Errno
              << "), not \"" << expected << "\"\n";
    return 2;
  }
  return 0;
}

TEST(PtyRadioServerThread, WithoutADescriptorForItsControlTheThreadIsRefusedWithTheReason) {
  ExpectInAChild([] {
    auto server = PtyRadioServer::Open({});
    if (!server || !TakeEveryFreeDescriptorAway()) return 3;
    return Expect((*server)->StartThread(), EMFILE, "cannot give the simulator its control line");
  });
}

TEST(PtyRadioServerThread, AWaitTheSystemRefusesEndsTheThreadsRunAndStopTellsWhy) {
  ExpectInAChild([] {
    Reports reports;
    PtyRadioServer::Options options;
    options.Report = reports.Sink();
    auto server = PtyRadioServer::Open(options);
    if (!server || !(*server)->StartThread()) return 3;
    // Once round the loop first: a sanitizer checks each type the first time
    // it meets it, and needs a descriptor for that.
    (*server)->Tell("status");
    if (!rk570::testing::WaitUntil([&] { return reports.CountOf("passes complete") == 1; })) {
      return 5;
    }
    // poll refuses more descriptors than a process may hold: the next wait fails.
    const rlimit one{1, 1};
    if (::setrlimit(RLIMIT_NOFILE, &one) != 0) return 4;
    (*server)->Tell("status");
    return Expect((*server)->Stop(), EINVAL, "cannot wait for input");
  });
}

}  // namespace
}  // namespace rk570::simulator
