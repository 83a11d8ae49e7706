/*
 * Applies the shared channel and band rules to data that the caller owns. The band test and the
 * band text both take their figures from LimitsOfBand, so a changed limit reaches both.
 */
#include "data/programming_data.h"

namespace rk570::data {

BandLimits LimitsOfBand(std::int16_t band) {
  if (band == Uhf) return {402.0, 512.0, "[402-512]", "UHF"};
  return {138.0, 175.0, "[138-175]", "VHF"};
}

std::string BandAndRangeText(std::int16_t band) {
  const BandLimits limits = LimitsOfBand(band);
  return std::string(limits.Name) + " band " + limits.RangeText;
}

// Assigning a fresh entry also resets the tones to NoTone and the power to 0. A number outside 1
// to 16 makes Channel throw std::out_of_range.
void ClearChannel(ProgrammingData& data, int number) { data.Channel(number) = ChannelEntry{}; }

void ClearAllChannels(ProgrammingData& data, std::int16_t& currentChannel) {
  for (int c = 1; c <= ChannelCount; ++c) ClearChannel(data, c);
  currentChannel = 1;
}

bool IsChannelProgrammed(const ProgrammingData& data, int number) {
  return data.Channel(number).RxFrequency > 0.0;
}

bool FrequencyOutOfBand(double frequency, std::int16_t band) {
  if (frequency == 0.0) return false;
  const BandLimits limits = LimitsOfBand(band);
  // Written so that a NaN counts as out of band.
  return !(frequency >= limits.Lowest && frequency <= limits.Highest);
}

std::int16_t ToneKindForIndex(std::int16_t index) { return index > 0 ? Ctcss : NoTone; }

}  // namespace rk570::data
