// What reading a channel CSV costs in memory, against the size of the text.
// This test program counts every allocation through operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "files/channel_csv.h"

namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  const std::size_t now = liveBytes += malloc_usable_size(block);
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return block;
}
// Not inlined: seen through, the pairing of a new-expression with the free()
// inside would look like a mismatched release to the compiler.
[[gnu::noinline]] void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  liveBytes -= malloc_usable_size(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace rk570::files {
namespace {

// The most the reading holds at once beyond what was held before it.
std::size_t PeakOfReading(const std::string& text, ChannelCsvImport& read) {
  const std::size_t before = liveBytes.load();
  peakBytes = before;
  read = ReadChannelCsv(text, {});
  return peakBytes.load() - before;
}

TEST(ChannelCsvMemory, AFileOfFaultsCostsAFewTimesItsSize) {
  constexpr std::size_t MiB = 1 << 20;
  std::string rows = "Location,Frequency\n";
  while (rows.size() < MiB) rows += "x,y\n";
  std::string duplicates = "Location,Frequency";
  while (duplicates.size() < MiB) duplicates += ",location";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a header of commas", std::string(MiB, ',') + "\n"},
      {"a header of one column again and again", duplicates + "\n1,450.0\n"},
      {"rows that are all refused", rows},
      {"rows of commas", "Location,Frequency\n" + std::string(MiB, ',') + "\n"},
      {"one long number", "Location,Frequency\n1," + std::string(MiB, '4') + "\n"},
      {"one long quoted field",
       "Location,Frequency,Comment\n1,450.0,\"" + std::string(MiB, 'x') + "\"\n"},
      {"one long tone",
       "Location,Frequency,Tone,rToneFreq\n1,450.0,Tone,67." + std::string(MiB, '0') + "1\n"},
      {"one long offset",
       "Location,Frequency,Duplex,Offset\n1,450.0,+,0." + std::string(MiB, '0') + "1\n"},
  };
  for (const auto& c : cases) {
    ChannelCsvImport read;
    const std::size_t peak = PeakOfReading(c.text, read);
    EXPECT_LE(peak, 4 * c.text.size()) << c.what;
    EXPECT_LE(read.Refusals.size(), MostRefusalsTold) << c.what;
  }
}

}  // namespace
}  // namespace rk570::files
