#pragma once
// The 116-line programming data file, as pure functions between text and
// programming data.

#include <string>
#include <string_view>
#include <vector>

#include "data/programming_data.h"

namespace rk570::files {

constexpr std::string_view DataFileSignature = "RK570";

// The 116 lines of a data file, each without its line end (the writer adds
// carriage return and line feed).
std::vector<std::string> DataFileLines(const data::ProgrammingData& data);

enum class DataFileReadResult { Loaded, NotDataFile };

// Reads a whole file's text into `data` (which the caller passes fresh; its
// channels are cleared first). A file cut short loads what it holds. A wrong
// signature or an item that is not a valid value refuses the whole file.
DataFileReadResult ReadDataFileText(std::string_view text, data::ProgrammingData& data);

}  // namespace rk570::files
