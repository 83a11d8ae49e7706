#pragma once
// The message part of the disk error handling that the file commands share.

#include <string>
#include <string_view>

#include "pc/file_system.h"
#include "session.h"
#include "ui/dialog_helpers.h"

namespace rk570::files {

// What the failed operation was doing: it decides the wording of a failure of
// no known kind, and whether a missing file is worth a word.
enum class DiskOperation { Write, Read, List, Delete };

// Shows the box for a failed file operation of the given kind and sets
// DiskErrorFlag; a status box that the command holds open it closes after
// the message. A failure of no known kind is told with its reason, and so is
// a read or a listing that the system denies (that is no write protection). A missing file shows
// nothing when reading or deleting (it is an answer there), but a write or a listing that finds no
// directory is told.
void ReportDiskError(Session& session, const Failure& failure,
                     DiskOperation operation = DiskOperation::Write, ui::Window* status = nullptr);

}  // namespace rk570::files
