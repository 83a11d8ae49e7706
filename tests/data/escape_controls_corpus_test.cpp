// The escaping of outside text: its committed fuzz corpus, replayed through
// the fuzz target's body (no control left, valid UTF-8 out).
#include "fuzz_entries.h"
#include "support/corpus_replay.h"

namespace rk570::data {
namespace {

TEST(FuzzCorpus, EscapeControls) {
  rk570::testing::ReplayCorpus("escape_controls", fuzz::FuzzEscapeControls);
}

}  // namespace
}  // namespace rk570::data
