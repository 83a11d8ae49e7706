#pragma once
// The message part of the disk error handling that the file commands share.

#include "pc/file_system.h"
#include "session.h"

namespace rk570::files {

// Shows the box for a failed file operation of the given kind, closes the
// status box and sets DiskErrorFlag. A missing file shows nothing.
void ReportDiskError(Session& session, const pc::FileResult& failure);

}  // namespace rk570::files
