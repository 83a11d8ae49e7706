/*
 * Checks the conversion between programming data and the radio's byte image, first each direction
 * by itself and then both together. A channel takes 12 bytes, six for receive and six for
 * transmit: a 24-bit count with the low byte first, a step code, a tone byte and a flag byte. The
 * count is the frequency divided by 5 or 6.25 kHz. Many expected bytes are written out by hand,
 * because an error made alike in BuildRadioImage and DecodeRadioImage would cancel out in the
 * round trip.
 */
#include "transfer/radio_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "data/programming_data.h"

namespace rk570::transfer {
namespace {

using data::ProgrammingData;

std::vector<int> Bytes(const RadioImage& image, int offset, int count) {
  return {image.begin() + offset, image.begin() + offset + count};
}

ProgrammingData OneChannel(double rx, double tx) {
  ProgrammingData data;
  data.Channel(1).RxFrequency = rx;
  data.Channel(1).TxFrequency = tx;
  return data;
}

TEST(RadioImage, SlotOfTheExampleChannel) {
  ProgrammingData data = OneChannel(450.0125, 450.0125);
  data.Channel(1).RxToneKind = data.Channel(1).TxToneKind = data::Ctcss;
  data.Channel(1).RxToneIndex = data.Channel(1).TxToneIndex = 5;
  const RadioImage image = BuildRadioImage(data, 12.5);
  // 450012.5 kHz / 6.25 kHz is 72002 = 0x011942, stored as 42 19 01. Byte 3 is step code 6 plus
  // 0x40, the simplex flag for equal receive and transmit frequencies; byte 9 in the transmit half
  // carries the code alone.
  EXPECT_EQ(Bytes(image, 0, 12), (std::vector<int>{0x42, 0x19, 0x01, 0x46, 0x05, 0x00, 0x42, 0x19,
                                                   0x01, 0x06, 0x05, 0x00}));
  EXPECT_EQ(image[0x173], 1);
  // Model P3: the receive count is that of 426.8625 MHz; transmit unchanged.
  data.Model = data::P3;
  const RadioImage p3 = BuildRadioImage(data, 12.5);
  EXPECT_EQ(Bytes(p3, 0, 3), (std::vector<int>{0xCA, 0x0A, 0x01}));
  EXPECT_EQ(Bytes(p3, 6, 3), (std::vector<int>{0x42, 0x19, 0x01}));
}

TEST(RadioImage, FixedBytesAndEverythingElseZero) {
  const RadioImage image = BuildRadioImage(ProgrammingData{}, 50.0);
  for (int k = 0; k < RadioImageSize; ++k) {
    int expected = 0;
    if (k == 0x173) expected = 1;  // no programmed channel
    if (k == 0x176) expected = 0x44;
    if (k == 0x177) expected = 0x01;
    if (k == 0x178) expected = 0x23;
    EXPECT_EQ(image[static_cast<std::size_t>(k)], expected) << std::hex << k;
  }
}

// A reference of 5.0 gives step code 5 and a 5 kHz step: 150005 / 5 is 30001 = 0x007531, and
// 512000 / 5 is 102400 = 0x019000, which needs the third byte.
TEST(RadioImage, CountsAtFiveKilohertz) {
  const struct {
    double rx;
    std::vector<int> bytes;
  } cases[] = {{150.005, {0x31, 0x75, 0x00, 0x05}}, {512.0, {0x00, 0x90, 0x01, 0x05}}};
  for (const auto& c : cases) {
    const RadioImage image = BuildRadioImage(OneChannel(c.rx, 0.0), 5.0);
    EXPECT_EQ(Bytes(image, 0, 4), c.bytes) << c.rx;
    EXPECT_EQ(SynthesizerCount(c.rx, 5.0), c.rx == 150.005 ? 30001u : 102400u);
  }
}

TEST(RadioImage, StepCodeFromReference) {
  const struct {
    double reference;
    std::uint8_t code;
  } cases[] = {{50.0, 6},   {25.0, 6}, {12.5, 6}, {12.0, 6},
               {11.999, 5}, {10.0, 5}, {5.0, 5},  {0.0, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(BuildRadioImage(OneChannel(450.0, 0.0), c.reference)[3], c.code) << c.reference;
  }
}

TEST(RadioImage, EmptyAndHalfEmptySlots) {
  // Receive set, transmit 0.0: no simplex flag, transmit bytes zero.
  RadioImage image = BuildRadioImage(OneChannel(450.0, 0.0), 50.0);
  EXPECT_NE(Bytes(image, 0, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(image[3], 0x06);
  EXPECT_EQ(Bytes(image, 6, 6), std::vector<int>(6, 0));
  // Receive 0.0 with a transmit frequency, or receive at 100.0 MHz: empty slot.
  for (double rx : {0.0, 100.0, 55.0}) {
    // Receive must be strictly above 100.0 MHz for the slot to be filled, so 100.0 itself leaves
    // it empty and the 460.0 transmit frequency is dropped with it.
    image = BuildRadioImage(OneChannel(rx, 460.0), 50.0);
    EXPECT_EQ(Bytes(image, 0, 12), std::vector<int>(12, 0)) << rx;
  }
  // A transmit frequency at or below 100.0 MHz leaves the transmit half zero too.
  image = BuildRadioImage(OneChannel(450.0, 99.0), 50.0);
  EXPECT_EQ(Bytes(image, 6, 6), std::vector<int>(6, 0));
}

// A CTCSS index goes in as its low eight bits: 200 is 0xC8 and -1 is 0xFF. A DCS index is stored
// as index - 1 with the top bit set, so 104 gives 0x67 | 0x80 = 0xE7 and index 0 gives 0xFF. Only
// Invert tells the two DCS kinds apart. The unknown kind 7 counts as no tone.
TEST(RadioImage, ToneBytesAndFlags) {
  const struct {
    std::int16_t kind;
    std::int16_t index;
    std::uint8_t toneByte;
    bool invert;
  } cases[] = {
      {data::NoTone, 0, 0x00, false},
      {data::Ctcss, 1, 0x01, false},
      {data::Ctcss, 38, 0x26, false},
      {data::DcsInvert, 1, 0x80, true},
      {data::DcsNonInvert, 104, 0xE7, false},
      // Values no screen gives: only the low bits.
      {data::Ctcss, 200, 0xC8, false},
      {data::Ctcss, -1, 0xFF, false},
      {data::DcsNonInvert, 200, 0xC7, false},
      {data::DcsInvert, 0, 0xFF, true},
      {7, 5, 0x00, false},
      {data::NoTone, 5, 0x00, false},
  };
  for (const auto& c : cases) {
    const EncodedTone tone = EncodeTone(c.kind, c.index);
    EXPECT_EQ(tone.ToneByte, c.toneByte) << c.kind << "/" << c.index;
    EXPECT_EQ(tone.Invert, c.invert) << c.kind << "/" << c.index;
  }

  // In the slot: receive flag at byte 5, transmit flag and power at byte 11.
  ProgrammingData data = OneChannel(450.0, 455.0);
  data.Channel(1).RxToneKind = data::DcsInvert;
  data.Channel(1).RxToneIndex = 1;
  data.Channel(1).TxToneKind = data::DcsInvert;
  data.Channel(1).TxToneIndex = 104;
  data.Channel(1).HighPower = 1;
  RadioImage image = BuildRadioImage(data, 50.0);
  EXPECT_EQ(Bytes(image, 3, 3), (std::vector<int>{0x06, 0x80, 0x01}));
  // Byte 11 joins two flags: 0x01 for the inverted transmit DCS and 0x02 for high power.
  EXPECT_EQ(Bytes(image, 9, 3), (std::vector<int>{0x06, 0xE7, 0x03}));
  data.Channel(1).HighPower = 5;  // only 1 means high power
  EXPECT_EQ(BuildRadioImage(data, 50.0)[11], 0x01);
}

// DecodeTone sees the tone byte alone, so a DCS code comes back as DcsNonInvert; DecodeRadioImage
// makes it DcsInvert from the flag byte. 0x7F and 0xFF decode to no tone, although EncodeTone
// gives 0xFF for some indexes out of range.
TEST(RadioImage, DecodeTone) {
  const struct {
    std::uint8_t toneByte;
    std::int16_t kind;
    std::int16_t index;
  } cases[] = {{0x00, data::NoTone, 0},        {0x7F, data::NoTone, 0},
               {0xFF, data::NoTone, 0},        {0x01, data::Ctcss, 1},
               {0x26, data::Ctcss, 38},        {0x32, data::Ctcss, 50},
               {0x80, data::DcsNonInvert, 1},  {0xE7, data::DcsNonInvert, 104},
               {0xFE, data::DcsNonInvert, 127}};
  for (const auto& c : cases) {
    const DecodedTone tone = DecodeTone(c.toneByte);
    EXPECT_EQ(tone.Kind, c.kind) << int{c.toneByte};
    EXPECT_EQ(tone.Index, c.index) << int{c.toneByte};
  }
}

TEST(RadioImage, DecodeDcsFlags) {
  // Setting the bytes by hand reaches combinations that encoding does not give, such as step code
  // 0 in a filled slot and an invert bit beside a CTCSS tone.
  RadioImage image{};
  image[0] = 0x42, image[1] = 0x19, image[2] = 0x01, image[3] = 0x06;
  image[4] = 0x80, image[5] = 0x01;  // DCS 1 inverted
  image[6] = 0x42, image[7] = 0x19, image[8] = 0x01;
  image[10] = 0xE7, image[11] = 0x02;                    // DCS 104 non-inverted, high power
  image[12] = 0x42, image[13] = 0x19, image[14] = 0x01;  // channel 2, byte 3 zero
  image[12 + 4] = 0x05, image[12 + 5] = 0x01;            // CTCSS ignores the invert bit
  ProgrammingData data;
  std::int16_t current = 7;
  DecodeRadioImage(image, data, current);
  EXPECT_EQ(current, 1);
  const data::ChannelEntry& c1 = data.Channel(1);
  EXPECT_EQ(c1.RxFrequency, 450.0125);
  EXPECT_EQ(c1.TxFrequency, 450.0125);
  EXPECT_EQ(c1.RxToneKind, data::DcsInvert);
  EXPECT_EQ(c1.RxToneIndex, 1);
  EXPECT_EQ(c1.TxToneKind, data::DcsNonInvert);
  EXPECT_EQ(c1.TxToneIndex, 104);
  EXPECT_EQ(c1.HighPower, 1);
  EXPECT_EQ(data.Channel(2).RxFrequency, 450.0125);  // step code 0 decodes with 6.25
  EXPECT_EQ(data.Channel(2).RxToneKind, data::Ctcss);
  EXPECT_EQ(data.Channel(2).RxToneIndex, 5);
  EXPECT_EQ(data.Channel(2).HighPower, 0);
}

// The code counts half minutes: the time is doubled, 0.5 is added and the fraction is dropped
// towards zero. So 0.3 gives 1.1 and code 1, while -3.0 gives -5.5, then -5, whose low byte is
// 0xFB. 200.0 gives 400 = 0x190 and keeps only 0x90.
TEST(RadioImage, TimeOutCodes) {
  const struct {
    double minutes;
    std::uint8_t code;
  } cases[] = {{0.0, 0x00},
               {0.5, 0x01},
               {8.5, 0x11},
               {2.5, 0x05},
               {1.0, 0x02},
               {0.2, 0x00},
               {0.3, 0x01},
               {200.0, 0x90},
               {-0.5, 0x00},
               {-3.0, 0xFB},
               {std::numeric_limits<double>::quiet_NaN(), 0x00},
               {std::numeric_limits<double>::infinity(), 0x00},
               {1e300, 0x00}};
  for (const auto& c : cases) EXPECT_EQ(TimeOutCode(c.minutes), c.code) << c.minutes;
  for (std::uint8_t code : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{0x11}}) {
    RadioImage image{};
    image[0x172] = code;
    ProgrammingData data;
    // The preset 3.0 matches none of the three codes, so it shows that decoding overwrites the
    // time even when the code is 0.
    data.Common.TimeOutTime = 3.0;
    std::int16_t current = 1;
    DecodeRadioImage(image, data, current);
    EXPECT_EQ(data.Common.TimeOutTime, code / 2.0);
  }
}

// Channel 1 is the answer both when it is the first programmed channel and when none is, so the
// number alone does not tell the two apart. Byte 0x173 has the same double meaning.
TEST(RadioImage, FirstProgrammedChannel) {
  ProgrammingData data;
  EXPECT_EQ(FirstProgrammedChannel(data), 1);
  data.Channel(2).RxFrequency = 50.0;   // programmed, but not above 100.0 MHz
  data.Channel(3).TxFrequency = 450.0;  // transmit only: empty
  EXPECT_EQ(FirstProgrammedChannel(data), 1);
  data.Channel(4).RxFrequency = 450.0;
  data.Channel(9).RxFrequency = 450.0;
  EXPECT_EQ(FirstProgrammedChannel(data), 4);
  EXPECT_EQ(BuildRadioImage(data, 50.0)[0x173], 4);
  data.Channel(16).RxFrequency = 150.0;
  data.Channel(4).RxFrequency = data.Channel(9).RxFrequency = 0.0;
  EXPECT_EQ(BuildRadioImage(data, 50.0)[0x173], 16);
}

// The lowest programmed channel, 3 here or else 5, sets the band: 300.0 MHz still gives VHF,
// 300.0125 gives UHF. With no programmed channel the old value stays, even 7, which is neither
// band.
TEST(RadioImage, BandFollowsFirstProgrammedChannel) {
  const struct {
    double first;
    double second;
    std::int16_t bandBefore;
    std::int16_t bandAfter;
  } cases[] = {{300.0, 450.0, data::Uhf, data::Vhf},
               {300.0125, 150.0, data::Vhf, data::Uhf},
               {150.0, 450.0, data::Uhf, data::Vhf},
               {0.0, 0.0, data::Vhf, data::Vhf},
               {0.0, 0.0, data::Uhf, data::Uhf},
               {0.0, 450.0, data::Vhf, data::Uhf},
               {0.0, 0.0, 7, 7}};
  for (const auto& c : cases) {
    ProgrammingData source;
    source.Channel(3).RxFrequency = c.first;
    source.Channel(5).RxFrequency = c.second;
    const RadioImage image = BuildRadioImage(source, 12.5);
    ProgrammingData data;
    data.Band = c.bandBefore;
    std::int16_t current = 1;
    DecodeRadioImage(image, data, current);
    EXPECT_EQ(data.Band, c.bandAfter) << c.first << " " << c.second;
  }
}

TEST(RadioImage, P3DecodeLimit) {
  // A count of 8.0 MHz is not above 10.0: the receive frequency stays 0.0.
  // 426.8625 MHz gives 450.0125 exactly; P1/P2 keeps the decoded value.
  const struct {
    // Counts are in 6.25 kHz steps. 1600 is exactly 10.0 MHz and still rejected for P3; 1601 is
    // 10.00625, and adding the P3 receive offset of 23.15 MHz gives 33.15625, which ends as
    // 33.1562.
    std::uint32_t count;
    std::int16_t model;
    double rx;
  } cases[] = {{1280, data::P3, 0.0},     {1600, data::P3, 0.0},
               {1601, data::P3, 33.1562}, {0x010ACA, data::P3, 450.0125},
               {1280, data::P1P2, 8.0},   {0x010ACA, data::P1P2, 426.8625}};
  for (const auto& c : cases) {
    RadioImage image{};
    image[0] = static_cast<std::uint8_t>(c.count & 0xFF);
    image[1] = static_cast<std::uint8_t>((c.count >> 8) & 0xFF);
    image[2] = static_cast<std::uint8_t>(c.count >> 16);
    image[3] = 0x06;
    ProgrammingData data;
    data.Model = c.model;
    std::int16_t current = 1;
    DecodeRadioImage(image, data, current);
    EXPECT_EQ(data.Channel(1).RxFrequency, c.rx) << c.count;
  }
}

// This is not plain rounding to four decimals: 450.0121 becomes 450.012 and 450.0124 becomes
// 450.0125, while 450.00625 keeps its final 2. 104857.59375, the largest 24-bit count at 6.25 kHz,
// is an exact tie in binary and goes down.
TEST(RadioImage, NormaliseFrequency) {
  const struct {
    double in;
    double out;
  } cases[] = {{450.0125, 450.0125},
               {450.00625, 450.0062},
               {450.0049999999, 450.005},
               {450.1299999999, 450.13},
               {450.9999999999, 451.0},
               {0.0, 0.0},
               {450.0124999, 450.0125},
               {450.0121, 450.012},
               {450.0124, 450.0125},
               {100.0, 100.0},
               {8.0, 8.0},
               {0.99999, 1.0},
               {104857.59375, 104857.5937}};
  for (const auto& c : cases) EXPECT_EQ(NormaliseFrequency(c.in), c.out) << c.in;
  EXPECT_EQ(NormaliseFrequency(1e300), 1e300);
}

TEST(RadioImage, OutOfRangeValuesGiveDefinedBytes) {
  // A count beyond 24 bits keeps its low 24 bits.
  EXPECT_EQ(SynthesizerCount(104857.6, 6.25), 0u);  // 2^24 exactly
  EXPECT_EQ(SynthesizerCount(104857.6 + 0.00625, 6.25), 1u);
  EXPECT_EQ(SynthesizerCount(1e300, 6.25), 0u);  // a multiple of 2^24
  EXPECT_EQ(SynthesizerCount(std::numeric_limits<double>::infinity(), 5.0), 0u);
  // 5e9 MHz in 5 kHz steps is 10^12, whose remainder modulo 2^24 is 10817536. Converting such a
  // double straight to a 32-bit integer would be undefined, so the reduction has to come first.
  EXPECT_EQ(SynthesizerCount(5e9, 5.0), static_cast<std::uint32_t>(1000000000000ull % 16777216));
  ProgrammingData data = OneChannel(std::numeric_limits<double>::infinity(), 1e20);
  data.Channel(2).RxFrequency = std::numeric_limits<double>::quiet_NaN();
  const RadioImage image = BuildRadioImage(data, 50.0);
  // Infinity is above 100.0, so the slot counts as filled and gets its step code although the
  // count is 0.
  EXPECT_EQ(Bytes(image, 0, 4), (std::vector<int>{0, 0, 0, 0x06}));
  EXPECT_EQ(Bytes(image, 12, 12), std::vector<int>(12, 0));  // NaN is not above 100.0
}

// Build then decode with the same model gives back what the image can hold.
TEST(RadioImage, RoundTripOnGeneratedData) {
  // The seed is fixed and mt19937 gives the same sequence with each standard library, so a failure
  // repeats. Plain % keeps that property, which the library's distributions do not promise.
  std::mt19937 random(570);
  const struct {
    double reference;
    // Each raster must be a whole multiple of the step its reference selects: 6.25 kHz for the
    // first three, 5 kHz for the last two. The P3 offset of 23150 kHz is a multiple of both (3704
    // and 4630 steps), so no count loses a fraction.
    double raster;  // kHz of the generated frequencies
  } rasters[] = {{50.0, 50.0}, {25.0, 25.0}, {12.5, 12.5}, {10.0, 10.0}, {5.0, 5.0}};
  for (std::int16_t model : {data::P1P2, data::P3}) {
    for (const auto& r : rasters) {
      for (int round = 0; round < 40; ++round) {
        ProgrammingData data;
        data.Model = model;
        data.Common.TimeOutTime = static_cast<int>(random() % 18) * 0.5;
        std::int16_t firstBand = 0;
        for (int c = 1; c <= data::ChannelCount; ++c) {
          if (random() % 4 == 0) continue;  // stays empty
          const bool uhf = random() % 2 == 0;
          const double low = uhf ? 402.0 : 138.0;
          const double high = uhf ? 512.0 : 175.0;
          // The + 1 in the modulus below lets the upper end be drawn too: 138.0 to 175.0 MHz at 50
          // kHz is 740 steps, so the draw runs from 0 to 740.
          const auto steps = static_cast<unsigned>((high - low) * 1000.0 / r.raster);
          auto frequency = [&] {
            const double khz =
                low * 1000.0 + static_cast<double>(random() % (steps + 1)) * r.raster;
            return NormaliseFrequency(khz / 1000.0);
          };
          data::ChannelEntry& e = data.Channel(c);
          e.RxFrequency = frequency();
          e.TxFrequency = random() % 3 == 0 ? 0.0 : random() % 3 == 0 ? e.RxFrequency : frequency();
          // Pointers let one loop fill both halves. NoTone gets index 0 because that is what
          // decoding returns; another index would be lost in the image.
          for (auto [kind, index] :
               {std::pair<std::int16_t*, std::int16_t*>{&e.RxToneKind, &e.RxToneIndex},
                {&e.TxToneKind, &e.TxToneIndex}}) {
            *kind = static_cast<std::int16_t>(1 + random() % 4);
            *index = *kind == data::NoTone  ? std::int16_t{0}
                     : *kind == data::Ctcss ? static_cast<std::int16_t>(1 + random() % 38)
                                            : static_cast<std::int16_t>(1 + random() % 104);
          }
          e.HighPower = static_cast<std::int16_t>(random() % 2);
          // The generated receive frequencies all lie above 100.0 MHz, so the first channel not
          // skipped is the one that sets the band in decoding.
          if (firstBand == 0) firstBand = uhf ? data::Uhf : data::Vhf;
        }
        const RadioImage image = BuildRadioImage(data, r.reference);
        ProgrammingData decoded;
        decoded.Model = model;
        decoded.Band = 7;
        std::int16_t current = 3;
        DecodeRadioImage(image, decoded, current);
        EXPECT_EQ(decoded.Common.TimeOutTime, data.Common.TimeOutTime);
        EXPECT_EQ(decoded.Band, firstBand == 0 ? 7 : firstBand);
        for (int c = 1; c <= data::ChannelCount; ++c) {
          const data::ChannelEntry& in = data.Channel(c);
          const data::ChannelEntry& out = decoded.Channel(c);
          SCOPED_TRACE(testing::Message() << "model " << model << " raster " << r.raster
                                          << " channel " << c << " rx " << in.RxFrequency);
          EXPECT_EQ(out.RxFrequency, in.RxFrequency);
          EXPECT_EQ(out.RxToneKind, in.RxToneKind);
          EXPECT_EQ(out.RxToneIndex, in.RxToneIndex);
          if (in.RxFrequency == 0.0) {
            EXPECT_EQ(out.TxFrequency, 0.0);
            continue;
          }
          EXPECT_EQ(out.TxFrequency, in.TxFrequency);
          // Without a transmit frequency the image holds nothing of the transmit tone or power, so
          // the generated values cannot come back.
          if (in.TxFrequency > 0.0) {
            EXPECT_EQ(out.TxToneKind, in.TxToneKind);
            EXPECT_EQ(out.TxToneIndex, in.TxToneIndex);
            EXPECT_EQ(out.HighPower, in.HighPower);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace rk570::transfer
