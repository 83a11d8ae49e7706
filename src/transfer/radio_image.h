#pragma once
// The radio's 384-byte memory image (radio addresses 0x100 to 0x27F) and its
// codec to and from the programming data.

#include <array>
#include <cstdint>

#include "data/programming_data.h"

namespace rk570::transfer {

constexpr int RadioImageSize = 384;
constexpr int RadioImageBase = 0x100;
using RadioImage = std::array<std::uint8_t, RadioImageSize>;

constexpr int ChannelSlotSize = 12;
constexpr int TimeOutCodeOffset = 0x172;
constexpr int FirstProgrammedChannelOffset = 0x173;
constexpr double ReceiveOffset = 23.15;  // MHz, taken off P3 receive frequencies
constexpr std::uint8_t SimplexFlag = 0x40;

RadioImage BuildRadioImage(const data::ProgrammingData& data, double referenceFrequency);
// Replaces channels, time-out time and (when a channel is programmed) band;
// clears all channels first, which sets currentChannel to 1.
void DecodeRadioImage(const RadioImage& image, data::ProgrammingData& data,
                      std::int16_t& currentChannel);

// The tone byte of a kind and index, and whether the direction's invert bit
// is set. Out-of-range indices keep only the bits the byte holds; a kind that
// is none of the four gives no tone.
struct EncodedTone {
  std::uint8_t ToneByte = 0;
  bool Invert = false;
};
EncodedTone EncodeTone(std::int16_t kind, std::int16_t index);

// NoTone, Ctcss or DcsNonInvert (the caller applies the invert bit).
struct DecodedTone {
  std::int16_t Kind = data::NoTone;
  std::int16_t Index = 0;
};
DecodedTone DecodeTone(std::uint8_t toneByte);

// A computed frequency cleaned up to the value its four-decimal text stands
// for (450.0124999 gives 450.0125, 450.00625 gives 450.0062).
double NormaliseFrequency(double frequency);

// The lowest channel whose receive frequency is above 100.0 MHz; 1 when none is.
std::int16_t FirstProgrammedChannel(const data::ProgrammingData& data);

// 0 for off, else the time in half minutes rounded; only the low 8 bits of an
// out-of-range value.
std::uint8_t TimeOutCode(double timeOutTime);

// 6.25 kHz (code 6) from a reference of 12.0 kHz up, else 5 kHz (code 5).
struct SynthesizerStep {
  double Step;  // kHz
  std::uint8_t Code;
};
SynthesizerStep StepForReference(double referenceFrequency);

// The synthesiser count of a frequency (MHz) in steps of `step` kHz: only the
// low 24 bits that the image holds (0 for a value with no defined count).
std::uint32_t SynthesizerCount(double frequency, double step);

// The band that a decoded receive frequency (above 100.0 MHz) stands for.
std::int16_t BandOfFrequency(double frequency);

}  // namespace rk570::transfer
