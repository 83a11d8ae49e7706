#pragma once
// Where the data that goes to or comes from a radio is kept as a copy before
// it replaces anything. The transfer commands see only this interface; the
// shell passes in the folder that writes the copies (or none, for
// --no-backup).

#include <string>

#include "data/programming_data.h"

namespace rk570::data {

enum class BackupKind { Read, Programmed };

class BackupStore {
 public:
  virtual ~BackupStore() = default;
  // Saves `data` as a data file; returns the path written, or "" with `error`
  // set when the copy could not be written.
  virtual std::string Save(BackupKind kind, const ProgrammingData& data, std::string& error) = 0;
};

}  // namespace rk570::data
