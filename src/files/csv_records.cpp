/*
 * Splits delimited text into records and writes records back. CsvFields walks the text once,
 * keeping its position and line count between calls, and NextRecord pulls fields from it until one
 * ends a record, keeping the wanted columns. Each record therefore continues where the last
 * stopped. CsvWriter quotes on the way out what CsvFields unquotes on the way in.
 */
#include "files/csv_records.h"

#include <algorithm>
#include <utility>

namespace rk570::files {

std::string_view TrimmedField(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A doubled quote flips the state twice, so it leaves the scan inside the quoted field. Blank
// lines before the first content are passed over.
char SeparatorOf(std::string_view text) {
  bool quoted = false;
  bool content = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',' || c == ';' || c == '\t') return c;
    if (c == '\n' && content) break;
    if (c != ' ' && c != '\r' && c != '\n') content = true;
  }
  return ',';
}

CsvFields::CsvFields(std::string_view text, char separator) : text_(text), separator_(separator) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
}

bool CsvFields::Next(std::string& field) {
  field.clear();
  // Text ending in a separator still owes one empty field: "a," gives "a" and "". A final line end
  // owes nothing.
  if (pos_ >= text_.size() && !afterSeparator_) return false;
  afterSeparator_ = false;
  if (endsRecord_) recordLine_ = line_;
  // Room for the field at once: to its closing quote, or to what ends it.
  const std::size_t end = pos_ < text_.size() && text_[pos_] == '"'
                              ? text_.find('"', pos_ + 1)
                              : text_.find_first_of(Stops(), pos_);
  field.reserve(std::min(end, text_.size()) - pos_);
  bool quoted = false;
  bool wasQuoted = false;
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (quoted) {
      if (c == '"' && pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Line ends inside quotes count too, so that RecordLine stays right for the records after
        // them.
        if (c == '\n') ++line_;
        field += c;
      }
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == separator_) {
      afterSeparator_ = true;
      endsRecord_ = false;
      // A lone CR is kept as data; only LF or CRLF ends a record.
      return true;
    } else if (c == '\n' || (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')) {
      if (c == '\r') ++pos_;
      ++line_;
      endsRecord_ = true;
      return true;
    } else {
      field += c;
    }
  }
  // Reached only when the text runs out, which also ends the record.
  unclosed_ = quoted;
  endsRecord_ = true;
  return true;
}

std::string_view CsvFields::Stops() const {
  return separator_ == ',' ? ",\r\n" : separator_ == ';' ? ";\r\n" : "\t\r\n";
}

bool NextRecord(CsvFields& fields, FieldPositions positions, CsvRecord& record) {
  std::string field;
  const auto fresh = [&] {
    record = CsvRecord{};
    record.Values.resize(positions.size());
  };
  fresh();
  bool blank = true;
  while (fields.Next(field)) {
    if (record.FieldCount == 0) record.Line = fields.RecordLine();
    const std::string_view trimmed = TrimmedField(field);
    if (!trimmed.empty()) blank = false;
    for (std::size_t c = 0; c < positions.size(); ++c) {
      // An absent position equals no count. When two columns share a position, only the first gets
      // the field, since it is moved away.
      if (positions[c] == record.FieldCount) {
        // Taken over, not copied: the field may be as long as the text.
        field.erase(0, static_cast<std::size_t>(trimmed.data() - field.data()));
        field.resize(trimmed.size());
        record.Values[c] = std::move(field);
        field = std::string();
        break;
      }
    }
    // Unwanted fields count too, as positions refer to the whole record.
    ++record.FieldCount;
    if (fields.EndsRecord()) {
      if (!blank || fields.Unclosed()) return true;
      fresh();
    }
  }
  return false;
}

void CsvWriter::Field(std::string_view field) {
  // A flag, not the text, tells whether a separator is due, so an empty first field still gets one
  // after it.
  if (recordStarted_) text_ += separator_;
  recordStarted_ = true;
  const char special[] = {separator_, '"', '\r', '\n'};
  // The length is passed because the array has no terminating zero. For example, a"b is written as
  // "a""b".
  if (field.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
    text_ += field;
    return;
  }
  text_ += '"';
  for (const char c : field) {
    if (c == '"') text_ += '"';
    text_ += c;
  }
  text_ += '"';
}

void CsvWriter::EndRecord() {
  text_ += '\n';
  recordStarted_ = false;
}

}  // namespace rk570::files
