/*
 * Translates channels to and from fixed 12-byte slots. Bytes 0 to 5 of a slot are for receiving
 * and 6 to 11 for transmitting, each half holding a three-byte count, a step code, a tone byte and
 * flags. BuildRadioImage starts from zeros and fills only programmed channels, so a zero count
 * means an empty one. DecodeRadioImage multiplies the counts by the step and cleans the result to
 * four decimals. For model P3 the receive offset is taken off on the way in and put back on the
 * way out.
 */
#include "transfer/radio_image.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "data/frequency_text.h"

namespace rk570::transfer {

namespace {

using data::EmptyFrequencyLimit;

// The low `bits` bits (two's complement) of the integer part of a double, so
// that a value no screen accepts still gives defined bytes. Non-finite: 0.
std::uint32_t LowBitsOfIntegerPart(double value, int bits) {
  if (!std::isfinite(value)) return 0;
  const double modulus = std::ldexp(1.0, bits);
  // Converting a double outside the integer's range is undefined, so it is reduced first: with 8
  // bits, 258.7 gives 2 and -1.0 gives 255.
  double wrapped = std::fmod(std::trunc(value), modulus);  // exact
  if (wrapped < 0.0) wrapped += modulus;
  return static_cast<std::uint32_t>(wrapped);
}

// Low byte first: 450 MHz in 6.25 kHz steps is 72000, or 0x011940, stored as 40 19 01.
void PutCount(RadioImage& image, std::size_t offset, std::uint32_t count) {
  image[offset] = static_cast<std::uint8_t>(count & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
  image[offset + 2] = static_cast<std::uint8_t>((count >> 16) & 0xFF);
}

// The step is in kHz and the result in MHz: 72002 steps of 6.25 give 450.0125. A zero count gives
// exactly 0.0, which the callers treat as no frequency.
double FrequencyOfCount(const RadioImage& image, std::size_t offset, double step) {
  const std::uint32_t count = image[offset] + 256u * image[offset + 1] + 65536u * image[offset + 2];
  if (count == 0) return 0.0;
  return NormaliseFrequency(static_cast<double>(count) * step / 1000.0);
}

// A four-decimal value plus the receive offset, as the double nearest the
// exact decimal sum (426.8625 gives 450.0125, not 450.01250000000005).
double AddReceiveOffset(double frequency) {
  // Decoded frequencies stay below 2^24 x 6.25 kHz, so the count of 0.1 kHz
  // units is exact in a long long.
  const long long units = std::llround(frequency * 10000.0) + 231500;
  std::string text = std::to_string(units / 10000) + ".";
  // The fraction loses its leading zeros as a number: 4500125 leaves 125, which must be padded to
  // "0125" or the text would read 450.125.
  const std::string fraction = std::to_string(units % 10000);
  text += std::string(4 - fraction.size(), '0') + fraction;
  double sum = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), sum);
  return sum;
}

// The tone of one direction: a DCS code turns inverted when the direction's
// flag byte has bit 0 set.
void DecodeDirectionTone(std::uint8_t toneByte, std::uint8_t flags, std::int16_t& kind,
                         std::int16_t& index) {
  const DecodedTone tone = DecodeTone(toneByte);
  index = tone.Index;
  kind = tone.Kind == data::DcsNonInvert && (flags & 0x01) != 0
             ? static_cast<std::int16_t>(data::DcsInvert)
             : tone.Kind;
}

}  // namespace

// CTCSS indices are stored as they are. DCS indices count from 1 but are stored from 0 with the
// top bit set, so index 1 becomes 0x80 and index 13 becomes 0x8C. Inversion does not fit in the
// byte and is returned separately.
EncodedTone EncodeTone(std::int16_t kind, std::int16_t index) {
  switch (kind) {
    case data::Ctcss:
      return {static_cast<std::uint8_t>(index & 0xFF), false};
    case data::DcsInvert:
    case data::DcsNonInvert:
      return {static_cast<std::uint8_t>(((index - 1) | 0x80) & 0xFF), kind == data::DcsInvert};
    default:
      return {0x00, false};
  }
}

// Reverses EncodeTone: 0x0D is CTCSS 13 and 0x8C is DCS 13. 0x00, 0x7F and 0xFF all mean no tone
// and have to be caught before the top bit is tested.
DecodedTone DecodeTone(std::uint8_t toneByte) {
  if (toneByte == 0x00 || (toneByte & 0x7F) == 0x7F) return {data::NoTone, 0};
  if ((toneByte & 0x80) == 0) return {data::Ctcss, static_cast<std::int16_t>(toneByte & 0x7F)};
  return {data::DcsNonInvert, static_cast<std::int16_t>((toneByte & 0x7F) + 1)};
}

