#pragma once
// What a command runs against: the one program state, the toolkit, and the
// outside world behind small interfaces. Built once by the shell (or by a
// test with fakes) and passed by reference to every command.

#include "data/backup_store.h"
#include "data/program_state.h"
#include "pc/clock.h"
#include "pc/file_system.h"
#include "ui/toolkit.h"

namespace rk570 {

namespace pc {
class PrinterConnector;  // pc/printer.h
class SerialOpener;      // pc/serial_port.h
}  // namespace pc

struct Session {
  data::ProgramState& state;
  ui::Toolkit& ui;
  pc::FileSystem& files;
  pc::Clock& clock;
  pc::PrinterConnector& printer;
  pc::SerialOpener& serial;
  // Copies of what is read from and programmed into a radio; null: none kept.
  data::BackupStore* backups = nullptr;
};

}  // namespace rk570
