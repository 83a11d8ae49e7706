#pragma once
// The 116-line programming data file, as pure functions between text and
// programming data.

#include <string>
#include <string_view>
#include <vector>

#include "data/programming_data.h"

namespace rk570::files {

constexpr std::string_view DataFileSignature = "RK570";
constexpr int DataFileLineCount = 116;

// The 116 lines of a data file, each without its line end (the writer adds
// carriage return and line feed).
std::vector<std::string> DataFileLines(const data::ProgrammingData& data);
// The same lines as one text, each ended by carriage return and line feed.
std::string DataFileText(const data::ProgrammingData& data);

enum class DataFileReadResult { Loaded, NotDataFile };

// Whether a text is a whole file, or only its first part (a file longer than
// the program reads).
enum class TextExtent { WholeFile, FirstPart };

// Reads a whole file's text into `data`. Items are separated by runs of
// blanks, commas and line ends (carriage return or line feed); the signature
// item ends only at a comma or a line end, and blanks after it are ignored.
// Model, band and time-out time are read into `data`, then its channels are
// cleared and read. A file cut short loads what it holds: the fields after
// its end keep their values (the channels cleared). The whole file is
// refused, and `data` left unchanged, when the signature is not exactly
// "RK570" or an item is not a finite decimal number that fits its field (a
// 16-bit field takes only whole numbers from -32768 to 32767). A file's first
// part loads only when it holds every item, the last one ended by a
// separator (what follows the items is never read); otherwise it is refused.
DataFileReadResult ReadDataFileText(std::string_view text, data::ProgrammingData& data,
                                    TextExtent extent = TextExtent::WholeFile);

}  // namespace rk570::files
