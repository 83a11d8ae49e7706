// Replays the committed fuzz corpus through the fuzz targets' own bodies, so
// every input that once found a path keeps being checked by `make test`.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entries.h"

namespace rk570::fuzz {
namespace {

namespace fs = std::filesystem;

// Takes regular files directly inside the target's folder, in no fixed order. A missing folder
// makes directory_iterator throw, which fails the test.
std::vector<fs::path> CorpusFiles(const std::string& target) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(RK570_FUZZ_CORPUS_DIR) / target)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

template <typename Entry>
void Replay(const std::string& target, Entry entry) {
  const std::vector<fs::path> files = CorpusFiles(target);
  // Without a lower limit an empty folder would pass with nothing replayed. ASSERT ends Replay
  // here, while the EXPECT in the loop lets the remaining files run after a failure.
  ASSERT_GE(files.size(), 3u) << "no corpus for " << target << "";
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "") << file;
  }
}

TEST(FuzzCorpus, DataFileReader) { Replay("data_file_reader", FuzzDataFileReader); }
TEST(FuzzCorpus, ImageDecoder) { Replay("image_decoder", FuzzImageDecoder); }
TEST(FuzzCorpus, EscapeControls) { Replay("escape_controls", FuzzEscapeControls); }
TEST(FuzzCorpus, ChannelCsv) { Replay("channel_csv", FuzzChannelCsv); }

// Replay cannot produce this case: data() of an empty std::string is not null, so the null pointer
// with length 0 is passed by hand.
TEST(FuzzCorpus, EmptyInput) {
  EXPECT_EQ(FuzzDataFileReader(nullptr, 0), "");
  EXPECT_EQ(FuzzImageDecoder(nullptr, 0), "");
  EXPECT_EQ(FuzzEscapeControls(nullptr, 0), "");
  EXPECT_EQ(FuzzChannelCsv(nullptr, 0), "");
}

}  // namespace
}  // namespace rk570::fuzz
