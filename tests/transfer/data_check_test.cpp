/*
 * Tests the reference frequency search without a screen, from whole searches down to a single
 * frequency against a single candidate. The expected values rest on 32 positions: channel n
 * receives at position 2n-1 and transmits at 2n, and empty ones count as fitting. A candidate is
 * accepted at 32 fits; otherwise the first misfit of the best candidate names the faulty channel.
 * Result 0 is a reference found, 1 no channel programmed, 2 no common reference.
 */
#include "transfer/data_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "data/programming_data.h"

namespace rk570::transfer {
namespace {

using data::ProgrammingData;

// Frequencies in MHz; the tables write 0.0 for an empty side.
struct Channel {
  int number;
  double rx;
  double tx;
};

// Channels not listed keep their defaults, which the expected counts rely on as fitting.
ProgrammingData WithChannels(const std::vector<Channel>& channels) {
  ProgrammingData data;
  for (const Channel& c : channels) {
    data.Channel(c.number).RxFrequency = c.rx;
    data.Channel(c.number).TxFrequency = c.tx;
  }
  return data;
}

// In the tie row, 12.5 misses only 450.005 at position 3 and 5 misses only 450.0125 at position 1,
// so both count 31. The earlier candidate, 12.5, is kept, and position 3 gives channel 2; keeping
// 5 would give channel 1.
TEST(ReferenceSearch, Examples) {
  const struct {
    const char* what;
    std::vector<Channel> channels;
    std::int16_t result;
    double reference;
    std::int16_t faultChannel;
  } cases[] = {
      {"450.0 both ways", {{1, 450.0, 450.0}}, 0, 50.0, 0},
      {"450.025", {{1, 450.025, 450.025}}, 0, 25.0, 0},
      {"450.0125", {{1, 450.0125, 450.0125}}, 0, 12.5, 0},
      {"450.01 rx, 450.0 tx", {{1, 450.01, 450.0}}, 0, 10.0, 0},
      {"450.005", {{1, 450.005, 450.005}}, 0, 5.0, 0},
      {"12.5 and 5 tie at 31", {{1, 450.0125, 0.0}, {2, 450.005, 0.0}}, 2, 0.0, 2},
      {"transmit misfit points at its channel", {{1, 450.0, 450.00625}}, 2, 0.0, 1},
      {"50.0 MHz is programmed but not tested", {{1, 50.0, 0.0}}, 0, 50.0, 0},
      {"empty receive hides any transmit", {{1, 0.0, 450.00625}, {2, 450.0, 0.0}}, 0, 50.0, 0},
      {"no channel programmed", {{1, 0.0, 450.0}}, 1, 0.0, 1},
      {"nothing at all", {}, 1, 0.0, 1},
      {"misfit in a later channel", {{1, 450.0, 450.0}, {9, 450.0, 450.00625}}, 2, 0.0, 9},
      {"VHF 5 kHz", {{3, 145.005, 145.6}}, 0, 5.0, 0},
      {"band edges", {{1, 402.0, 512.0}, {2, 138.0, 175.0}}, 0, 50.0, 0},
      {"raster of 6.25 fits no candidate", {{4, 450.00625, 0.0}}, 2, 0.0, 4},
      {"a file's infinity fits nothing",
       {{2, std::numeric_limits<double>::infinity(), 0.0}},
       2,
       0.0,
       2},
      {"a file's NaN counts as empty",
       {{1, std::numeric_limits<double>::quiet_NaN(), 0.0}, {2, 450.0, 0.0}},
       0,
       50.0,
       0},
  };
  for (const auto& c : cases) {
    const ReferenceSearch search = SearchReferenceFrequency(WithChannels(c.channels));
    EXPECT_EQ(search.result, c.result) << c.what;
    // Exact comparison of doubles works here because 50, 25, 12.5, 10, 5 and 0 are all exact in
    // binary.
    EXPECT_EQ(search.referenceFrequency, c.reference) << c.what;
    EXPECT_EQ(search.faultChannel, c.faultChannel) << c.what;
  }
}

// The candidate number k counts from 1: 50, 25, 12.5, 10, 5 kHz. A first misfit of 0 goes with a
// full count of 32.
TEST(ReferenceSearch, CandidateCountsAndMisfits) {
  const struct {
    const char* what;
    std::vector<Channel> channels;
    int k;
    std::int16_t count;
    std::int16_t firstMisfit;
  } cases[] = {
      {"450.025 against 50", {{1, 450.025, 450.025}}, 1, 30, 1},
      {"450.025 against 25", {{1, 450.025, 450.025}}, 2, 32, 0},
      {"450.0125 against 12.5", {{1, 450.0125, 0.0}, {2, 450.005, 0.0}}, 3, 31, 3},
      {"450.005 against 5", {{1, 450.0125, 0.0}, {2, 450.005, 0.0}}, 5, 31, 1},
      {"both fail 10", {{1, 450.0125, 0.0}, {2, 450.005, 0.0}}, 4, 30, 1},
      {"transmit position is even", {{1, 450.0, 450.00625}}, 1, 31, 2},
      {"channel 16 transmit", {{16, 450.0, 450.001}}, 5, 31, 32},
  };
  for (const auto& c : cases) {
    const CandidateTest test = TestReferenceCandidate(WithChannels(c.channels), c.k);
    EXPECT_EQ(test.fitCount, c.count) << c.what;
    EXPECT_EQ(test.firstMisfit, c.firstMisfit) << c.what;
  }
}

TEST(ReferenceSearch, FitHasNoTolerance) {
  // 450012.5 kHz is 36001 whole steps of 12.5, but 90002.5 steps of 5.
  EXPECT_TRUE(FrequencyFitsCandidate(450.0125, 12.5));
  for (double c : {50.0, 25.0, 10.0, 5.0}) EXPECT_FALSE(FrequencyFitsCandidate(450.0125, c)) << c;
  // Off by a ten-thousandth of a hertz, and already a misfit.
  EXPECT_FALSE(FrequencyFitsCandidate(450.0125000001, 12.5));
  EXPECT_FALSE(FrequencyFitsCandidate(1e300, 5.0));
  EXPECT_FALSE(FrequencyFitsCandidate(-std::numeric_limits<double>::infinity(), 5.0));
}

// Every four-decimal frequency of either band on a candidate's raster fits it.
TEST(ReferenceSearch, EveryRasterFrequencyFitsItsCandidate) {
  for (double candidate : ReferenceCandidates) {
    for (const auto& [low, high] : {std::pair{402000, 512000}, std::pair{138000, 175000}}) {
      // Whole for each candidate, 12.5 giving 125. Both bands start on a multiple of 50, 25, 12.5,
      // 10 and 5 kHz, so stepping from the low edge stays on the raster, and counting in integers
      // gathers no rounding error.
      const int step = static_cast<int>(candidate * 10);  // in 0.1 kHz
      int misfits = 0;
      for (int tenths = low * 10; tenths <= high * 10; tenths += step) {
        // The value a typed four-decimal text parses to.
        const double f = tenths / 10000.0;
        // Counted rather than checked one by one, so a failure gives one message per candidate and
        // band, not thousands.
        if (!FrequencyFitsCandidate(f, candidate)) ++misfits;
      }
      EXPECT_EQ(misfits, 0) << candidate << " from " << low;
    }
  }
}

TEST(ReferenceSearch, BestCandidatePrefersHigherCountThenEarlier) {
  // 450.01 fails 50, 25, 12.5 and 5 fits; 450.0125 only fits 12.5. With two
  // 450.01 channels and one 450.0125: 10 and 5 count 31, 12.5 counts 30.
  const ProgrammingData data =
      WithChannels({{1, 450.0125, 0.0}, {2, 450.01, 0.0}, {3, 450.01, 0.0}});
  EXPECT_EQ(TestReferenceCandidate(data, 3).fitCount, 30);
  EXPECT_EQ(TestReferenceCandidate(data, 4).fitCount, 31);
  EXPECT_EQ(TestReferenceCandidate(data, 5).fitCount, 31);
  const ReferenceSearch search = SearchReferenceFrequency(data);
  EXPECT_EQ(search.result, 2);
  // Choosing 12.5 would have pointed at position 3, channel 2, so the answer 1 shows that a higher
  // count beats an earlier place.
  EXPECT_EQ(search.faultChannel, 1);  // candidate 10's first misfit, position 1
}

}  // namespace
}  // namespace rk570::transfer
