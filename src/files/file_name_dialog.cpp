#include "files/file_name_dialog.h"

namespace rk570::files {

ui::Window OpenFileNameDialog(Session& session, std::string_view heading) {
  ui::Toolkit& ui = session.ui;
  ui::Window window(ui, {8, 10, 12, 50});
  ui.DrawWindowRule(4);
  ui.MoveWindowCursor(0, 7);
  ui.PrintInWindow(ui::print::LeftWrap, heading);
  ui.MoveWindowCursor(2, 3);
  ui.PrintInWindow(ui::print::LeftWrap, "Enter the file name  :");
  session.state.FileName.assign(1, ' ');
  ui.AddEditField(1, session.state.FileName, 2, 27, 0, 0, 12, 12);
  return window;
}

}  // namespace rk570::files
