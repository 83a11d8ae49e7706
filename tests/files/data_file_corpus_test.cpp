// The data file reader's committed fuzz corpus, replayed through the fuzz
// target's body: what loads saves and loads again to the same text.
#include "fuzz_entries.h"
#include "support/corpus_replay.h"

namespace rk570::files {
namespace {

TEST(FuzzCorpus, DataFileReader) {
  rk570::testing::ReplayCorpus("data_file_reader", fuzz::FuzzDataFileReader);
}

}  // namespace
}  // namespace rk570::files
