/*
 * Checks the text form of programming data: a signature line, then one number per line, written by
 * DataFileText and DataFileLines and taken back by ReadDataFileText. One builder stays close to
 * the defaults, for comparing exact text; the other gives distinct values, so that a mix-up of
 * fields shows. The tests go from the exact output, through saving and loading again, to text that
 * is cut short, oddly separated or wrong. A refused text must leave the caller's data exactly as
 * it was.
 */
#include "files/data_file_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/programming_data.h"

namespace rk570::files {
namespace {

using data::ProgrammingData;

// Fields not set here keep their defaults, and the exact text expected below depends on them:
// model 1, band 1, transmit tone kind 1. ValuesAreStoredAsTheyAre also finds the lines it edits by
// the values 2.5 and 5.
ProgrammingData ExampleData() {
  ProgrammingData data;
  data.Common.TimeOutTime = 2.5;
  data.Channel(1).RxFrequency = 450.0125;
  data.Channel(1).TxFrequency = 455.5;
  data.Channel(1).RxToneIndex = 5;
  data.Channel(1).RxToneKind = data::Ctcss;
  return data;
}

// Every field different, so that a value read into the wrong field shows.
ProgrammingData DistinctData() {
  ProgrammingData data;
  data.Model = 2;
  data.Band = 2;
  data.Common.TimeOutTime = 8.5;
  for (int c = 1; c <= data::ChannelCount; ++c) {
    data::ChannelEntry& e = data.Channel(c);
    e.RxFrequency = 140.0 + c;
    e.TxFrequency = 150.0 + c + 0.0125;
    e.RxToneIndex = static_cast<std::int16_t>(c);
    e.TxToneIndex = static_cast<std::int16_t>(20 + c);
    // Kinds run from 1 to 4, with the transmit kind one step ahead: channel 1 gets 2 and 3,
    // channel 3 gets 4 and 1. The two differ in every channel, so swapping them on reading would
    // show.
    e.RxToneKind = static_cast<std::int16_t>(1 + c % 4);
    e.TxToneKind = static_cast<std::int16_t>(1 + (c + 1) % 4);
    e.HighPower = static_cast<std::int16_t>(c % 2);
  }
  return data;
}

TEST(DataFileFormat, ExampleByteForByte) {
  std::string expected =
      "RK570\r\n 1 \r\n 1 \r\n 2.5 \r\n"
      " 450.0125 \r\n 455.5 \r\n 5 \r\n 0 \r\n 2 \r\n 1 \r\n 0 \r\n";
  // A cleared channel is not all zeros: its two tone kinds, the fifth and sixth items, are 1.
  for (int c = 2; c <= 16; ++c) expected += " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n";
  EXPECT_EQ(DataFileText(ExampleData()), expected);
  const std::vector<std::string> lines = DataFileLines(ExampleData());
  // 4 lines for signature, model, band and time, plus 16 channels of 7 lines each: 4 + 112 = 116.
  ASSERT_EQ(lines.size(), 116u);
  EXPECT_EQ(lines.front(), "RK570");
  EXPECT_EQ(lines.back(), " 0 ");
}

// A number that is not negative has a blank where the minus sign would stand, and every number
// ends with a blank. There is no zero before a leading decimal point, and large values take an
// exponent. Channel 1 starts at lines[4], after the signature, model, band and time.
TEST(DataFileFormat, NumberLines) {
  ProgrammingData data;
  data.Common.TimeOutTime = 0.5;
  data.Channel(1).RxFrequency = 450.00625;
  data.Channel(1).RxToneIndex = -3;
  data.Channel(1).TxFrequency = 1.5e20;
  const std::vector<std::string> lines = DataFileLines(data);
  EXPECT_EQ(lines[3], " .5 ");
  EXPECT_EQ(lines[4], " 450.00625 ");
  EXPECT_EQ(lines[5], " 1.5E+20 ");
  EXPECT_EQ(lines[6], "-3 ");
  ProgrammingData back;
  ASSERT_EQ(ReadDataFileText(DataFileText(data), back), DataFileReadResult::Loaded);
  EXPECT_EQ(back, data);
}

TEST(DataFileFormat, SaveThenLoadGivesEveryFieldBack) {
  std::mt19937 random(4);
  auto anyInt = [&] {
    // The remainder becomes a signed int before the subtraction, so 0 gives -32768 and 65535 gives
    // 32767: the whole 16-bit range, well beyond what the fields normally hold.
    return static_cast<std::int16_t>(static_cast<int>(random() % 65536) - 32768);
  };
  for (int round = 0; round < 200; ++round) {
    ProgrammingData data;
    data.Model = anyInt();
    data.Band = anyInt();
    data.Common.TimeOutTime = static_cast<int>(random() % 18) * 0.5;
    for (auto& e : data.Channels) {
      // At most 15 significant digits: whole kHz plus a 0.1 Hz fraction.
      e.RxFrequency = static_cast<double>(random() % 600000000) / 1e6;
      // Every fifth round uses negative frequencies, so the minus sign makes the round trip too.
      // The other rounds give 0 to 511.9999 in steps of 0.0001.
      e.TxFrequency =
          round % 5 == 0 ? -e.RxFrequency : static_cast<double>(random() % 5120000) / 1e4;
      e.RxToneIndex = anyInt();
      e.TxToneIndex = anyInt();
      e.RxToneKind = anyInt();
      e.TxToneKind = anyInt();
      e.HighPower = anyInt();
    }
    ProgrammingData back;
    ASSERT_EQ(ReadDataFileText(DataFileText(data), back), DataFileReadResult::Loaded);
    ASSERT_EQ(back, data) << DataFileText(data);
  }
}

// Values at the ends of the double range, from a file or from the radio: the
// file saved loads back, and saving that again gives the same file.
TEST(DataFileFormat, ExtremeValuesSaveToAFileThatLoadsBackTheSame) {
  // Rounding to 15 digits matters at the top of the range: the largest double would become
  // 1.79769313486232E+308, which no longer fits a double, while 1.7976931348623149e308 goes down
  // to 1.79769313486231E+308 and does fit. The last two values are denormals.
  const double values[] = {std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           1.7976931348623149e308,
                           std::numeric_limits<double>::min(),
                           -std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           1e-320};
  for (const double value : values) {
    ProgrammingData data;
    data.Channel(3).RxFrequency = value;
    data.Common.TimeOutTime = value;
    const std::string saved = DataFileText(data);
    ProgrammingData back;
    ASSERT_EQ(ReadDataFileText(saved, back), DataFileReadResult::Loaded) << value;
    // The texts are compared, not the data, because the saved digits may stand for a slightly
    // different double. What must hold is that a second save changes nothing more.
    EXPECT_EQ(DataFileText(back), saved) << value;
  }
}

// The first part of a file longer than the program reads: only a whole set
// of items, the last one ended, is taken; a part that ends inside or before
// the items is refused rather than loaded in part.
TEST(DataFileFormat, TheFirstPartOfALongFileLoadsOnlyWithEveryItem) {
  ProgrammingData data;
  data.Channel(1).RxFrequency = 450.0125;
  data.Channel(16).HighPower = 1;
  const std::string whole = DataFileText(data);
  // Channel 16's HighPower is the last item and is 1, so the last " 1 " in the text is that item.
  // Cutting at lastItem + 2 keeps the digit but drops the blank and line end after it; a 1 that is
  // not ended could be the start of a longer number.
  const std::size_t lastItem = whole.rfind(" 1 ");
  const struct {
    const char* what;
    std::string text;
    DataFileReadResult result;
  } cases[] = {
      {"every item, then padding", whole + std::string(5000, ' '), DataFileReadResult::Loaded},
      {"every item, the last line end", whole, DataFileReadResult::Loaded},
      {"ends right after the last item", whole.substr(0, lastItem + 2),
       DataFileReadResult::NotDataFile},
      {"ends inside a number", whole.substr(0, whole.find("450.01") + 6),
       DataFileReadResult::NotDataFile},
      {"ends before the channels", whole.substr(0, whole.find("450.01")),
       DataFileReadResult::NotDataFile},
  };
  for (const auto& c : cases) {
    ProgrammingData loaded;
    // With FirstPart the reader knows the text may go on beyond what it was given. The same kind
    // of cut in a text passed without it loads, as CutShortAfterLine40 shows.
    EXPECT_EQ(ReadDataFileText(c.text, loaded, TextExtent::FirstPart), c.result) << c.what;
    if (c.result == DataFileReadResult::Loaded) {
      EXPECT_EQ(loaded, data) << c.what;
    }
  }
}

TEST(DataFileFormat, CutShortAfterLine40) {
  const std::vector<std::string> lines = DataFileLines(DistinctData());
  // The last line may come with or without its line end; in a text that is known to be complete,
  // both load the same.
  for (const char* lastLineEnd : {"\r\n", ""}) {
    std::string text;
    for (int n = 0; n < 40; ++n)
      text += lines[static_cast<std::size_t>(n)] + (n < 39 ? "\r\n" : lastLineEnd);
    // The target starts out full, so channels past the cut have old values that must be cleared.
    // Model is set to 1 because the file holds 2, which shows that it was really read.
    ProgrammingData data = DistinctData();  // what was loaded before
    data.Model = 1;
    ASSERT_EQ(ReadDataFileText(text, data), DataFileReadResult::Loaded);

    ProgrammingData expected;
    const ProgrammingData full = DistinctData();
    expected.Model = full.Model;
    expected.Band = full.Band;
    expected.Common = full.Common;
    // The 40 lines are 4 for signature, model, band and time, 35 for channels 1 to 5, and one
    // more: channel 6's receive frequency. Everything after that has the values of a fresh
    // ProgrammingData.
    for (int c = 1; c <= 5; ++c) expected.Channel(c) = full.Channel(c);
    expected.Channel(6).RxFrequency = full.Channel(6).RxFrequency;
    EXPECT_EQ(data, expected);
  }
}

// Missing items are treated in two ways: model, band and time keep what was loaded before, while
// the channels are cleared.
TEST(DataFileFormat, OnlyTheSignatureKeepsModelBandAndTime) {
  ProgrammingData data = DistinctData();
  ASSERT_EQ(ReadDataFileText("RK570\r\n", data), DataFileReadResult::Loaded);
  ProgrammingData expected = DistinctData();
  expected.Channels = {};
  EXPECT_EQ(data, expected);
}

TEST(DataFileFormat, ItemSeparators) {
  ProgrammingData data;
  // A run of separators counts as one, so ",  ", the empty line and " , " make no empty items. The
  // items are 2, 2, .5, 450.0125, 455.5, 5, 0 and 2, which end at channel 1's receive tone kind.
  const std::string text = "RK570,2 2,  .5\n\n 450.0125,455.5\r 5 , 0 2\t";
  // A tab is part of an item, so this one is refused ...
  EXPECT_EQ(ReadDataFileText(text, data), DataFileReadResult::NotDataFile);
  // ... and without it the items split at blanks, commas and either line end.
  ASSERT_EQ(ReadDataFileText(text.substr(0, text.size() - 1), data), DataFileReadResult::Loaded);
  EXPECT_EQ(data.Model, 2);
  EXPECT_EQ(data.Band, 2);
  EXPECT_EQ(data.Common.TimeOutTime, 0.5);
  EXPECT_EQ(data.Channel(1).RxFrequency, 450.0125);
  EXPECT_EQ(data.Channel(1).TxFrequency, 455.5);
  EXPECT_EQ(data.Channel(1).RxToneIndex, 5);
  EXPECT_EQ(data.Channel(1).TxToneIndex, 0);
  EXPECT_EQ(data.Channel(1).RxToneKind, 2);
  EXPECT_EQ(data.Channel(1).TxToneKind, data::NoTone);  // past the end: cleared value
}

TEST(DataFileFormat, ValuesAreStoredAsTheyAre) {
  std::string text = DataFileText(ExampleData());
  // The search text includes the time that follows, because the model line is also " 1 " and comes
  // first.
  text.replace(text.find(" 1 \r\n 2.5"), 3, " 7 ");  // band 7
  text.replace(text.find(" 5 \r\n"), 3, " 200 ");    // tone index 200
  ProgrammingData data;
  ASSERT_EQ(ReadDataFileText(text, data), DataFileReadResult::Loaded);
  EXPECT_EQ(data.Band, 7);
  EXPECT_EQ(data.Channel(1).RxToneIndex, 200);
  // Each spelling takes the place of the time, a floating-point field. Only acceptance is checked,
  // not the value read.
  for (const char* item : {"1E2", "-32768", "32767", "+5", "5.", "-.25", "1.0", "0e0"}) {
    std::string t = "RK570\r\n 1 \r\n 1 \r\n" + std::string(item) + "\r\n";
    EXPECT_EQ(ReadDataFileText(t, data), DataFileReadResult::Loaded) << item;
  }
}

TEST(DataFileFormat, RefusedFilesChangeNothing) {
  const std::string good = DataFileText(ExampleData());
  auto withItem = [&](int line, const std::string& item) {
    std::string text;
    const std::vector<std::string> lines = DataFileLines(ExampleData());
    for (int n = 0; n < 116; ++n)
      text += (n == line - 1 ? item : lines[static_cast<std::size_t>(n)]) + "\r\n";
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"small letters", "rk570" + good.substr(5)},
      {"other text", "HELLO\r\n 1 \r\n"},
      {"signature with more", "RK570 X" + good.substr(5)},
      {"blanks inside the signature", "RK 570" + good.substr(5)},
      {"leading letters", "XRK570" + good.substr(5)},
      {"empty file", ""},
      {"only line ends", "\r\n\r\n"},
      {"not a number", withItem(7, " five ")},
      {"hex", withItem(5, " 0x1C2 ")},
      {"infinity", withItem(5, " inf ")},
      {"INF as written for infinity", withItem(5, " INF ")},
      {"not a number value", withItem(6, " NAN ")},
      {"beyond a double", withItem(5, " 1E400 ")},
      {"too large for 16 bits", withItem(2, " 32768 ")},
      {"too small for 16 bits", withItem(116, "-32769 ")},
      {"a fraction in a 16-bit field", withItem(9, " 1.5 ")},
      {"huge 16-bit field", withItem(3, " 1E300 ")},
      {"two signs", withItem(5, " --4 ")},
      {"two points", withItem(5, " 4.5.0 ")},
      {"a bare exponent", withItem(5, " 1E ")},
      {"a bare point", withItem(5, " . ")},
      {"a lone sign", withItem(5, " - ")},
  };
  for (const auto& c : cases) {
    ProgrammingData data = DistinctData();
    EXPECT_EQ(ReadDataFileText(c.text, data), DataFileReadResult::NotDataFile) << c.what;
    EXPECT_EQ(data, DistinctData()) << c.what;
  }
  // Blanks after the signature are not part of it.
  ProgrammingData data;
  EXPECT_EQ(ReadDataFileText("RK570   " + good.substr(5), data), DataFileReadResult::Loaded);
  EXPECT_EQ(data, ExampleData());
}

}  // namespace
}  // namespace rk570::files
