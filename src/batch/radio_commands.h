#pragma once
// The commands that talk to radios from the command line: ports, read,
// program and verify. Each takes its parsed options, its streams and the
// outside things it uses, and returns the exit status: 0 success, 1 failure
// (after a one-line message on the error stream); verify, as cmp(1): 0 the
// same, 1 different, 2 trouble. Stopped by Ctrl-C, SIGTERM or SIGHUP: 130.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "data/backup_store.h"
#include "data/job_record.h"
#include "pc/clock.h"
#include "pc/serial_port.h"

namespace rk570::batch {

struct Streams {
  std::istream& in;            // Enter at each prompt
  std::ostream& out;           // results
  std::ostream& err;           // instructions, prompts, progress, messages
  bool errIsTerminal = false;  // a progress bar instead of a line per pass
  bool inIsTerminal = false;   // the terminal echoes the Enter; else a line end is added
  int errColumns = 80;         // the terminal's width: a progress line is cut to fit it
  // The terminal's width when it has changed since last asked (SIGWINCH), else 0.
  std::function<int()> newColumns = [] { return 0; };
  // Before each prompt: on a terminal the keys typed meanwhile are dropped, so
  // that only an Enter pressed after the instruction appears answers it.
  std::function<void()> dropTypeAhead = [] {};
};

struct RadioSetup {
  pc::SerialOpener& serial;
  pc::Clock& clock;
  data::BackupStore* backups = nullptr;  // null: --no-backup
  // Ctrl-C, SIGTERM or SIGHUP: every wait ends and each port stops at its
  // next block boundary. `stopCause` names what asked ("Ctrl-C").
  std::function<bool()> stopRequested = [] { return false; };
  std::function<std::string()> stopCause = [] { return std::string("Ctrl-C"); };
  // --yes: the instructions are printed and taken as done, no Enter is read.
  bool answerYes = false;
  data::JobRecord* jobs = nullptr;  // a line per radio; null: --no-backup
};

constexpr int ExitInterrupted = 130;

struct RadioOptions {
  std::string file;                // program, verify
  std::vector<std::string> ports;  // --port, in order
  // The --model given; else the file's (P1P2 when it holds neither). Read
  // needs it.
  std::optional<std::int16_t> model;
  std::string output;         // read -o ("" or "-" standard output)
  bool skipBadPorts = false;  // program: go on with the ports that can be used
  bool verify = false;        // program: read every radio back and compare
  bool repeat = false;        // program: batch after batch with the same file and ports
  std::string trace = {};     // --trace FILE ("" none): read never writes its -o over it
};

// One line per device: path (by-id name), kind, and whether it opens; with
// `namesOnly` the path alone, the device not opened to ask (for completion).
// 1 when a device of `named` cannot be used (its line says why).
int RunPortsCommand(const std::vector<std::string>& named, bool namesOnly, Streams& streams);
int RunReadCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup);
int RunProgramCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup);
int RunVerifyCommand(const RadioOptions& options, Streams& streams, RadioSetup& setup);

}  // namespace rk570::batch
