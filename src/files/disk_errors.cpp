#include "files/disk_errors.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace rk570::files {

namespace {

void ShowOtherFailure(Session& session, const Failure& failure, DiskOperation operation) {
  const char* what = "The file could not be written.|";
  switch (operation) {
    case DiskOperation::Write:
      break;
    case DiskOperation::Read:
      what = "The file could not be read.|";
      break;
    case DiskOperation::List:
      what = "The file names could not be read.|";
      break;
    case DiskOperation::Delete:
      what = "The file could not be deleted.|";
      break;
  }
  // The reason comes from the system; it is cut to fit the box.
  std::string reason = failure.Errno != 0 ? std::strerror(failure.Errno) : "Unknown error";
  if (reason.size() > 47) reason.resize(47);
  session.ui.ShowAlertBox(ui::print::Centred, std::string(what) + reason + "|", {6, 15, 10, 65},
                          "Cancel", "", "");
}

// A read or a listing that the system denies (a file or a directory the user
// may not read) is no write protection: it is told with its reason.
bool IsDeniedRead(const Failure& failure, DiskOperation operation) {
  return (operation == DiskOperation::Read || operation == DiskOperation::List) &&
         (failure.Errno == EACCES || failure.Errno == EPERM);
}

}  // namespace

void ReportDiskError(Session& session, const Failure& failure, DiskOperation operation,
                     ui::Window* status) {
  auto& ui = session.ui;
  switch (pc::DiskKindOf(failure)) {
    case pc::FileErrorKind::None:
      return;
    case pc::FileErrorKind::NotFound:
      if (operation == DiskOperation::Write || operation == DiskOperation::List) {
        ShowOtherFailure(session, failure, operation);
      }
      break;
    case pc::FileErrorKind::DiskFull:
      ui.ShowAlertBox(ui::print::Centred, "Disk is full|", {6, 35, 9, 59}, "Cancel", "", "");
      break;
    case pc::FileErrorKind::WriteProtected:
      if (IsDeniedRead(failure, operation)) {
        ShowOtherFailure(session, failure, operation);
        break;
      }
      ui.ShowAlertBox(ui::print::Centred, "Disk is write-protected|", {6, 35, 9, 62}, "Cancel", "",
                      "");
      break;
    case pc::FileErrorKind::NotReady:
      ui.ShowAlertBox(ui::print::Centred, "Disk is not ready|", {6, 35, 9, 55}, "Cancel", "", "");
      break;
    case pc::FileErrorKind::Other:
      // Never silent, so that a failed operation never looks like success.
      ShowOtherFailure(session, failure, operation);
      break;
  }
  session.state.DiskErrorFlag = 1;
  if (status != nullptr) status->Close();
}

}  // namespace rk570::files
