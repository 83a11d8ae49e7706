#include "batch/image_command.h"

#include <istream>
#include <optional>
#include <string>

#include "batch/batch_input.h"
#include "batch/failure_message.h"
#include "data/escape_controls.h"
#include "data/program_state.h"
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
    PrintFailure(err, file, transfer::CheckFailureLine(search));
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

int RunImageCommand(const std::string& file, std::ostream& out, std::ostream& err) {
  data::ProgrammingData data;
  transfer::RadioImage image{};
  if (!LoadProgrammingData(file, std::nullopt, data, image, err)) return 1;
  out << transfer::FormatImageText(image);
  return out ? 0 : 1;
}

int RunDecodeCommand(const std::string& file, std::int16_t model, std::istream& in,
                     std::ostream& out, std::ostream& err) {
  const std::optional<std::string> text = ReadTextForBatch(file, in, err);
  if (!text) return 1;

  transfer::RadioImage image{};
  std::string error;
  if (!transfer::ParseImageText(*text, image, error)) {
    err << "rk570: " << data::EscapeControls(InputName(file)) << ": " << error << "\n";
    return 1;
  }
  out << files::DataFileText(DataOfImage(image, model));
  return out ? 0 : 1;
}

}  // namespace rk570::batch
