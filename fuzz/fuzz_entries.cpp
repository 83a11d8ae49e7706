/*
 * Runs arbitrary bytes through the data file reader, the image text reader and decoder, and the
 * channel CSV reader, and checks what must hold whatever the input. A refusal by a reader is a
 * valid outcome; accepted input goes on to be saved or exported and read back. Each check stops at
 * the first broken rule and returns its text, so later rules may lean on earlier ones. Nothing is
 * kept between calls.
 */
#include "fuzz_entries.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "files/channel_csv.h"
#include "files/data_file_format.h"
#include "transfer/image_text.h"
#include "transfer/radio_image.h"

namespace rk570::fuzz {

namespace {

// A view with an explicit length, not a copy: zero bytes inside the input count as text, and
// `bytes` must outlive the view.
std::string_view AsText(const std::uint8_t* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

// Band 7 and current channel 9 are marks set before decoding. The channel must come back as 1,
// while the band may keep its 7 or become one of the two real bands.
std::string CheckDecoded(const transfer::RadioImage& image, std::int16_t model) {
  data::ProgrammingData data;
  data.Model = model;
  data.Band = 7;
  std::int16_t current = 9;
  transfer::DecodeRadioImage(image, data, current);
  if (current != 1) return "current channel not reset";
  if (data.Band != 7 && data.Band != data::Uhf && data.Band != data::Vhf) return "band";
  // Written as a negated range so that NaN, for which both comparisons are false, is reported too.
  if (!(data.Common.TimeOutTime >= 0.0 && data.Common.TimeOutTime <= 127.5)) return "time-out";
  for (const auto& e : data.Channels) {
    for (double f : {e.RxFrequency, e.TxFrequency}) {
      if (!std::isfinite(f) || f < 0.0) return "frequency";
    }
    for (std::int16_t kind : {e.RxToneKind, e.TxToneKind}) {
      if (kind < data::NoTone || kind > data::DcsNonInvert) return "tone kind";
    }
    if (e.HighPower != 0 && e.HighPower != 1) return "power";
  }
  // What was decoded builds and saves again.
  for (double reference : {50.0, 5.0}) (void)transfer::BuildRadioImage(data, reference);
  data::ProgrammingData reloaded;
  // Only loading is asked for here; the reloaded values are not compared with `data`.
  if (files::ReadDataFileText(files::DataFileText(data), reloaded) !=
      files::DataFileReadResult::Loaded) {
    return "decoded data does not load after saving";
  }
  return "";
}

}  // namespace

std::string FuzzDataFileReader(const std::uint8_t* bytes, std::size_t size) {
  data::ProgrammingData data;
  // As the first part of a longer file: loads only with every item ended,
  // and then the same as the whole text.
  data::ProgrammingData firstPart;
  const bool firstPartLoads =
      files::ReadDataFileText(AsText(bytes, size), firstPart, files::TextExtent::FirstPart) ==
      files::DataFileReadResult::Loaded;
  if (files::ReadDataFileText(AsText(bytes, size), data) != files::DataFileReadResult::Loaded) {
    // The reverse is allowed: a text may load whole and yet be refused as a first part, when its
    // last item is not ended.
    return firstPartLoads ? "a first part loads that as a whole file does not" : "";
  }
  if (firstPartLoads && !(firstPart == data)) return "a first part loads other data";
  const std::string saved = files::DataFileText(data);
  data::ProgrammingData again;
  if (files::ReadDataFileText(saved, again) != files::DataFileReadResult::Loaded) {
    return "a saved file is refused";
  }
  // Compared with the first saved text, not with the input, which may spell the same data
  // differently.
  if (files::DataFileText(again) != saved) return "saving again gives another text";
  (void)transfer::BuildRadioImage(data, 12.5);
  return "";
}

std::string FuzzImageDecoder(const std::uint8_t* bytes, std::size_t size) {
  const Result<transfer::RadioImage> parsed = transfer::ParseImageText(AsText(bytes, size));
  transfer::RadioImage image = parsed.value_or(transfer::RadioImage{});
  if (parsed) {
    const Result<transfer::RadioImage> back =
        transfer::ParseImageText(transfer::FormatImageText(image));
    if (!back || *back != image) return "image text does not read back";
  } else if (parsed.error().Reason.rfind("line ", 0) != 0) {
    // rfind with position 0 matches only at the start, so this is a "begins with" test.
    return "message does not name the line";
  }
  // Long input replaces the parsed image with its raw bytes; shorter input decodes the parsed
  // image, or the default one after a refusal.
  if (size >= image.size()) {
    for (std::size_t k = 0; k < image.size(); ++k) image[k] = bytes[k];
  }
  for (std::int16_t model : {data::P1P2, data::P3}) {
    const std::string problem = CheckDecoded(image, model);
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string FuzzChannelCsv(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text = AsText(bytes, size);
  // One more than the line breaks: "a\nb" gives 2, and so does "a\n", so a refusal may name the
  // empty end line. Empty text gives 1.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const std::optional<std::int16_t> band :
       {std::optional<std::int16_t>(), std::optional<std::int16_t>(data::Vhf)}) {
    const files::ChannelCsvSettings settings{data::P3, band, 1.5};
    const files::ChannelCsvImport read = files::ReadChannelCsv(text, settings);
    if (!read.Data) {
      if (read.Refusals.empty()) return "refused without a reason";
      for (const files::CsvRefusal& refusal : read.Refusals) {
        if (refusal.Line < 1 || refusal.Line > lines) return "a refusal names no line of the text";
      }
      // Ends the check for this band setting only; the other is still tried.
      continue;
    }
    if (!read.Refusals.empty()) return "imported with refusals";
    files::ChannelSteps steps{};
    steps.fill(12.5);
    const files::ChannelCsvExport csv = files::ChannelCsvText(*read.Data, steps);
    if (!csv.Refusals.empty()) return "imported data does not export: " + csv.Refusals.front();
    // Reads back under the band the first import settled on, not the loop's `band`, which may be
    // empty.
    const files::ChannelCsvImport again =
        files::ReadChannelCsv(csv.Text, {data::P3, read.Data->Band, 1.5});
    if (!again.Data) return "an export does not import: " + again.Refusals.front().Reason;
    if (files::DataFileText(*again.Data) != files::DataFileText(*read.Data)) {
      return "export and import give another data file";
    }
  }
  return "";
}

}  // namespace rk570::fuzz
