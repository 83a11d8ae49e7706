// The owned descriptor: closed once, by its last owner only.
#include "pc/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace rk570::pc {
namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int OpenNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(UniqueFd, ClosesWhenItsLastOwnerGoes) {
  int fd = -1;
  {
    UniqueFd first(OpenNull());
    fd = first.get();
    ASSERT_TRUE(IsOpen(fd));
    UniqueFd second = std::move(first);
    EXPECT_FALSE(first.valid());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_EQ(second.get(), fd);
    UniqueFd third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(fd)) << "a move closes nothing";
  }
  EXPECT_FALSE(IsOpen(fd));
}

TEST(UniqueFd, ResetCloseAndReleaseEachEndOwnershipOnce) {
  UniqueFd owned(OpenNull());
  const int first = owned.get();
  owned.Reset(OpenNull());
  EXPECT_FALSE(IsOpen(first)) << "Reset closes the one held";
  const int second = owned.get();
  EXPECT_TRUE(IsOpen(second));

  EXPECT_EQ(owned.Close(), 0);
  EXPECT_FALSE(IsOpen(second));
  EXPECT_FALSE(owned.valid());
  EXPECT_EQ(owned.Close(), 0) << "nothing left to close";

  owned.Reset(OpenNull());
  const int released = owned.Release();
  EXPECT_FALSE(owned.valid());
  owned.Reset();
  EXPECT_TRUE(IsOpen(released)) << "a released descriptor is the caller's";
  ::close(released);
}

// Close tells close()'s failure, for a file whose last write fails there.
TEST(UniqueFd, CloseAnswersTheFailureOfClose) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[1]);
  UniqueFd reader(fds[0]);
  UniqueFd stale(fds[1]);  // already closed: close() fails with EBADF
  errno = 0;
  EXPECT_EQ(stale.Close(), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(reader.Close(), 0);
}

}  // namespace
}  // namespace rk570::pc
