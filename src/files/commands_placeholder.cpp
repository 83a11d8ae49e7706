// Placeholder bodies until the file and print commands land.
#include "files/commands.h"

namespace rk570::files {

void LoadDataFile(Session&) {}
void SaveDataFile(Session&) {}
void DeleteDataFile(Session&) {}

}  // namespace rk570::files
