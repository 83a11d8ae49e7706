// Placeholder until the report generator lands.
#include <ostream>

#include "files/report_command.h"

namespace rk570::files {

int RunReportCommand(const std::string&, const std::optional<std::string>&, std::ostream&,
                     std::ostream& err) {
  err << "rk570: the report command is not available in this build\n";
  return 1;
}

}  // namespace rk570::files
