// The failure of what fails outside the program: its kind, its reason in the
// user's words and, for a system call, the error number kept.
#include "data/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace rk570 {
namespace {

TEST(Failure, FromErrnoKeepsTheNumberAndNamesItsSubject) {
  const struct {
    int error;
    const char* subject;
    std::string reason;
  } cases[] = {
      {ENOENT, "backups/jobs.csv", std::string("backups/jobs.csv: ") + std::strerror(ENOENT)},
      {EACCES, "/dev/ttyS0", std::string("/dev/ttyS0: ") + std::strerror(EACCES)},
      {EPIPE, "", std::strerror(EPIPE)},  // no subject: the system's text alone
  };
  for (const auto& c : cases) {
    const Result<int> result = FailWithErrno(c.error, c.subject);
    ASSERT_FALSE(result.has_value()) << c.subject;
    EXPECT_EQ(result.error().Kind, FailureKind::System) << c.subject;
    EXPECT_EQ(result.error().Errno, c.error) << c.subject;
    EXPECT_EQ(result.error().Reason, c.reason) << c.subject;
  }
}

TEST(Failure, OfAnotherKindCarriesNoErrorNumber) {
  const Result<void> result = Fail(FailureKind::BadInput, "line 3: no colon");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().Kind, FailureKind::BadInput);
  EXPECT_EQ(result.error().Reason, "line 3: no colon");
  EXPECT_EQ(result.error().Errno, 0);
}

}  // namespace
}  // namespace rk570
