/*
 * Builds the file name window and leaves it open, so the caller must close it through the returned
 * handle.
 */
#include "files/file_name_dialog.h"

namespace rk570::files {

ui::i16 OpenFileNameDialog(Session& session, std::string_view heading) {
  ui::Toolkit& ui = session.ui;
  const ui::i16 handle = ui.NextFreeWindow();
  ui.OpenTextWindow(handle, 8, 10, 12, 50, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
  ui.DrawWindowRule(4);
  ui.MoveWindowCursor(0, 7);
  ui.PrintInWindow(ui::print::LeftWrap, heading);
  ui.MoveWindowCursor(2, 3);
  ui.PrintInWindow(ui::print::LeftWrap, "Enter the file name  :");
  // Set before the field is added, because the field starts from this text.
  session.state.FileName.assign(1, ' ');
  ui.AddEditField(1, session.state.FileName, 2, 27, 0, 0, 12, 12);
  return handle;
}

}  // namespace rk570::files
