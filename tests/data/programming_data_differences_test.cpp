/*
 * Checks that two sets of programming data are described by one line for each item that differs,
 * with both values in words and the name of the side each came from. The tests compare a common
 * base with a changed copy of it. They check the whole list of lines, so a surplus line fails as
 * much as a missing one.
 */
#include "data/programming_data_differences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rk570::data {
namespace {

using Lines = std::vector<std::string>;

// The expected lines below quote these values, so a change here changes them too. Model, band and
// the other channels keep their defaults, which read as P1/P2, UHF and empty.
ProgrammingData Base() {
  ProgrammingData data;
  data.Common.TimeOutTime = 2.5;
  // The order is receive and transmit frequency, receive and transmit tone index, receive and
  // transmit tone kind, then power.
  data.Channel(1) = {450.0, 455.0, 1, 0, Ctcss, NoTone, 1};
  // Index 5 is valid in both tone tables, as DCS 032 and as CTCSS 79.7, so one case can change the
  // kind alone.
  data.Channel(3) = {450.0125, 450.0125, 5, 5, DcsInvert, DcsInvert, 0};
  return data;
}

TEST(DescribeDifferences, EqualDataHasNoLines) {
  EXPECT_EQ(DescribeDifferences(Base(), Base(), "the file", "the radio"), Lines{});
}

// Frequencies get as many digits as it takes to tell them apart. Four decimals are used if those
// texts differ; 450.0125 and 450.0124 both format as 450.0125, so their plain number texts are
// shown; neighbouring doubles agree in fifteen digits and need seventeen. Values outside their
// range are shown as raw numbers.
TEST(DescribeDifferences, EachFieldInWords) {
  const struct {
    const char* what;
    std::function<void(ProgrammingData&)> change;
    Lines lines;
  } cases[] = {
      {"model", [](ProgrammingData& d) { d.Model = P3; },
       {"model P1/P2 in the file, P3 in the radio"}},
      {"model outside its values", [](ProgrammingData& d) { d.Model = 7; },
       {"model P1/P2 in the file, value 7 in the radio"}},
      {"band", [](ProgrammingData& d) { d.Band = Vhf; },
       {"band UHF in the file, VHF in the radio"}},
      {"time-out off", [](ProgrammingData& d) { d.Common.TimeOutTime = 0.0; },
       {"time-out 2.5 min in the file, OFF in the radio"}},
      {"time-out below one", [](ProgrammingData& d) { d.Common.TimeOutTime = 0.5; },
       {"time-out 2.5 min in the file, .5 min in the radio"}},
      {"receive frequency", [](ProgrammingData& d) { d.Channel(3).RxFrequency = 450.025; },
       {"channel 3: RX 450.0125 in the file, 450.0250 in the radio"}},
      {"transmit frequency cleared", [](ProgrammingData& d) { d.Channel(1).TxFrequency = 0.0; },
       {"channel 1: TX 455.0000 in the file, 000.0000 in the radio"}},
      {"same four decimals", [](ProgrammingData& d) { d.Channel(3).RxFrequency = 450.0124; },
       {"channel 3: RX 450.0125 in the file, 450.0124 in the radio"}},
      {"both shown as empty", [](ProgrammingData& d) { d.Channel(5).TxFrequency = 50.0; },
       {"channel 5: TX 0 in the file, 50 in the radio"}},
      {"same fifteen digits",
       [](ProgrammingData& d) { d.Channel(3).RxFrequency = std::nextafter(450.0125, 500.0); },
       {"channel 3: RX 450.0125 in the file, 450.01250000000005 in the radio"}},
      {"CTCSS to none",
       [](ProgrammingData& d) {
         // Kind and index change together and still give one line. With the index left at 1, the
         // tone would be described by its raw kind and index instead of "no tone".
         d.Channel(1).RxToneKind = NoTone;
         d.Channel(1).RxToneIndex = 0;
       },
       {"channel 1: RX tone CTCSS 67.0 in the file, no tone in the radio"}},
      {"none to CTCSS",
       [](ProgrammingData& d) {
         d.Channel(1).TxToneKind = Ctcss;
         // Position 38 is the last in the CTCSS table.
         d.Channel(1).TxToneIndex = 38;
       },
       {"channel 1: TX tone no tone in the file, CTCSS 250.3 in the radio"}},
      {"DCS polarity", [](ProgrammingData& d) { d.Channel(3).RxToneKind = DcsNonInvert; },
       {"channel 3: RX tone DCS 032 Inv. in the file, DCS 032 NonInv. in the radio"}},
      {"DCS code", [](ProgrammingData& d) { d.Channel(3).TxToneIndex = 104; },
       {"channel 3: TX tone DCS 032 Inv. in the file, DCS 754 Inv. in the radio"}},
      {"DCS code to CTCSS with the same index",
       [](ProgrammingData& d) { d.Channel(3).TxToneKind = Ctcss; },
       {"channel 3: TX tone DCS 032 Inv. in the file, CTCSS 79.7 in the radio"}},
      {"index outside its table", [](ProgrammingData& d) { d.Channel(1).RxToneIndex = 50; },
       {"channel 1: RX tone CTCSS 67.0 in the file, tone kind 2 index 50 in the radio"}},
      {"index without a kind", [](ProgrammingData& d) { d.Channel(1).TxToneIndex = 3; },
       {"channel 1: TX tone no tone in the file, tone kind 1 index 3 in the radio"}},
      {"power", [](ProgrammingData& d) { d.Channel(1).HighPower = 0; },
       {"channel 1: power High in the file, Low in the radio"}},
      {"power outside its values", [](ProgrammingData& d) { d.Channel(3).HighPower = 2; },
       {"channel 3: power Low in the file, value 2 in the radio"}},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one change from reaching the next.
    ProgrammingData other = Base();
    c.change(other);
    EXPECT_EQ(DescribeDifferences(Base(), other, "the file", "the radio"), c.lines) << c.what;
  }
}

// The changes are made in the reverse of the expected order, so the order of the lines has to come
// from the function: model, band and time-out, then channels by rising number.
TEST(DescribeDifferences, CommonDataFirstThenChannelsFieldByField) {
  ProgrammingData b = Base();
  // Only the receive frequency differs from an empty channel, so channel 16 adds a single line.
  b.Channel(16) = {145.5, 0.0, 0, 0, NoTone, NoTone, 0};
  // Every item of channel 3 changes, which gives five lines in the order RX, TX, RX tone, TX tone,
  // power.
  b.Channel(3) = {450.0, 455.0, 12, 0, Ctcss, NoTone, 1};
  b.Common.TimeOutTime = 8.5;
  b.Band = Vhf;
  b.Model = P3;
  EXPECT_EQ(DescribeDifferences(Base(), b, "A.DAT", "B.DAT"),
            (Lines{"model P1/P2 in A.DAT, P3 in B.DAT",
                   "band UHF in A.DAT, VHF in B.DAT",
                   "time-out 2.5 min in A.DAT, 8.5 min in B.DAT",
                   "channel 3: RX 450.0125 in A.DAT, 450.0000 in B.DAT",
                   "channel 3: TX 450.0125 in A.DAT, 455.0000 in B.DAT",
                   "channel 3: RX tone DCS 032 Inv. in A.DAT, CTCSS 100.0 in B.DAT",
                   "channel 3: TX tone DCS 032 Inv. in A.DAT, no tone in B.DAT",
                   "channel 3: power Low in A.DAT, High in B.DAT",
                   "channel 16: RX 000.0000 in A.DAT, 145.5000 in B.DAT"}));
  // The names follow the side each value came from.
  EXPECT_EQ(DescribeDifferences(b, Base(), "B.DAT", "A.DAT").front(),
            "model P3 in B.DAT, P1/P2 in A.DAT");
}

}  // namespace
}  // namespace rk570::data
