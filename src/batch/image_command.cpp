#include "batch/image_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "data/program_state.h"
#include "batch/batch_input.h"
#include "files/data_file_format.h"
#include "transfer/data_check.h"
#include "transfer/image_text.h"
#include "transfer/radio_image.h"

namespace rk570::batch {

namespace {

std::optional<std::string> ReadWhole(std::istream& in) {
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

std::optional<std::string> ReadFile(const std::string& path, std::ostream& err) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    err << "rk570: " << path << ": " << std::strerror(EISDIR) << "\n";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::optional<std::string> text;
  if (file) text = ReadWhole(file);
  if (!text) err << "rk570: " << path << ": " << std::strerror(errno) << "\n";
  return text;
}

// A box text with its lines ("|"-separated) joined by single blanks.
std::string OneLine(std::string_view boxText) {
  std::string line;
  std::size_t begin = 0;
  while (begin < boxText.size()) {
    std::size_t end = boxText.find('|', begin);
    if (end == std::string_view::npos) end = boxText.size();
    if (end > begin) {
      if (!line.empty()) line += " ";
      line += boxText.substr(begin, end - begin);
    }
    begin = end + 1;
  }
  return line;
}

}  // namespace

int RunImageCommand(const std::string& file, std::ostream& out, std::ostream& err) {
  data::ProgrammingData data;
  if (!ReadDataFileForBatch(file, data, err)) return 1;
  const transfer::ReferenceSearch search = transfer::SearchReferenceFrequency(data);
  if (search.result != transfer::CheckPassed) {
    const int channel = search.result == transfer::NoChannelProgrammed ? 1 : search.faultChannel;
    err << "rk570: " << file << ": " << OneLine(transfer::CheckMessage(search.result)) << " (channel "
        << channel << ")\n";
    return 1;
  }
  out << transfer::FormatImageText(transfer::BuildRadioImage(data, search.referenceFrequency));
  return out ? 0 : 1;
}

int RunDecodeCommand(const std::string& file, const std::string& model, std::istream& in,
                     std::ostream& out, std::ostream& err) {
  std::int16_t modelValue = 0;
  if (model == "P1P2") modelValue = data::P1P2;
  if (model == "P3") modelValue = data::P3;
  if (modelValue == 0) {
    err << "rk570: decode: --model must be P1P2 or P3, not \"" << model << "\"\n";
    return 2;
  }

  std::optional<std::string> text;
  if (file == "-") {
    text = ReadWhole(in);
    if (!text) err << "rk570: the standard input cannot be read\n";
  } else {
    text = ReadFile(file, err);
  }
  if (!text) return 1;

  transfer::RadioImage image{};
  std::string error;
  if (!transfer::ParseImageText(*text, image, error)) {
    err << "rk570: " << (file == "-" ? "standard input" : file) << ": " << error << "\n";
    return 1;
  }
  data::ProgramState state;
  data::ResetProgrammingData(state);
  state.Data.Model = modelValue;
  transfer::DecodeRadioImage(image, state.Data, state.CurrentChannel);
  out << files::DataFileText(state.Data);
  return out ? 0 : 1;
}

}  // namespace rk570::batch
