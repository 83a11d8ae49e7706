#pragma once
// The message part of the disk error handling that the file commands share.

#include <string>
#include <string_view>

#include "pc/file_system.h"
#include "session.h"

namespace rk570::files {

// What the failed operation was doing: it decides the wording of a failure of
// no known kind, and whether a missing file is worth a word.
enum class DiskOperation { Write, Read, List, Delete };

// Shows the box for a failed file operation of the given kind, closes the
// status box and sets DiskErrorFlag. A failure of no known kind is told with
// its reason. A missing file shows nothing when reading or deleting (it is an
// answer there), but a write or a listing that finds no directory is told.
void ReportDiskError(Session& session, const pc::FileResult& failure,
                     DiskOperation operation = DiskOperation::Write);

// A file name as an alert box shows it: a "|" would break the box's text into
// lines, so it is shown as the vertical line character of the box drawing set.
std::string NameInBox(std::string_view name);

// Closes the status box when one is open and forgets its handle.
void CloseStatusBox(Session& session);

}  // namespace rk570::files
