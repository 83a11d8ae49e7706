// libFuzzer target: the channel CSV reader and its round trip.
#include <cstdio>
#include <cstdlib>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string problem = rk570::fuzz::FuzzChannelCsv(bytes, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "channel CSV: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
