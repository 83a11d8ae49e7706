/*
 * Tests the CSV layer, which knows separators, quotes and lines but nothing of channels. Reading
 * goes from the text to single fields through CsvFields, and from there to records through
 * NextRecord, which keeps only the wanted positions; writing goes through CsvWriter. The questions
 * about a field, such as whether it ends its record, refer to the one that Next gave last, so they
 * have to be asked before the next call. The last test closes the circle by reading back what was
 * written.
 */
#include "files/csv_records.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/named_cases.h"

namespace rk570::files {
namespace {

using rk570::testing::ForEachRow;

// Only the first line that is not blank decides. In "abc" followed by "d;e" it holds no separator,
// so the comma is the fallback and the semicolon below is not considered.
TEST(CsvRecords, TheSeparatorIsTheFirstOnTheFirstLineThatHoldsAnything) {
  const struct {
    const char* name;
    const char* text;
    char separator;
  } rows[] = {
      {"comma", "a,b;c", ','},
      {"semicolon", "a;b,c", ';'},
      {"tab", "a\tb,c", '\t'},
      {"none inside quotes", "\"x,y\";z", ';'},
      {"blank lines first", "\r\n  \nab;c", ';'},
      {"none on the first line", "abc\nd;e", ','},
      {"empty", "", ','},
  };
  ForEachRow(rows, [](const auto& row) { EXPECT_EQ(SeparatorOf(row.text), row.separator); });
}

struct Field {
  std::string text;
  bool endsRecord;
  int recordLine;
  friend bool operator==(const Field&, const Field&) = default;
};

void PrintTo(const Field& field, std::ostream* out) {
  *out << "\"" << field.text << "\"" << (field.endsRecord ? " end" : "") << " line "
       << field.recordLine;
}

// Reads to the end before asking Unclosed, since an open quote is only certain once the text has
// run out. The fields are copied, so the result does not depend on the text or on the reused
// string.
std::vector<Field> FieldsOf(std::string_view text, char separator, bool* unclosed) {
  CsvFields fields(text, separator);
  std::vector<Field> read;
  std::string field;
  while (fields.Next(field)) read.push_back({field, fields.EndsRecord(), fields.RecordLine()});
  *unclosed = fields.Unclosed();
  return read;
}

// A line end after the last field opens no further record, but a separator at the very end does
// open one more field: "a," gives two. Quotes count only at the start of a field, so a"b keeps its
// quote while "c"d becomes cd.
TEST(CsvRecords, FieldsOneByOneWithTheirRecordsAndLines) {
  const struct {
    const char* name;
    std::string text;
    char separator;
    std::vector<Field> fields;
    bool unclosed;
  } rows[] = {
      {"two records", "a,b\nc", ',', {{"a", false, 1}, {"b", true, 1}, {"c", true, 2}}, false},
      {"CRLF and an empty last field",
       "a,\r\nb\r\n",
       ',',
       {{"a", false, 1}, {"", true, 1}, {"b", true, 2}},
       false},
      {"a separator at the very end", "a,", ',', {{"a", false, 1}, {"", true, 1}}, false},
      {"quoted separators, quotes and line ends",
       "\"x,\"\"y\"\"\r\nz\",w\r\nv",
       ',',
       {{"x,\"y\"\r\nz", false, 1}, {"w", true, 1}, {"v", true, 3}},
       false},
      {"a quote inside a field is kept",
       "a\"b,\"c\"d",
       ',',
       {{"a\"b", false, 1}, {"cd", true, 1}},
       false},
      {"a byte order mark is no part of the first field",
       "\xEF\xBB\xBF"
       "a",
       ',',
       {{"a", true, 1}},
       false},
      {"commas are no separator in a semicolon file",
       "a,b;c",
       ';',
       {{"a,b", false, 1}, {"c", true, 1}},
       false},
      {"tabs", "a\tb c\n", '\t', {{"a", false, 1}, {"b c", true, 1}}, false},
      {"a lone CR is part of the field",
       "a\rb,c",
       ',',
       {{"a\rb", false, 1}, {"c", true, 1}},
       false},
      {"the text ends inside quotes",
       "a\n\"b,\nc",
       ',',
       {{"a", true, 1}, {"b,\nc", true, 2}},
       true},
      {"empty", "", ',', {}, false},
  };
  ForEachRow(rows, [](const auto& row) {
    bool unclosed = false;
    EXPECT_EQ(FieldsOf(row.text, row.separator, &unclosed), row.fields);
    EXPECT_EQ(unclosed, row.unclosed);
  });
}

TEST(CsvRecords, RecordsKeepTheWantedFieldsTrimmedAndSkipBlankOnes) {
  const std::string text = "x, a ,\" y \"\n,,\n \t\n1,2,3,4\n\n";
  // Position 2 is wanted first and position 1 second, so the values follow this order and not that
  // of the file. A missing column and a position past the end of the record both give an empty
  // value.
  const std::array<std::optional<std::size_t>, 4> positions = {2, 1, std::nullopt, 7};
  CsvFields fields(text, ',');
  CsvRecord record;
  ASSERT_TRUE(NextRecord(fields, positions, record));
  EXPECT_EQ(record.Line, 1);
  // Counts the fields found in the text, not the four wanted ones, so that a caller can compare
  // the row with its header.
  EXPECT_EQ(record.FieldCount, 3u);
  EXPECT_EQ(record.Values, (std::vector<std::string>{"y", "a", "", ""}));
  ASSERT_TRUE(NextRecord(fields, positions, record));
  EXPECT_EQ(record.Line, 4);
  EXPECT_EQ(record.FieldCount, 4u);
  EXPECT_EQ(record.Values, (std::vector<std::string>{"3", "2", "", ""}));
  EXPECT_FALSE(NextRecord(fields, positions, record));
}

// The second record holds only an opening quote and would otherwise be skipped as blank. It has to
// be given, so that the caller sees the open quote and its line instead of a plain end of the
// text.
TEST(CsvRecords, ABlankRecordLeftInsideQuotesIsStillGiven) {
  const std::string text = "a\n\"";
  const std::array<std::optional<std::size_t>, 1> positions = {0};
  CsvFields fields(text, ',');
  CsvRecord record;
  ASSERT_TRUE(NextRecord(fields, positions, record));
  EXPECT_EQ(record.Values[0], "a");
  ASSERT_TRUE(NextRecord(fields, positions, record));
  EXPECT_TRUE(fields.Unclosed());
  EXPECT_EQ(record.Line, 2);
}

// Written fields read back as they were; only a field that needs quotes
// gets them.
TEST(CsvRecords, WrittenRecordsReadBack) {
  const std::vector<std::string> record = {"plain",      "a,b", "say \"hi\"",
                                           "two\nlines", "",    "semi;colon"};
  const struct {
    const char* name;
    char separator;
    std::string text;
  } rows[] = {
      {"comma", ',', "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",,semi;colon\n"},
      {"semicolon", ';', "plain;a,b;\"say \"\"hi\"\"\";\"two\nlines\";;\"semi;colon\"\n"},
  };
  ForEachRow(rows, [&](const auto& row) {
    CsvWriter writer(row.separator);
    // The record is written twice to show that EndRecord resets the writer: the second copy must
    // not start with a separator.
    for (int copy = 0; copy < 2; ++copy) {
      for (const std::string& field : record) writer.Field(field);
      writer.EndRecord();
    }
    EXPECT_EQ(writer.Text(), row.text + row.text);
    // Starts out true, so the last check passes only if FieldsOf has set it.
    bool unclosed = true;
    std::vector<std::string> back;
    for (const Field& field : FieldsOf(writer.Text(), row.separator, &unclosed)) {
      back.push_back(field.text);
    }
    std::vector<std::string> twice = record;
    twice.insert(twice.end(), record.begin(), record.end());
    EXPECT_EQ(back, twice);
    EXPECT_FALSE(unclosed);
  });
}

}  // namespace
}  // namespace rk570::files
