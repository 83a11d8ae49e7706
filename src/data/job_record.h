#pragma once
// The record of every radio programmed, read or verified: one entry per
// radio and run, for the dealer to hand to the customer. The transfer
// commands see only this interface; the shell passes in the file that keeps
// it (or none, for --no-backup).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace rk570::data {

enum class JobCommand { Program, Read, Verify };
enum class JobResult { Sent, Verified, Differs, Holds, Read, NoAnswer, Stopped, Failed };

// "program", "read", "verify".
std::string_view JobCommandText(JobCommand command);
// "sent", "verified", "differs", "holds", "read", "no answer", "stopped", "failed".
std::string_view JobResultText(JobResult result);

struct JobEntry {
  JobCommand Command = JobCommand::Program;
  std::string Port{};                 // the device
  std::string File{};                 // the data file, "" when there is none
  std::vector<std::uint8_t> Image{};  // the image sent or read; empty when none
  JobResult Result = JobResult::Failed;
  double Seconds = 0.0;  // how long the radio's part took
  std::string Backup{};  // the backup written for it, "" when none
};

class JobRecord {
 public:
  virtual ~JobRecord() = default;
  // Adds the entry, or says why it could not be written (the caller says so
  // and goes on).
  virtual Result<void> Append(const JobEntry& entry) = 0;
};

}  // namespace rk570::data