double NormaliseFrequency(double frequency) {
  const data::FourDecimalText form = data::SplitFourDecimals(frequency);
  if (!form.Fixed) return frequency;  // far beyond any count the image holds
  std::string text = form.IntegerPart;
  // from_chars does not skip spaces; with one in front it would fail and leave the value at 0.0.
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  text += "." + form.Fraction;
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::int16_t FirstProgrammedChannel(const data::ProgrammingData& data) {
  for (std::int16_t c = 1; c <= data::ChannelCount; ++c) {
    if (data.Channel(c).RxFrequency > EmptyFrequencyLimit) return c;
  }
  return 1;
}

// A time of 1.0 gives 2.5, cut to 2, and DecodeRadioImage halves that back to 1.0.
std::uint8_t TimeOutCode(double timeOutTime) {
  if (timeOutTime == 0.0) return 0;
  return static_cast<std::uint8_t>(LowBitsOfIntegerPart(timeOutTime * 2.0 + 0.5, 8));
}

SynthesizerStep StepForReference(double referenceFrequency) {
  if (referenceFrequency >= 12.0) return {6.25, 6};
  return {5.0, 5};
}

// The 0.5 rounds to the nearest step: a quotient that comes out as 72001.9999 must still give
// 72002.
std::uint32_t SynthesizerCount(double frequency, double step) {
  return LowBitsOfIntegerPart(frequency / step * 1000.0 + 0.5, 24);
}

std::int16_t BandOfFrequency(double frequency) { return frequency > 300.0 ? data::Uhf : data::Vhf; }

RadioImage BuildRadioImage(const data::ProgrammingData& data, double referenceFrequency) {
  RadioImage image{};
  image[FirstProgrammedChannelOffset] = static_cast<std::uint8_t>(FirstProgrammedChannel(data));
  const SynthesizerStep step = StepForReference(referenceFrequency);

  for (int c = 1; c <= data::ChannelCount; ++c) {
    const data::ChannelEntry& channel = data.Channel(c);
    const auto o = static_cast<std::size_t>(ChannelSlotSize * (c - 1));
    // Without a receive frequency the whole slot stays zero, even if a transmit frequency is set.
    // Written as a negated comparison, the test also skips a NaN.
    if (!(channel.RxFrequency > EmptyFrequencyLimit)) continue;

    // On a P3, 450.0125 is stored as 426.8625, a count of 68298 at 6.25 kHz.
    const double rx =
        data.Model == data::P3 ? channel.RxFrequency - ReceiveOffset : channel.RxFrequency;
    PutCount(image, o, SynthesizerCount(rx, step.Step));
    image[o + 3] = step.Code;
    // Compares the frequencies as entered, before the receive offset, so that simplex is also
    // found on a P3. The flag shares the byte with the step code: code 6 becomes 0x46.
    if (channel.TxFrequency == channel.RxFrequency) image[o + 3] |= SimplexFlag;
    const EncodedTone rxTone = EncodeTone(channel.RxToneKind, channel.RxToneIndex);
    image[o + 4] = rxTone.ToneByte;
    image[o + 5] = rxTone.Invert ? 0x01 : 0x00;

    // A channel that only receives keeps zeros in its transmit half, including the step code and
    // the power bit.
    if (!(channel.TxFrequency > EmptyFrequencyLimit)) continue;
    PutCount(image, o + 6, SynthesizerCount(channel.TxFrequency, step.Step));
    image[o + 9] = step.Code;
    const EncodedTone txTone = EncodeTone(channel.TxToneKind, channel.TxToneIndex);
    image[o + 10] = txTone.ToneByte;
    // Bit 0 is tone inversion and bit 1 high power, so an inverted tone at high power gives 0x03.
    image[o + 11] = static_cast<std::uint8_t>((txTone.Invert ? 0x01 : 0x00) |
                                              (channel.HighPower == 1 ? 0x02 : 0x00));
  }

  image[TimeOutCodeOffset] = TimeOutCode(data.Common.TimeOutTime);
  image[0x176] = 0x44;
  image[0x177] = 0x01;
  image[0x178] = 0x23;
  return image;
}

void DecodeRadioImage(const RadioImage& image, data::ProgrammingData& data,
                      std::int16_t& currentChannel) {
  data::ClearAllChannels(data, currentChannel);
  const std::uint8_t timeOut = image[TimeOutCodeOffset];
  data.Common.TimeOutTime = timeOut == 0 ? 0.0 : timeOut / 2.0;

  for (int c = 1; c <= data::ChannelCount; ++c) {
    data::ChannelEntry& channel = data.Channel(c);
    const auto o = static_cast<std::size_t>(ChannelSlotSize * (c - 1));
    // The mask removes the simplex flag, so 0x45 still reads as 5. This step serves both
    // directions, as BuildRadioImage writes the same code into both halves.
    const double step = (image[o + 3] & 0x0F) == 5 ? 5.0 : 6.25;

    const double rx = FrequencyOfCount(image, o, step);
    if (data.Model == data::P3) {
      // An empty slot decodes to 0.0, and adding the offset would turn it into a channel at 23.15
      // MHz. It is left as cleared instead.
      if (rx > 10.0) channel.RxFrequency = AddReceiveOffset(rx);
    } else {
      channel.RxFrequency = rx;
    }
    DecodeDirectionTone(image[o + 4], image[o + 5], channel.RxToneKind, channel.RxToneIndex);

    channel.TxFrequency = FrequencyOfCount(image, o + 6, step);
    DecodeDirectionTone(image[o + 10], image[o + 11], channel.TxToneKind, channel.TxToneIndex);
    channel.HighPower = (image[o + 11] & 0x02) != 0 ? 1 : 0;
  }

  // The first programmed channel decides the band. This runs after the loop above, on frequencies
  // that already have the P3 offset added back.
  for (int c = 1; c <= data::ChannelCount; ++c) {
    const double rx = data.Channel(c).RxFrequency;
    if (rx > EmptyFrequencyLimit) {
      data.Band = BandOfFrequency(rx);
      break;
    }
  }
}

}  // namespace rk570::transfer
