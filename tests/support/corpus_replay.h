#pragma once
// Replaying a fuzz target's committed corpus through the target's own body,
// so that every input that once found a path keeps being checked by
// `make test`. The test's target names the corpus folder in
// RK570_FUZZ_CORPUS_DIR (rk570_corpus_replay in tests/support/CMakeLists.txt).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef RK570_FUZZ_CORPUS_DIR
#error "a corpus replay is built with rk570_corpus_replay, which names the corpus folder"
#endif

namespace rk570::testing {

// A fuzz target's body: "" when the input behaved, else what went wrong.
using FuzzBody = std::string (*)(const std::uint8_t* bytes, std::size_t size);

// The files of one target's corpus, in name order.
inline std::vector<std::filesystem::path> CorpusFiles(const std::string& target) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = std::filesystem::path(RK570_FUZZ_CORPUS_DIR) / target;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every input of the target's corpus, and the empty input, through its body.
// A corpus of fewer than three files is taken as lost.
inline void ReplayCorpus(const std::string& target, FuzzBody body) {
  EXPECT_EQ(body(nullptr, 0), "") << "the empty input";
  const std::vector<std::filesystem::path> files = CorpusFiles(target);
  ASSERT_GE(files.size(), 3u) << "no corpus for " << target;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "") << file;
  }
}

}  // namespace rk570::testing
