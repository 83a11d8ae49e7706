#pragma once
// backups/jobs.csv: the job record as a CSV file, one line per radio and run,
//     time,command,port,file,image_sha256,result,seconds,backup
//     2026-01-15T09:30:12,program,/dev/ttyUSB0,PLAN.DAT,3f1c...,verified,131.4,PROG-20260115-092801.DAT
// Each line goes in with one write() to the end of the file, so that runs at
// once in one folder never mix their lines; a new file appears with its
// header in place.

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/job_record.h"
#include "data/result.h"

namespace rk570::files {

inline constexpr std::string_view JobRecordHeader =
    "time,command,port,file,image_sha256,result,seconds,backup";
inline constexpr std::string_view JobRecordName = "jobs.csv";

class JobRecordFile final : public data::JobRecord {
 public:
  using TimeSource = std::function<std::time_t()>;
  // `folder` is created with mode 0755 when missing.
  explicit JobRecordFile(std::string folder = "backups", TimeSource now = nullptr);

  Result<void> Append(const data::JobEntry& entry) override;
  std::string Path() const { return folder_ + "/" + std::string(JobRecordName); }

 private:
  std::string folder_;
  TimeSource now_;
};

// The line for `entry`, stamped with the local time `when`, with its line
// end: control characters in names escaped, fields with commas or quotes
// quoted, the backup by its file name.
std::string JobRecordLine(const data::JobEntry& entry, std::time_t when);

struct JobRecordRow {
  int Line = 0;      // in the file, the header being line 1
  std::string Text;  // the line as it is in the file
  std::string Time, Command, Port, File, ImageSha256, Result, Seconds, Backup;
};

struct JobRecordContents {
  bool HeaderFound = false;  // the first line is the header
  std::vector<JobRecordRow> Rows;
  std::vector<int> BadLines;  // lines without the eight fields, skipped
};

// The rows of a record's text, in file order.
JobRecordContents ReadJobRecord(std::string_view text);

}  // namespace rk570::files
