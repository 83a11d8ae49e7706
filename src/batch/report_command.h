#pragma once
// `rk570 report FILE.DAT [--name NAME]`: the printed report on standard output.

#include <iosfwd>
#include <optional>
#include <string>

namespace rk570::batch {

int RunReportCommand(const std::string& file, const std::optional<std::string>& name,
                     std::ostream& out, std::ostream& err);

}  // namespace rk570::batch
