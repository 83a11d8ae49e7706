#pragma once
// Tables of cases that name their rows: the name is what a failure, the
// test's own name and ctest's list show, in place of the row's bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace rk570::testing {

// A row's name as a test name may hold it: letters, digits and "_".
inline std::string TestNameOf(std::string_view name) {
  std::string out;
  for (const char c : name) {
    out += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return out.empty() ? std::string("none") : out;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a `name`
// member, or rows that are names themselves; the row's index keeps two rows
// of one name apart.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return TestNameOf(NameOf(info.param)) + "_" + std::to_string(info.index);
  }

 private:
  static std::string_view NameOf(const char* row) { return row; }
  static std::string_view NameOf(const std::string& row) { return row; }
  template <class Row>
  static std::string_view NameOf(const Row& row) {
    return row.name;
  }
};

namespace detail {
inline void PrintFields(std::ostream&, const char*) {}
template <class Value, class... Rest>
void PrintFields(std::ostream& os, const char* separator, std::string_view label,
                 const Value& value, const Rest&... rest) {
  os << separator << label << ": " << ::testing::PrintToString(value);
  PrintFields(os, ", ", rest...);
}
}  // namespace detail

// What a failing row shows of its input, in place of its bytes: the row's
// name, then each field given as a label and its value (texts quoted, their
// controls escaped). A row's own PrintTo calls it:
//   PrintRow(os, row.name, "file", row.file, "colour", row.colour);
template <class... LabelsAndValues>
void PrintRow(std::ostream* os, std::string_view name, const LabelsAndValues&... fields) {
  static_assert(sizeof...(fields) % 2 == 0, "a label for every value");
  *os << name << " {";
  detail::PrintFields(*os, "", fields...);
  *os << '}';
}

// Runs `check` on every row of a table, with the row's name on each failure
// inside it.
template <class Rows, class Check>
void ForEachRow(const Rows& rows, Check check) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    check(row);
  }
}

}  // namespace rk570::testing
