#pragma once
// Where the data that goes to or comes from a radio is kept as a copy before
// it replaces anything. The transfer commands see only this interface; the
// shell passes in the folder that writes the copies (or none, for
// --no-backup).

#include <string>

#include "data/programming_data.h"
#include "data/result.h"

namespace rk570::data {

enum class BackupKind { Read, Programmed };

class BackupStore {
 public:
  virtual ~BackupStore() = default;
  // Saves `data` as a data file; answers the path written, or why the copy
  // could not be written.
  virtual Result<std::string> Save(BackupKind kind, const ProgrammingData& data) = 0;
};

}  // namespace rk570::data
