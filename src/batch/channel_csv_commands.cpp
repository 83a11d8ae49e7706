/*
 * Turns a data file into the channel CSV and back, and reads the values of the import options.
 * Export takes one path: data file, tuning steps per channel, CSV text, output. Import runs the
 * other way, with the radio's data check between the parsed CSV and the data file.
 * ImportChannelCsv and PrintCsvMessages hold the part of import that writes no file, so the check
 * command can share it. Messages go to `err`, which leaves `out` to the converted text.
 */
#include "batch/channel_csv_commands.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <system_error>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "batch/output_file.h"
#include "data/text_rules.h"
#include "data/time_out.h"
#include "files/data_file_format.h"
#include "transfer/data_check.h"

namespace rk570::batch {

namespace {
constexpr double RadioFineStep = 6.25;  // kHz
}  // namespace

files::ChannelSteps ChannelStepsOf(const data::ProgrammingData& data) {
  files::ChannelSteps steps{};
  for (int number = 1; number <= data::ChannelCount; ++number) {
    // The data check's own test, on this channel alone.
    data::ProgrammingData alone;
    // A fresh object for each channel keeps the frequencies of earlier rounds out of the test.
    alone.Channel(number) = data.Channel(number);
    double step = RadioFineStep;
    // The first candidate that fits wins, so the result rests on the order of the table.
    // Candidates count from 1 in the test, the table from 0: k = 1 is entry 0.
    for (std::size_t k = 1; k <= transfer::ReferenceCandidates.size(); ++k) {
      if (transfer::TestReferenceCandidate(alone, static_cast<int>(k)).allFit()) {
        step = transfer::ReferenceCandidates[k - 1];
        break;
      }
    }
    steps[static_cast<std::size_t>(number - 1)] = step;
  }
  return steps;
}

int RunExportCommand(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  if (options.Output && !OutputIsNotTheInput(options.File, *options.Output, err)) return 1;
  data::ProgrammingData data;
  if (!ReadDataFileForBatch(options.File, data, err)) return 1;
  const files::ChannelCsvExport csv = files::ChannelCsvText(data, ChannelStepsOf(data));
  // Refusals end the export before anything is written, and the notes are then not told.
  if (!csv.Refusals.empty()) {
    for (const std::string& refusal : csv.Refusals) {
      PrintFailure(err, options.File, refusal);
    }
    return 1;
  }
  for (const std::string& note : csv.Notes) PrintFailure(err, options.File, note);
  return WriteCommandOutput(options.Output.value_or("-"), csv.Text, out, err) ? 0 : 1;
}

files::ChannelCsvImport ImportChannelCsv(std::string_view text,
                                         const files::ChannelCsvSettings& settings) {
  files::ChannelCsvImport read = files::ReadChannelCsv(text, settings);
  // The file layer has already given its refusals; without data there is nothing to check.
  if (!read.Data) return read;
  const transfer::ReferenceSearch search = transfer::SearchReferenceFrequency(*read.Data);
  if (search.result == transfer::CheckPassed) return read;
  // LineOfChannel starts at channel 1, so a fault in channel 5 is looked up at index 4. With no
  // channel programmed there is no fault channel to look up.
  const int line = search.result == transfer::NoChannelProgrammed
                       ? 0
                       : read.LineOfChannel[static_cast<std::size_t>(search.faultChannel - 1)];
  read.Refusals.push_back({line, transfer::CheckFailureLine(search)});
  // Callers tell success by Data alone, so it must go whenever the check adds a refusal.
  read.Data.reset();
  return read;
}

void PrintCsvMessages(std::ostream& err, const std::string& file,
                      const files::ChannelCsvImport& read) {
  for (const std::string& note : read.Notes) PrintFailure(err, InputName(file), note);
  for (const files::CsvRefusal& refusal : read.Refusals) {
    const std::string where =
        refusal.Line == 0 ? "" : "line " + std::to_string(refusal.Line) + ": ";
    PrintFailure(err, InputName(file), where + refusal.Reason);
  }
  if (read.MoreRefusals > 0) {
    PrintFailure(err, InputName(file), "... and " + std::to_string(read.MoreRefusals) + " more");
  }
}

int RunImportCommand(const ImportOptions& options, std::istream& in, std::ostream& out,
                     std::ostream& err) {
  if (!OutputIsNotTheInput(options.File, options.Output, err)) return 1;
  const Result<std::string> text = ReadTextForBatch(options.File, in);
  if (!text) {
    PrintFailure(err, text.error());
    return 1;
  }
  const files::ChannelCsvImport read = ImportChannelCsv(*text, options.Settings);
  PrintCsvMessages(err, options.File, read);
  // Comes after the messages, so notes are told even when the import succeeds.
  if (!read.Data) return 1;
  return WriteCommandOutput(options.Output, files::DataFileText(*read.Data), out, err) ? 0 : 1;
}

std::optional<std::int16_t> BandOption(std::string_view text) {
  for (const std::int16_t band : {data::Uhf, data::Vhf}) {
    if (data::SameIgnoringCase(text, data::LimitsOfBand(band).Name)) return band;
  }
  return std::nullopt;
}

std::optional<double> TimeOutOption(std::string_view text) {
  if (data::SameIgnoringCase(text, "OFF")) return data::TimeOutOff;
  double minutes = -1.0;
  // The fixed format takes no exponent, and the number must fill the whole text: "3min" stops at
  // the "m" and is refused, as is empty text.
  const auto [ptr, error] =
      std::from_chars(text.data(), text.data() + text.size(), minutes, std::chars_format::fixed);
  if (error != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
  // The values the common data editor steps through.
  if (!data::IsTimeOutTime(minutes)) return std::nullopt;
  return minutes;
}

std::optional<double> HighPowerFromOption(std::string_view text) {
  double watts = 0.0;
  const auto [ptr, error] =
      std::from_chars(text.data(), text.data() + text.size(), watts, std::chars_format::fixed);
  // "nan" and "inf" parse as numbers: the negated comparison refuses NaN, which a plain `watts <=
  // 0.0` would let through, and isfinite refuses infinity.
  if (error != std::errc{} || ptr != text.data() + text.size() || !(watts > 0.0) ||
      !std::isfinite(watts)) {
    return std::nullopt;
  }
  return watts;
}

}  // namespace rk570::batch
