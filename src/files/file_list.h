#pragma once
// The list of data files that Load and Delete offer.

#include <string>
#include <string_view>
#include <vector>

#include "session.h"
#include "ui/dialog_helpers.h"

namespace rk570::files {

constexpr ui::i16 MaxListedFiles = 120;
// FileName after ChooseDataFile when the directory holds no data file.
constexpr std::string_view NoDataFile = "NO FILE";

// Does the name match "*.dat" (letter case aside; hidden names never match)?
bool IsDataFileName(std::string_view name);

// The directory's data file names as they are on disk, in name order
// (letter case aside), at most MaxListedFiles of them.
Result<std::vector<std::string>> ListDataFiles(Session& session);

// Lets the user pick a data file: FileName becomes the name picked, "" when
// the list was cancelled or could not be read, "NO FILE" when there is none.
// The status box shown while the names are gathered is closed as the list
// opens (or after the message when the names cannot be read).
void ChooseDataFile(Session& session, ui::Window& gathering);

}  // namespace rk570::files
