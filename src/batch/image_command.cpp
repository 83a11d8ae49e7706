#include "batch/image_command.h"

#include <cstdio>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
  const std::optional<transfer::RadioImage> built =
      ImageToProgram(data, model, InputName(file), err);
  if (!built) return false;
  image = *built;
  return true;
}

std::optional<transfer::RadioImage> ImageToProgram(data::ProgrammingData& data,
                                                   std::optional<std::int16_t> model,
                                                   std::string_view subject, std::ostream& err) {
  // As the model box does: any answer but P3 is P1/P2.
  data.Model = model.value_or(data.Model == data::P3 ? data::P3 : data::P1P2);
  const transfer::ReferenceSearch search = transfer::SearchReferenceFrequency(data);
  if (search.result != transfer::CheckPassed) {
    PrintFailure(err, subject, transfer::CheckFailureLine(search));
    return std::nullopt;
  }
  return transfer::BuildRadioImage(data, search.referenceFrequency);
}

data::ProgrammingData DataOfImage(const transfer::RadioImage& image, std::int16_t model) {
  data::ProgramState state;
  data::ResetProgrammingData(state);
  // Set after the reset, which could otherwise overwrite it, and before the decode, which gets the
  // data with its model in place.
  state.Data.Model = model;
  transfer::DecodeRadioImage(image, state.Data, state.CurrentChannel);
  return state.Data;
}

namespace {

std::int16_t OtherModel(std::int16_t model) { return model == data::P3 ? data::P1P2 : data::P3; }

// "; is the radio a P3? (--model P3)" for data decoded as a P1/P2.
std::string OtherModelHint(std::int16_t model) {
  const std::int16_t other = OtherModel(model);
  return std::string("; is the radio a ") + data::ModelWords(other) + "? (--model " +
         (other == data::P3 ? "P3" : "P1P2") + ")";
}

// " (and 2 more)" after the first of three.
std::string AndMore(std::size_t count) {
  return count > 1 ? " (and " + std::to_string(count - 1) + " more)" : std::string();
}

}  // namespace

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
  PrintFailure(err, subject,
               first + AndMore(static_cast<std::size_t>(outside)) + " is outside the " +
                   data::BandWords(data.Band) + " band " + data::LimitsOfBand(data.Band).RangeText +
                   " as model " + data::ModelWords(data.Model) + OtherModelHint(data.Model));
  return false;
}

namespace {

// The bits of an image that a data file holds: in each channel slot the
// counts, the step code and simplex flag, the tone bytes, the invert bits
// and the power bit; the time-out code and the first programmed channel.
// The rest (the spare bytes, unused bits) the file cannot carry, so a radio
// that has anything there still gives its data back whole.
std::uint8_t BitsTheFileHolds(std::size_t offset) {
  constexpr std::uint8_t slotBits[transfer::ChannelSlotSize] = {0xFF, 0xFF, 0xFF, 0x4F, 0xFF, 0x01,
                                                                0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0x03};
  if (offset < static_cast<std::size_t>(transfer::ChannelSlotSize * data::ChannelCount)) {
    return slotBits[offset % transfer::ChannelSlotSize];
  }
  if (offset == transfer::TimeOutCodeOffset || offset == transfer::FirstProgrammedChannelOffset) {
    return 0xFF;
  }
  return 0x00;
}

// The image `program` would make of the data file that a read writes of
// `image` for `model`, or nothing when that file would be refused (the
// refusal said on `err`).
std::optional<transfer::RadioImage> ImageOfTheFileRead(const transfer::RadioImage& image,
                                                       std::int16_t model, std::string_view subject,
                                                       std::ostream& err) {
  data::ProgrammingData file;
  if (files::ReadDataFileText(files::DataFileText(DataOfImage(image, model)), file) !=
      files::DataFileReadResult::Loaded) {
    // Not met with data inside the band; said all the same, so that a refusal
    // never goes without its reason.
    PrintFailure(err, subject,
                 "the data read as model " + data::ModelWords(model) +
                     " does not read back from its own data file");
    return std::nullopt;
  }
  return ImageToProgram(file, std::nullopt, subject, err);
}

// The offsets where a file's image and the radio's differ in what the file
// holds.
std::vector<std::size_t> DifferingOffsets(const transfer::RadioImage& file,
                                          const transfer::RadioImage& radio) {
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (((file[i] ^ radio[i]) & BitsTheFileHolds(i)) != 0) offsets.push_back(i);
  }
  return offsets;
}

}  // namespace

bool FileGivesTheImageBack(const transfer::RadioImage& image, std::int16_t model,
                           std::string_view subject, std::ostream& err) {
  const std::optional<transfer::RadioImage> again = ImageOfTheFileRead(image, model, subject, err);
  if (!again) return false;
  const std::vector<std::size_t> offsets = DifferingOffsets(*again, image);
  if (offsets.empty()) return true;
  char first[64];
  std::snprintf(first, sizeof first, "0x%03zX: %02X in the file, %02X in the radio",
                transfer::RadioImageBase + offsets[0], (*again)[offsets[0]], image[offsets[0]]);
  const std::int16_t other = OtherModel(model);
  std::ostringstream quiet;
  const std::optional<transfer::RadioImage> asOther =
      ImageOfTheFileRead(image, other, subject, quiet);
  const bool otherGivesItBack = asOther && DifferingOffsets(*asOther, image).empty();
  PrintFailure(err, subject,
               first + AndMore(offsets.size()) + ": the data read as model " +
                   data::ModelWords(model) + " would not program the radio's own image" +
                   (otherGivesItBack ? OtherModelHint(model) : std::string()));
  return false;
}

bool DecodedImageSound(const transfer::RadioImage& image, std::int16_t model,
                       std::string_view subject, std::ostream& err) {
  return DecodedDataInBand(DataOfImage(image, model), subject, err) &&
         FileGivesTheImageBack(image, model, subject, err);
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
  const Result<std::string> text = ReadTextForBatch(file, in);
  if (!text) {
    PrintFailure(err, text.error());
    return 1;
  }

  const Result<transfer::RadioImage> image = transfer::ParseImageText(*text);
  if (!image) {
    err << "rk570: " << data::EscapeControls(InputName(file)) << ": " << image.error().Reason
        << "\n";
    return 1;
  }
  const data::ProgrammingData decoded = DataOfImage(*image, model);
  out << files::DataFileText(decoded);
  if (!StandardOutputWritten(out, err)) return 1;
  return DecodedImageSound(*image, model, InputName(file), err) ? 0 : 1;
}

}  // namespace rk570::batch
