#pragma once
// What a command runs against: the one program state, the toolkit, and the
// outside world behind small interfaces. Built once by the shell (or by a
// test with fakes) and passed by reference to every command.

#include <functional>

#include "data/backup_store.h"
#include "data/job_record.h"
#include "data/program_state.h"
#include "pc/clock.h"
#include "pc/file_system.h"
#include "ui/toolkit.h"

namespace rk570 {

namespace pc {
class PrinterConnector;  // pc/printer.h
class SerialOpener;      // pc/serial_port.h
}  // namespace pc

struct Session;

// What a command asks of a command of another layer of its tier, which it may
// not call itself (editing, files and transfer are peers): the shell fills
// these in. A hook left empty does nothing.
struct CommandHooks {
  std::function<void(Session&)> ShowHelp;     // the help text of HelpTopic
  std::function<void(Session&)> EditChannel;  // the channel data editor at CurrentChannel
};

struct Session {
  data::ProgramState& state;
  ui::Toolkit& ui;
  pc::FileSystem& files;
  pc::Clock& clock;
  pc::PrinterConnector& printer;
  pc::SerialOpener& serial;
  // Copies of what is read from and programmed into a radio; null: none kept.
  data::BackupStore* backups = nullptr;
  CommandHooks hooks = {};
  // A line for every radio programmed or read; null: no record kept.
  data::JobRecord* jobs = nullptr;
};

}  // namespace rk570
