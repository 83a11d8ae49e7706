/*
 * Turns the two enums of a job entry into fixed lower-case words; the views point at string
 * literals, so they stay valid for the whole run.
 */
#include "data/job_record.h"

namespace rk570::data {

std::string_view JobCommandText(JobCommand command) {
  switch (command) {
    case JobCommand::Program:
      return "program";
    case JobCommand::Read:
      return "read";
    case JobCommand::Verify:
      return "verify";
  }
  // Reached only by a value that is no enumerator.
  return "program";
}

std::string_view JobResultText(JobResult result) {
  switch (result) {
    case JobResult::Sent:
      return "sent";
    case JobResult::Verified:
      return "verified";
    case JobResult::Differs:
      return "differs";
    case JobResult::Holds:
      return "holds";
    case JobResult::Read:
      return "read";
    case JobResult::NoAnswer:
      return "no answer";
    case JobResult::Stopped:
      return "stopped";
    case JobResult::Failed:
      return "failed";
  }
  return "failed";
}

}  // namespace rk570::data
