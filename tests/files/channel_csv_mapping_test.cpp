/*
 * Checks the step between a stored channel and the text cells of a CSV row. Tone kinds and indexes
 * go through CsvToneOf and, where a tone results, back through StoreTone; whole channels go
 * through RowOfChannel, which gives either a row or a list of reasons.
 */
#include "files/channel_csv_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/named_cases.h"

namespace rk570::files {

// gtest finds this printer by the argument's type, so it stands outside the unnamed namespace,
// where that lookup would miss it.
void PrintTo(const CsvTone& tone, std::ostream* out) {
  *out << "class " << static_cast<int>(tone.Class) << " position " << tone.Position
       << (tone.Inverted ? " inverted" : "");
}

namespace {

using data::ToneClass;
using rk570::testing::ForEachRow;

// Every kind and index of the data is one tone or none that can be written,
// and the tone stores back as the same kind and index.
TEST(ChannelCsvMapping, AToneKindAndIndexAreOneToneOfTheTables) {
  const struct {
    const char* name;
    std::int16_t kind;
    std::int16_t index;
    // An empty optional means the pair cannot be written; CsvTone{} is the valid answer "no tone".
    std::optional<CsvTone> tone;
  } rows[] = {
      {"no tone", data::NoTone, 0, CsvTone{}},
      {"first CTCSS tone", data::Ctcss, 1, CsvTone{ToneClass::Ctcss, 1, false}},
      {"last CTCSS tone", data::Ctcss, data::CtcssToneCount,
       CsvTone{ToneClass::Ctcss, data::CtcssToneCount, false}},
      {"first DCS code inverted", data::DcsInvert, 1, CsvTone{ToneClass::Dcs, 1, true}},
      {"last DCS code", data::DcsNonInvert, data::DcsCodeCount,
       CsvTone{ToneClass::Dcs, data::DcsCodeCount, false}},
      {"no tone with an index", data::NoTone, 3, std::nullopt},
      {"CTCSS position 0", data::Ctcss, 0, std::nullopt},
      {"CTCSS beyond the table", data::Ctcss, data::CtcssToneCount + 1, std::nullopt},
      {"DCS beyond the table", data::DcsInvert, data::DcsCodeCount + 1, std::nullopt},
      {"a kind of no table", 7, 1, std::nullopt},
  };
  ForEachRow(rows, [](const auto& row) {
    const std::optional<CsvTone> tone = CsvToneOf(row.kind, row.index);
    EXPECT_EQ(tone, row.tone);
    if (!tone) return;
    // No row expects -1, so a value StoreTone left unset would fail the comparison.
    std::int16_t kind = -1;
    std::int16_t index = -1;
    StoreTone(*tone, kind, index);
    EXPECT_EQ(kind, row.kind);
    EXPECT_EQ(index, row.index);
  });
}

TEST(ChannelCsvMapping, ARowOfEveryColumnOrTheReasonsItHasNone) {
  std::vector<std::string> reasons;
  // Transmit minus receive is 455.0 - 450.0125 = 4.9875, hence "+" and "4.987500". A CTCSS
  // transmit tone with an inverted DCS receive code gives "Cross", "Tone->DTCS" and the polarity
  // "NR", transmit first.
  const data::ChannelEntry channel{450.0125, 455.0, 104, 12, data::DcsInvert, data::Ctcss, 1};
  const std::optional<ChannelCsvRow> row = RowOfChannel(7, channel, 6.25, reasons);
  EXPECT_EQ(reasons, std::vector<std::string>{});
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, (ChannelCsvRow{"7", "", "450.012500", "+", "4.987500", "Cross", "100.0", "88.5",
                                 "754", "NR", "754", "Tone->DTCS", "FM", "6.25", "", "High", ""}));

  // Three independent faults in one channel: one call must report them all, not stop at the first.
  const data::ChannelEntry unwritable{
      450.0, std::numeric_limits<double>::quiet_NaN(), 50, 1, data::Ctcss, 7, 0};
  EXPECT_FALSE(RowOfChannel(3, unwritable, 12.5, reasons));
  EXPECT_EQ(reasons, (std::vector<std::string>{
                         "RX tone kind 2 with index 50 is no tone of the CTCSS or DCS table",
                         "TX tone kind 7 with index 1 is no tone of the CTCSS or DCS table",
                         "the frequencies cannot be written"}));
}

}  // namespace
}  // namespace rk570::files
