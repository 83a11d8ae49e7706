#pragma once
// A session for the shell's tests: a scripted terminal, a fresh program state,
// a temporary working directory and do-nothing devices.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "data/program_state.h"
#include "pc/clock.h"
#include "support/manual_clock.h"
#include "pc/file_system.h"
#include "support/printer_memory.h"
#include "support/serial_port_fake.h"
#include "support/temp_directory.h"
#include "session.h"
#include "shell/main_menu.h"
#include "support/headless_terminal.h"
#include "ui/toolkit.h"

namespace rk570::shell::testing {

class ShellTest : public ::testing::Test {
 protected:
  Session& session() { return session_; }
  const ui::Screen& screen() const { return term.screen(); }
  // The first row whose text holds `text`; 0 when none does.
  int RowWith(std::string_view text) const {
    for (int row = 1; row <= ui::ScreenRows; ++row) {
      if (screen().RowText(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  // Devices that do not exist: no serial port is found.
  std::string Missing(const std::string& name) const { return directory.PathOf(name); }

  rk570::testing::TempDirectory directory;
  ui::HeadlessTerminal term;
  ui::Toolkit ui{term};
  data::ProgramState state;

 private:
  pc::DirectoryFileSystem files_{directory.path()};
  pc::ManualClock clock_;
  pc::MemoryPrinterConnector printer_;
  pc::FakeSerialLine line_{clock_};
  pc::FakeSerialOpener serial_{line_};
  Session session_{state, ui, files_, clock_, printer_, serial_, MenuCommandHooks()};
};

}  // namespace rk570::shell::testing
