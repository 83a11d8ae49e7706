// The channel CSV reader's committed fuzz corpus, replayed through the fuzz
// target's body: refusals name a line, what imports exports and imports again.
#include "fuzz_entries.h"
#include "support/corpus_replay.h"

namespace rk570::files {
namespace {

TEST(FuzzCorpus, ChannelCsv) { rk570::testing::ReplayCorpus("channel_csv", fuzz::FuzzChannelCsv); }

}  // namespace
}  // namespace rk570::files
