#pragma once
// The file and print commands that the menu reaches.

#include "session.h"

namespace rk570::files {

void LoadDataFile(Session& session);
void SaveDataFile(Session& session);
void DeleteDataFile(Session& session);
void PrintProgrammingData(Session& session);

}  // namespace rk570::files
