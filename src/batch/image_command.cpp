#include "batch/image_command.h"

#include <istream>
#include <optional>
#include <string>

#include "batch/batch_input.h"
#include "batch/model_option.h"
#include "data/escape_controls.h"
#include "data/program_state.h"
#include "files/data_file_format.h"
#include "transfer/data_check.h"
#include "transfer/image_text.h"
#include "transfer/radio_image.h"

namespace rk570::batch {

int RunImageCommand(const std::string& file, std::ostream& out, std::ostream& err) {
  data::ProgrammingData data;
  if (!ReadDataFileForBatch(file, data, err)) return 1;
  const transfer::ReferenceSearch search = transfer::SearchReferenceFrequency(data);
  if (search.result != transfer::CheckPassed) {
    err << "rk570: " << data::EscapeControls(file) << ": " << transfer::CheckFailureLine(search)
        << "\n";
    return 1;
  }
  out << transfer::FormatImageText(transfer::BuildRadioImage(data, search.referenceFrequency));
  return out ? 0 : 1;
}

int RunDecodeCommand(const std::string& file, const std::string& model, std::istream& in,
                     std::ostream& out, std::ostream& err) {
  const std::optional<std::int16_t> modelValue = ModelOption(model);
  if (!modelValue) {
    err << "rk570: decode: --model must be P1P2 or P3, not \"" << data::EscapeControls(model)
        << "\"\n";
    return 2;
  }

  const std::optional<std::string> text = ReadTextForBatch(file, in, err);
  if (!text) return 1;

  transfer::RadioImage image{};
  std::string error;
  if (!transfer::ParseImageText(*text, image, error)) {
    err << "rk570: " << data::EscapeControls(InputName(file)) << ": " << error << "\n";
    return 1;
  }
  data::ProgramState state;
  data::ResetProgrammingData(state);
  state.Data.Model = *modelValue;
  transfer::DecodeRadioImage(image, state.Data, state.CurrentChannel);
  out << files::DataFileText(state.Data);
  return out ? 0 : 1;
}

}  // namespace rk570::batch
