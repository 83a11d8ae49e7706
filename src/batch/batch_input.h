#pragma once
// Reading a data file named on the command line, for the batch commands.

#include <iosfwd>
#include <string>

#include "data/programming_data.h"
#include "data/result.h"
#include "pc/file_system.h"

namespace rk570::batch {

// A file named on the command line as the file layer takes it: a name
// inside a folder ("." when the file names none).
struct FileInFolder {
  std::string Folder;
  std::string Name;
};
FileInFolder SplitFileName(const std::string& file);

// What a longer input than pc::MaxReadBytes is: refused as too large, or
// read as its first part (the answer's `cut` saying so).
enum class LongInput { Refused, FirstPart };

// The text of `file` as the batch commands read their files: "-" the
// standard input and a FIFO as streams to their end, else a regular file
// found without regard to letter case (as Load finds names; a directory or
// a device is refused). The failure's reason names the file ("NAME: why").
Result<pc::FileText> ReadFileForBatch(const std::string& file, LongInput longer);

// The text of `file` as ReadFileForBatch reads it, or of the standard input
// `in` when `file` is "-" (refused, as a file, over pc::MaxReadBytes, so that
// an endless input ends too).
Result<std::string> ReadTextForBatch(const std::string& file, std::istream& in);

// How a message names `file`: "-" is the standard input.
std::string InputName(const std::string& file);
// The same without its folders ("sites/PLAN.DAT" is "PLAN.DAT"), for a
// verdict line that names the file beside a port.
std::string InputBaseName(const std::string& file);

// Reads `file` (as ReadFileForBatch does, "-" the standard input) into
// `data`. False after a one-line message on `err` when the file cannot be
// read or is not a data file.
bool ReadDataFileForBatch(const std::string& file, data::ProgrammingData& data, std::ostream& err);

}  // namespace rk570::batch
