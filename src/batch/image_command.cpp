#include "batch/image_command.h"

#include <istream>
#include <optional>
#include <string>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "batch/output_file.h"
#include "data/escape_controls.h"
#include "data/frequency_text.h"
#include "data/program_state.h"
#include "data/programming_data_differences.h"
#include "files/data_file_format.h"
#include "transfer/data_check.h"
#include "transfer/image_text.h"

namespace rk570::batch {

bool LoadProgrammingData(const std::string& file, std::optional<std::int16_t> model,
                         data::ProgrammingData& data, transfer::RadioImage& image,
                         std::ostream& err) {
  if (!ReadDataFileForBatch(file, data, err)) return false;
  // As the model box does: any answer but P3 is P1/P2.
  data.Model = model.value_or(data.Model == data::P3 ? data::P3 : data::P1P2);
  const transfer::ReferenceSearch search = transfer::SearchReferenceFrequency(data);
  if (search.result != transfer::CheckPassed) {
    PrintFailure(err, InputName(file), transfer::CheckFailureLine(search));
    return false;
  }
  image = transfer::BuildRadioImage(data, search.referenceFrequency);
  return true;
}

data::ProgrammingData DataOfImage(const transfer::RadioImage& image, std::int16_t model) {
  data::ProgramState state;
  data::ResetProgrammingData(state);
  state.Data.Model = model;
  transfer::DecodeRadioImage(image, state.Data, state.CurrentChannel);
  return state.Data;
}

bool DecodedDataInBand(const data::ProgrammingData& data, std::string_view subject,
                       std::ostream& err) {
  std::string first;
  int outside = 0;
  for (int number = 1; number <= data::ChannelCount; ++number) {
    const data::ChannelEntry& channel = data.Channel(number);
    for (const auto& [direction, frequency] :
         {std::pair{"RX", channel.RxFrequency}, std::pair{"TX", channel.TxFrequency}}) {
      if (!data::FrequencyOutOfBand(frequency, data.Band)) continue;
      if (outside++ == 0) {
        first = "channel " + std::to_string(number) + ": " + direction + " " +
                data::FormatFrequency(frequency) + " MHz";
      }
    }
  }
  if (outside == 0) return true;
  const std::int16_t other = data.Model == data::P3 ? data::P1P2 : data::P3;
  const std::string more =
      outside > 1 ? " (and " + std::to_string(outside - 1) + " more)" : std::string();
  PrintFailure(err, subject,
               first + more + " is outside the " + data::BandWords(data.Band) + " band " +
                   data::LimitsOfBand(data.Band).RangeText + " as model " +
                   data::ModelWords(data.Model) + "; is the radio a " + data::ModelWords(other) +
                   "? (--model " + (other == data::P3 ? "P3" : "P1P2") + ")");
  return false;
}

int RunImageCommand(const std::string& file, std::ostream& out, std::ostream& err) {
  data::ProgrammingData data;
  transfer::RadioImage image{};
  if (!LoadProgrammingData(file, std::nullopt, data, image, err)) return 1;
  out << transfer::FormatImageText(image);
  return StandardOutputWritten(out, err) ? 0 : 1;
}

int RunDecodeCommand(const std::string& file, std::int16_t model, std::istream& in,
                     std::ostream& out, std::ostream& err) {
  const std::optional<std::string> text = ReadTextForBatch(file, in, err);
  if (!text) return 1;

  const Result<transfer::RadioImage> image = transfer::ParseImageText(*text);
  if (!image) {
    err << "rk570: " << data::EscapeControls(InputName(file)) << ": " << image.error().Reason
        << "\n";
    return 1;
  }
  const data::ProgrammingData decoded = DataOfImage(*image, model);
  out << files::DataFileText(decoded);
  if (!StandardOutputWritten(out, err)) return 1;
  return DecodedDataInBand(decoded, InputName(file), err) ? 0 : 1;
}

}  // namespace rk570::batch
