#pragma once
// A job record for tests: keeps the entries it was given (from any thread),
// or fails with the reason set.

#include <mutex>
#include <string>
#include <vector>

#include "data/job_record.h"

namespace rk570::testing {

class RecordingJobs final : public data::JobRecord {
 public:
  Result<void> Append(const data::JobEntry& entry) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure.empty()) return Fail(FailureKind::System, failure);
    entries.push_back(entry);
    return {};
  }
  // Only once the runs that append have ended.
  std::vector<data::JobEntry> entries;
  std::string failure;

 private:
  std::mutex mutex_;
};

}  // namespace rk570::testing
