/*
 * Checks a plan without writing a data file. The input is read once into memory, its first bytes
 * choose between data file and channel CSV, and either branch reports its own faults on `err` and
 * returns only pass or fail. "ok" is written after a pass alone.
 */
#include "batch/check_command.h"

#include <ostream>
#include <string>

#include "batch/batch_input.h"
#include "batch/channel_csv_commands.h"
#include "batch/failure_message.h"
#include "batch/output_file.h"
#include "files/data_file_format.h"
#include "transfer/data_check.h"

namespace rk570::batch {

namespace {

bool CheckDataFile(const std::string& file, const std::string& text, std::ostream& err) {
  data::ProgrammingData data;
  if (files::ReadDataFileText(text, data) != files::DataFileReadResult::Loaded) {
    PrintFailure(err, InputName(file), "This is not data file of RK570 radio");
    return false;
  }
  const transfer::ReferenceSearch search = transfer::SearchReferenceFrequency(data);
  if (search.result == transfer::CheckPassed) return true;
  PrintFailure(err, InputName(file), transfer::CheckFailureLine(search));
  return false;
}

bool CheckChannelCsv(const std::string& file, const std::string& text,
                     const files::ChannelCsvSettings& settings, std::ostream& err) {
  const files::ChannelCsvImport read = ImportChannelCsv(text, settings);
  // Notes are printed for a CSV that passes too, so text on `err` does not by itself mean failure.
  PrintCsvMessages(err, file, read);
  return read.Data.has_value();
}

}  // namespace

int RunCheckCommand(const std::string& file, const files::ChannelCsvSettings& settings,
                    std::istream& in, std::ostream& out, std::ostream& err) {
  const Result<std::string> text = ReadTextForBatch(file, in);
  if (!text) {
    PrintFailure(err, text.error());
    return 1;
  }
  // The content decides, not the file name, so standard input works as well; `settings` matter
  // only to a CSV.
  const bool passed = text->starts_with(files::DataFileSignature)
                          ? CheckDataFile(file, *text, err)
                          : CheckChannelCsv(file, *text, settings, err);
  if (!passed) return 1;
  out << "ok\n";
  // An "ok" that could not be written counts as failure.
  return StandardOutputWritten(out, err) ? 0 : 1;
}

}  // namespace rk570::batch
