// libFuzzer target: text from outside shown escaped.
#include <cstdio>
#include <cstdlib>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string problem = rk570::fuzz::FuzzEscapeControls(bytes, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "escape controls: %s\n", problem.c_str());
    // libFuzzer takes the abort as a finding and keeps the input; a plain return would count as a
    // pass.
    std::abort();
  }
  return 0;
}
