/*
 * Checks the two tone tables and the functions that look things up in them: texts for a position,
 * the class of a kind and index, and stepping through positions with wrap-around. Positions count
 * from 1, with 0 for no tone, while the arrays count from 0. Lookups outside a table give an empty
 * text or the class Unknown.
 */
#include "data/tone_tables.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "data/programming_data.h"

namespace rk570::data {
namespace {

TEST(ToneTables, KnownPositions) {
  EXPECT_EQ(CtcssToneTable[1 - 1], 67.0);
  EXPECT_EQ(CtcssToneTable[12 - 1], 100.0);
  EXPECT_EQ(CtcssToneTable[32 - 1], 203.5);
  EXPECT_EQ(CtcssToneTable[38 - 1], 250.3);
  EXPECT_EQ(DcsCodeTable[1 - 1], 23);
  EXPECT_EQ(DcsCodeTable[17 - 1], 114);
  EXPECT_EQ(DcsCodeTable[32 - 1], 172);
  EXPECT_EQ(DcsCodeTable[33 - 1], 174);
  EXPECT_EQ(DcsCodeTable[104 - 1], 754);
}

// Strictly ascending order also rules out duplicates.
TEST(ToneTables, AscendingAndCodesOctal) {
  for (std::size_t i = 1; i < CtcssToneTable.size(); ++i) {
    EXPECT_LT(CtcssToneTable[i - 1], CtcssToneTable[i]) << i;
  }
  for (std::size_t i = 0; i < DcsCodeTable.size(); ++i) {
    // The first code has no predecessor, but its digits still need the check below.
    if (i > 0) {
      EXPECT_LT(DcsCodeTable[i - 1], DcsCodeTable[i]) << i;
    }
    // Codes are octal digits held in a decimal number. Dividing by 10 takes them from the right:
    // 754 gives 4, 5 and 7, each below 8.
    for (int code = DcsCodeTable[i]; code > 0; code /= 10) EXPECT_LT(code % 10, 8) << i;
  }
}

TEST(ToneTables, CtcssToneText) {
  const struct {
    std::int16_t position;
    const char* text;
  } cases[] = {{0, " OFF "},    {1, " 67.0 "},   {5, " 79.7 "},   {11, " 97.4 "},
               {12, " 100.0 "}, {32, " 203.5 "}, {38, " 250.3 "}, {39, ""},
               {50, ""},        {-1, ""},        {32767, ""},     {-32768, ""}};
  for (const auto& c : cases) EXPECT_EQ(CtcssToneText(c.position), c.text) << c.position;
}

// These texts have no blanks around them, and position 0 is empty instead of OFF. Codes are padded
// to three digits, so 23 reads 023. Positions 39 to 104 exist only for DCS.
TEST(ToneTables, ToneAndCodeTexts) {
  const struct {
    std::int16_t position;
    const char* ctcss;
    const char* dcs;
  } cases[] = {{0, "", ""},          {1, "67.0", "023"},   {12, "100.0", "065"},
               {16, "114.8", "074"}, {17, "118.8", "114"}, {38, "250.3", "226"},
               {39, "", "243"},      {104, "", "754"},     {105, "", ""},
               {-1, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(CtcssFrequencyText(c.position), c.ctcss) << c.position;
    EXPECT_EQ(DcsCodeText(c.position), c.dcs) << c.position;
  }
}

// The kind decides which indexes are valid: 1 to 38 for CTCSS, 1 to 104 for both DCS kinds, and
// just 0 for no tone.
TEST(ToneTables, ClassOfEachKindAndIndex) {
  const struct {
    std::int16_t kind;
    std::int16_t index;
    ToneClass toneClass;
  } cases[] = {
      {NoTone, 0, ToneClass::None},         {NoTone, 1, ToneClass::Unknown},
      {Ctcss, 1, ToneClass::Ctcss},         {Ctcss, 38, ToneClass::Ctcss},
      {Ctcss, 0, ToneClass::Unknown},       {Ctcss, 39, ToneClass::Unknown},
      {DcsInvert, 1, ToneClass::Dcs},       {DcsNonInvert, 104, ToneClass::Dcs},
      {DcsInvert, 105, ToneClass::Unknown}, {DcsNonInvert, 0, ToneClass::Unknown},
      {0, 0, ToneClass::Unknown},           {5, 1, ToneClass::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassOfTone(c.kind, c.index), c.toneClass) << c.kind << " " << c.index;
  }
}

// The arguments after the value are the highest value, the lowest and the step. A step past one
// end lands on the other, and so does a value that starts outside: 50 plus 1 gives 0, and -5 minus
// 1 gives 38.
TEST(ToneTables, StepWithWrap) {
  const struct {
    StepKey key;
    std::int16_t value;
    std::int16_t expected;
  } cases[] = {{StepKey::Plus, 0, 1},    {StepKey::Plus, 37, 38}, {StepKey::Plus, 38, 0},
               {StepKey::Plus, 50, 0},   {StepKey::Minus, 0, 38}, {StepKey::Minus, 1, 0},
               {StepKey::Minus, 38, 37}, {StepKey::Minus, -5, 38}};
  for (const auto& c : cases) {
    EXPECT_EQ(StepWithWrap(c.key, c.value, 38, 0, 1), c.expected) << c.value;
  }
  // Other ranges and steps: the time-out steps in halves counted as integers.
  EXPECT_EQ(StepWithWrap(StepKey::Plus, 15, 17, 0, 2), 17);
  EXPECT_EQ(StepWithWrap(StepKey::Minus, 3, 17, 0, 2), 1);
}

TEST(ToneTables, FullCycleVisitsEveryText) {
  std::int16_t position = 0;
  // There are 39 positions, 0 to 38, so the last of the 39 steps wraps back to the start.
  for (int i = 0; i <= 38; ++i) {
    EXPECT_FALSE(CtcssToneText(position).empty()) << position;
    position = StepWithWrap(StepKey::Plus, position, 38, 0, 1);
  }
  EXPECT_EQ(position, 0);
}

}  // namespace
}  // namespace rk570::data
