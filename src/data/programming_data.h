#pragma once
// The one set of programming data that the tool edits, stores, prints and
// transfers, and the operations on it that every command shares.

#include <array>
#include <cstdint>
#include <string>

namespace rk570::data {

enum ToneKind : std::int16_t { NoTone = 1, Ctcss = 2, DcsInvert = 3, DcsNonInvert = 4 };
enum FrequencyBand : std::int16_t { Uhf = 1, Vhf = 2 };
enum ModelVariant : std::int16_t { P1P2 = 1, P3 = 2 };

constexpr std::int16_t ChannelCount = 16;
constexpr double EmptyFrequencyLimit = 100.0;  // MHz; at or below: no frequency

struct ChannelEntry {
  double RxFrequency = 0.0;  // MHz; 0.0 = empty channel
  double TxFrequency = 0.0;  // MHz; 0.0 = no transmit frequency
  std::int16_t RxToneIndex = 0;
  std::int16_t TxToneIndex = 0;
  std::int16_t RxToneKind = NoTone;
  std::int16_t TxToneKind = NoTone;
  std::int16_t HighPower = 0;

  friend bool operator==(const ChannelEntry&, const ChannelEntry&) = default;
};

struct CommonData {
  double TimeOutTime = 0.0;  // minutes; 0.0 = off

  friend bool operator==(const CommonData&, const CommonData&) = default;
};

struct ProgrammingData {
  std::int16_t Model = P1P2;
  std::int16_t Band = Uhf;
  CommonData Common;
  std::array<ChannelEntry, ChannelCount> Channels{};

  // Channels are numbered 1 to 16 everywhere in the program.
  ChannelEntry& Channel(int number) { return Channels.at(static_cast<std::size_t>(number - 1)); }
  const ChannelEntry& Channel(int number) const {
    return Channels.at(static_cast<std::size_t>(number - 1));
  }

  friend bool operator==(const ProgrammingData&, const ProgrammingData&) = default;
};

// The band limits in MHz (both inclusive). Any band value other than 2 counts
// as UHF here only when it is 1: a file may hold another value, and that is
// treated as VHF everywhere, as the menu marks do.
struct BandLimits {
  double Lowest;
  double Highest;
  const char* RangeText;  // "[402-512]"
  const char* Name;       // "UHF"
};
BandLimits LimitsOfBand(std::int16_t band);
// The band's name and range, "UHF band [402-512]".
std::string BandAndRangeText(std::int16_t band);

void ClearChannel(ProgrammingData& data, int number);
// Clears channels 1 to 16 and sets the current channel to 1.
void ClearAllChannels(ProgrammingData& data, std::int16_t& currentChannel);
bool IsChannelProgrammed(const ProgrammingData& data, int number);
// False for exactly 0.0 (an empty field); else true outside the band's limits.
bool FrequencyOutOfBand(double frequency, std::int16_t band);
std::int16_t ToneKindForIndex(std::int16_t index);

}  // namespace rk570::data
