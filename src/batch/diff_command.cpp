#include "batch/diff_command.h"

#include <ostream>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "batch/output_file.h"
#include "data/escape_controls.h"
#include "data/programming_data.h"
#include "data/programming_data_differences.h"

namespace rk570::batch {

int RunDiffCommand(const DiffOptions& options, std::ostream& out, std::ostream& err) {
  data::ProgrammingData first;
  data::ProgrammingData second;
  // The standard input can be read once: a pipe would give the second file
  // nothing and tell it as no data file.
  if (options.First == "-" && options.Second == "-") {
    PrintFailure(err, InputName("-"), "given for both files; it can be read only once");
    return 2;
  }
  // A file that cannot be read is trouble, not a difference: as cmp(1) says.
  if (!ReadDataFileForBatch(options.First, first, err)) return 2;
  if (!ReadDataFileForBatch(options.Second, second, err)) return 2;
  const auto lines = data::DescribeDifferences(first, second, options.First, options.Second);
  // The lines name the files as given: shown escaped.
  for (const std::string& line : lines) out << data::EscapeControls(line) << "\n";
  // Differences that were not told are trouble too.
  if (!StandardOutputWritten(out, err)) return 2;
  return lines.empty() ? 0 : 1;
}

}  // namespace rk570::batch
