/*
 * Checks the basic rules for the channel data: what a reset and a clear leave behind, when a
 * channel counts as programmed, which frequencies lie in a band, and which tone kind an index
 * implies. The reset and clear tests first store values other than the defaults, so a function
 * that did nothing would fail.
 */
#include "data/programming_data.h"

#include <gtest/gtest.h>

#include "data/program_state.h"

namespace rk570::data {
namespace {

TEST(ProgrammingData, ResetGivesStartUpDefaults) {
  ProgramState state;
  state.Data.Band = Vhf;
  state.Data.Model = P3;
  state.CurrentChannel = 9;
  state.DisplayMode = Colour;
  state.Data.Common.TimeOutTime = 2.5;
  state.Data.Channel(4) = {450.0, 455.0, 3, 4, Ctcss, Ctcss, 1};
  ResetProgrammingData(state);
  EXPECT_EQ(state.Data.Band, Uhf);
  EXPECT_EQ(state.Data.Model, P1P2);
  EXPECT_EQ(state.CurrentChannel, 1);
  EXPECT_EQ(state.DisplayMode, Monochrome);
  EXPECT_EQ(state.Data.Common.TimeOutTime, 0.0);
  for (int c = 1; c <= ChannelCount; ++c) {
    EXPECT_EQ(state.Data.Channel(c), ChannelEntry{}) << c;
    EXPECT_FALSE(IsChannelProgrammed(state.Data, c));
  }
}

// Channel 4 is the neighbour that must survive the first clear. Clearing all channels also sets
// the caller's current channel back to 1.
TEST(ProgrammingData, ClearChannelTouchesOnlyThatChannel) {
  ProgrammingData data;
  data.Channel(3) = {450.0, 455.0, 3, 4, Ctcss, DcsInvert, 1};
  data.Channel(4) = {460.0, 0.0, 0, 0, NoTone, NoTone, 1};
  ClearChannel(data, 3);
  EXPECT_EQ(data.Channel(3), (ChannelEntry{0.0, 0.0, 0, 0, NoTone, NoTone, 0}));
  EXPECT_EQ(data.Channel(4).RxFrequency, 460.0);
  std::int16_t current = 7;
  ClearAllChannels(data, current);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(data.Channel(4), ChannelEntry{});
}

// Only the receive frequency decides, and its band does not matter: 50.0 lies outside both bands
// and still makes the channel programmed.
TEST(ProgrammingData, ChannelWithOnlyTransmitFrequencyIsNotProgrammed) {
  ProgrammingData data;
  data.Channel(2).TxFrequency = 450.0;
  EXPECT_FALSE(IsChannelProgrammed(data, 2));
  data.Channel(2).RxFrequency = 50.0;
  EXPECT_TRUE(IsChannelProgrammed(data, 2));
}

// The limits belong to the band, and 0 is accepted in either one because it marks an empty
// frequency. Negative values are out.
TEST(ProgrammingData, FrequencyOutOfBand) {
  const struct {
    double frequency;
    std::int16_t band;
    bool out;
  } cases[] = {
      {402.0, Uhf, false},
      {512.0, Uhf, false},
      {401.9999, Uhf, true},
      {512.0001, Uhf, true},
      {138.0, Vhf, false},
      {175.0, Vhf, false},
      {137.9999, Vhf, true},
      {175.0001, Vhf, true},
      {0.0, Uhf, false},
      {0.0, Vhf, false},
      {-1.0, Uhf, true},
      {-450.0, Uhf, true},
      {450.0, Vhf, true},
      {150.0, Uhf, true},
      // A band value from a file other than 1 or 2 counts as VHF.
      {150.0, 7, false},
      {450.0, 7, true},
  };
  // The stream prints six digits, so 401.9999 appears as 402 in a failure message.
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyOutOfBand(c.frequency, c.band), c.out) << c.frequency << " band " << c.band;
  }
}

// The index is not held against the length of the table: 50 is past the last CTCSS tone and still
// gives Ctcss.
TEST(ProgrammingData, ToneKindForIndex) {
  EXPECT_EQ(ToneKindForIndex(0), NoTone);
  EXPECT_EQ(ToneKindForIndex(1), Ctcss);
  EXPECT_EQ(ToneKindForIndex(50), Ctcss);
  EXPECT_EQ(ToneKindForIndex(-2), NoTone);
}

}  // namespace
}  // namespace rk570::data
