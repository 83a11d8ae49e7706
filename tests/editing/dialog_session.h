#pragma once
// A session for dialog tests: a scripted terminal that also keeps every
// frame it was shown, a fresh program state and do-nothing devices.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/program_state.h"
#include "pc/clock.h"
#include "support/manual_clock.h"
#include "pc/file_system.h"
#include "pc/printer.h"
#include "pc/serial_port.h"
#include "support/temp_directory.h"
#include "session.h"
#include "support/headless_terminal.h"
#include "support/recording_terminal.h"
#include "ui/toolkit.h"

namespace rk570::editing::testing {

using rk570::testing::RecordingTerminal;

// The first screen row from `top` to `bottom` whose columns `left`..`right`
// contain the text; 0 when none does.
inline int RowWith(const ui::Screen& screen, std::string_view text, int top = 1,
                   int bottom = ui::ScreenRows, int left = 1, int right = ui::ScreenColumns) {
  for (int row = top; row <= bottom; ++row) {
    if (screen.Text(row, left, right).find(text) != std::string::npos) return row;
  }
  return 0;
}

class DialogSession : public ::testing::Test {
 protected:
  DialogSession() {
    files_ = std::make_unique<pc::DirectoryFileSystem>(directory_);
    printer_ = pc::MakePrinterConnector((std::filesystem::path(directory_) / "printer").string());
    serial_ = pc::MakeSerialOpener();
    session_ = std::make_unique<Session>(Session{state, ui, *files_, clock_, *printer_, *serial_});
    ResetProgrammingData(state);
    ui.InitMenuTables();
    ui.InitWindowTables();
  }

  Session& session() { return *session_; }
  // What the terminal was shown last: the screen while a dialog waits.
  const ui::Screen& screen() const { return term.screen(); }
  // The toolkit's own screen: what a dialog left behind when it returned.
  const ui::Screen& screenAfter() const { return ui.screen(); }

  RecordingTerminal term;
  ui::Toolkit ui{term};
  data::ProgramState state;

 private:
  rk570::testing::TempDirectory temp_;
  std::string directory_ = temp_.path();
  pc::ManualClock clock_;
  std::unique_ptr<pc::DirectoryFileSystem> files_;
  std::unique_ptr<pc::PrinterConnector> printer_;
  std::unique_ptr<pc::SerialOpener> serial_;
  std::unique_ptr<Session> session_;
};

}  // namespace rk570::editing::testing
