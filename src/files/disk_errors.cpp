#include "files/disk_errors.h"

#include <cstring>
#include <string>

namespace rk570::files {

void ReportDiskError(Session& session, const pc::FileResult& failure) {
  auto& ui = session.ui;
  switch (failure.kind) {
    case pc::FileErrorKind::None:
      return;
    case pc::FileErrorKind::NotFound:
      break;
    case pc::FileErrorKind::DiskFull:
      ui.ShowAlertBox(4, "Disk is full|", 6, 35, 9, 59, "Cancel", "", "");
      break;
    case pc::FileErrorKind::WriteProtected:
      ui.ShowAlertBox(4, "Disk is write-protected|", 6, 35, 9, 62, "Cancel", "", "");
      break;
    case pc::FileErrorKind::NotReady:
      ui.ShowAlertBox(4, "Disk is not ready|", 6, 35, 9, 55, "Cancel", "", "");
      break;
    case pc::FileErrorKind::Other: {
      // A failure of no known kind is still told, so it never looks like success.
      const std::string reason = std::strerror(failure.error);
      const std::string text = "File could not be written|" + reason.substr(0, 44) + "|";
      ui.ShowAlertBox(4, text, 6, 15, 10, 65, "Cancel", "", "");
      break;
    }
  }
  session.state.DiskErrorFlag = 1;
  if (session.state.StatusBoxWindow != 0) {
    ui.CloseTextWindow(session.state.StatusBoxWindow);
    session.state.StatusBoxWindow = 0;
  }
}

}  // namespace rk570::files
