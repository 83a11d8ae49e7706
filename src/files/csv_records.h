#pragma once
// The records of a CSV text, read a field at a time and written: fields
// separated by a comma, a semicolon or a tab, records by LF or CRLF; a field
// that begins with a double quote may hold separators, line ends and doubled
// quotes.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rk570::files {

// The text without the blanks and tabs at either end.
std::string_view TrimmedField(std::string_view text);

// The first comma, semicolon or tab outside quotes on the first line that
// holds anything; a comma when there is none.
char SeparatorOf(std::string_view text);

// The fields of the text one by one, so that no more than one field is held
// at a time. A UTF-8 byte order mark at the start is no part of the text.
class CsvFields {
 public:
  CsvFields(std::string_view text, char separator);

  // The next field into `field`; false at the end of the text.
  bool Next(std::string& field);

  bool EndsRecord() const { return endsRecord_; }  // the last field was its record's last
  int RecordLine() const { return recordLine_; }   // the line its record begins on
  bool Unclosed() const { return unclosed_; }      // the text ended inside quotes

 private:
  // What ends an unquoted field.
  std::string_view Stops() const;

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int recordLine_ = 1;
  bool endsRecord_ = true;
  bool afterSeparator_ = false;
  bool unclosed_ = false;
};

// Where each wanted column stands in a record; none for a column the
// header lacks.
using FieldPositions = std::span<const std::optional<std::size_t>>;

// A record with the fields of the wanted columns only, trimmed: Values[i]
// is the field at position i of the FieldPositions it was read with, ""
// where that is none or beyond the record.
struct CsvRecord {
  int Line = 0;  // the line the record begins on
  std::size_t FieldCount = 0;
  std::vector<std::string> Values;
  std::string_view operator[](std::size_t wanted) const { return Values[wanted]; }
};

// The next record that is not blank (spreadsheets end a sheet with rows of
// empty cells, ",,,,"); false at the end of the text. A record that the end
// of the text leaves inside quotes is given even when blank (see
// CsvFields::Unclosed).
bool NextRecord(CsvFields& fields, FieldPositions positions, CsvRecord& record);

// Records written a field at a time: a field that holds the separator, a
// double quote or a line end is quoted, its quotes doubled; records end
// with "\n".
class CsvWriter {
 public:
  explicit CsvWriter(char separator = ',') : separator_(separator) {}

  void Field(std::string_view field);
  void EndRecord();
  const std::string& Text() const { return text_; }
  std::string TakeText() { return std::move(text_); }

 private:
  char separator_;
  bool recordStarted_ = false;
  std::string text_;
};

}  // namespace rk570::files
