// The image decoder's committed fuzz corpus, replayed through the fuzz
// target's body: image texts and raw images decoded for both models.
#include "fuzz_entries.h"
#include "support/corpus_replay.h"

namespace rk570::transfer {
namespace {

TEST(FuzzCorpus, ImageDecoder) {
  rk570::testing::ReplayCorpus("image_decoder", fuzz::FuzzImageDecoder);
}

}  // namespace
}  // namespace rk570::transfer
