// libFuzzer target: the image text reader and the image decoder.
#include <cstdio>
#include <cstdlib>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string problem = rk570::fuzz::FuzzImageDecoder(bytes, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "image decoder: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
