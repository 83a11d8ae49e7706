#pragma once
// `rk570 jobs`: the job record of backups/ as a table with totals, or as the
// CSV it is, all of it or the jobs since a day or with one data file.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace rk570::batch {

struct JobsOptions {
  std::string record = "backups/jobs.csv";
  std::optional<std::string> since{};  // YYYY-MM-DD: jobs on that local day and after
  std::optional<std::string> file{};   // the data file's name, with or without its folder
  bool csv = false;                    // the lines as they are, header first
};

// A date as --since takes it: YYYY-MM-DD, a day that exists.
bool IsJobDate(std::string_view text);

// 0 after the table (or the CSV); 1 after a message when the record cannot
// be read or is not a job record.
int RunJobsCommand(const JobsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rk570::batch
