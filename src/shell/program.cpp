/*
 * Turns the command line into an action and the action's result into the exit status. RunProgram
 * parses the arguments, then calls a batch command on the standard streams, goes through
 * RunRadioCommand for read, program and verify, or starts the full-screen program. Those last two
 * paths reach the serial devices through SerialAccess, which puts a trace in between when one is
 * asked for and has to be opened before its opener is handed on. A command line that cannot be
 * parsed gives status 2, other failures met here give 1.
 */
#include "shell/program.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <memory>

#include "batch/channel_csv_commands.h"
#include "batch/check_command.h"
#include "batch/diff_command.h"
#include "batch/failure_message.h"
#include "batch/image_command.h"
#include "batch/jobs_command.h"
#include "batch/output_file.h"
#include "batch/radio_commands.h"
#include "batch/report_command.h"
#include "data/escape_controls.h"
#include "files/backup_folder.h"
#include "files/job_record_file.h"
#include "pc/fatal_signals.h"
#include "pc/printer.h"
#include "pc/serial_port.h"
#include "pc/serial_trace.h"
#include "pc/stop_signals.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"
#include "shell/start_up.h"
#include "shell/version.h"
#include "simulator/simulation.h"
#include "terminal/ncurses_terminal.h"

namespace rk570::shell {

namespace {

// The serial devices as the command line asks for them: traced with
// --trace FILE.
struct SerialAccess {
  // The order of these members matters: they are destroyed last to first, so the tracing opener
  // goes before the trace and the plain opener it was built on.
  std::unique_ptr<pc::SerialOpener> opener = pc::MakeSerialOpener();
  std::unique_ptr<pc::SerialTrace> trace;
  std::unique_ptr<pc::TracingSerialOpener> traced;

  // False after a message when the trace cannot be opened.
  bool Open(const CommandLine& line, pc::Clock& clock) {
    // Without --trace nothing is set up, and Opener() gives the plain opener.
    if (line.trace.empty()) return true;
    Result<std::unique_ptr<pc::SerialTrace>> opened = pc::SerialTrace::Open(line.trace, clock);
    if (!opened) {
      batch::PrintFailure(std::cerr, line.trace, opened.error().Reason);
      return false;
    }
    trace = std::move(*opened);
    // True from two named ports on; with one port or none there is nothing to tell apart.
    trace->NameDevices(line.ports.size() > 1);
    traced = std::make_unique<pc::TracingSerialOpener>(*opener, *trace);
    return true;
  }
  // Call it after Open, since before that it gives the untraced opener. The object referred to is
  // owned here, so this SerialAccess must outlive whoever uses it.
  pc::SerialOpener& Opener() { return traced ? *traced : *opener; }
  // At the end: the trace written as far as it will go, and its trouble told.
  void SayTraceTrouble(const CommandLine& line) {
    if (!trace) return;
    // Finish comes first, so that trouble met while writing the rest can be told as well.
    trace->Finish();
    const std::string trouble = trace->Trouble();
    if (trouble.empty()) return;
    batch::PrintFailure(std::cerr, line.trace,
                        "the trace could not be written in full: " + trouble);
  }
};

// The width of the terminal on standard error; 0 when it is none.
int ErrorColumns() {
  struct winsize size {};
  // A terminal that reports no width also gives 0, so callers treat 0 as width unknown.
  return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

batch::Streams StandardStreams() {
  batch::Streams streams{std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) != 0,
                         isatty(STDIN_FILENO) != 0};
  // Throws away keys typed but not yet read, so that they cannot answer a later question. It is
  // set only for a terminal, because input from a pipe or file is meant to be read in full.
  if (streams.inIsTerminal) streams.dropTypeAhead = [] { tcflush(STDIN_FILENO, TCIFLUSH); };
  // With no known width the default of errColumns stays in force.
  if (const int columns = ErrorColumns(); columns > 0) streams.errColumns = columns;
  // Gives 0 while no resize has been noted, so a caller can ask often and act only on a positive
  // width.
  streams.newColumns = [] { return pc::TakeResize() ? ErrorColumns() : 0; };
  return streams;
}

int RunRadioCommand(const CommandLine& line) {
  pc::SteadyClock clock;
  SerialAccess serial;
  if (!serial.Open(line, clock)) return 1;
  files::BackupFolder backups;
  files::JobRecordFile jobs;
  // With --no-backup or its like, noBackup leaves out the job record as well as the backup: both
  // pointers are null. The objects they point to live in this function until the command has
  // returned.
  batch::RadioSetup setup{serial.Opener(),
                          clock,
                          line.noBackup ? nullptr : &backups,
                          [] { return pc::StopSignal() != 0; },
                          [] { return std::string(pc::StopSignalName(pc::StopSignal())); },
                          line.yes,
                          line.noBackup ? nullptr : &jobs};
  // Ctrl-C, SIGTERM and SIGHUP stop the run at its next step; SIGWINCH has
  // the progress lines fit the terminal's new width.
  pc::CatchStopSignals();
  pc::CatchResize();
  batch::Streams streams = StandardStreams();
  const batch::RadioOptions options{line.file,         line.ports,  line.model,  line.output,
                                    line.skipBadPorts, line.verify, line.repeat, line.trace};
  // Stays 1 for an action outside the three below, which RunProgram does not send here.
  int status = 1;
  switch (line.action) {
    case CommandLine::Action::Read:
      status = batch::RunReadCommand(options, streams, setup);
      break;
    case CommandLine::Action::Program:
      status = batch::RunProgramCommand(options, streams, setup);
      break;
    case CommandLine::Action::Verify:
      status = batch::RunVerifyCommand(options, streams, setup);
      break;
    default:
      break;
  }
  // Trouble with the trace is told but leaves the status alone: a read that succeeded still
  // returns what the command gave.
  serial.SayTraceTrouble(line);
  return status;
}

int RunFullScreen(const CommandLine& line) {
  // Both ends must be a terminal, so piping only the output is refused too. This is tested before
  // a simulation or a trace is started, leaving nothing to undo.
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::cerr << "rk570: the programming tool needs a terminal "
                 "(standard input and output are not one)\n";
    return 1;
  }
  PortDevices ports{line.com1, line.com2};
  std::unique_ptr<simulator::SimulatedRadio> simulation;
  if (line.simulate) {
    auto started = simulator::StartSimulatedRadio();
    if (!started) {
      std::cerr << "rk570: cannot start the simulated radio: " << started.error().Reason << "\n";
      return 1;
    }
    simulation = std::move(*started);
    // The simulated radio takes the place of the first port only; the second keeps the device from
    // the command line.
    ports.first = simulation->DevicePath();
  }

  data::ProgramState state;
  pc::SteadyClock clock;
  pc::DirectoryFileSystem files(".");
  const auto printer = pc::MakePrinterConnector(line.printer);
  SerialAccess serial;
  if (!serial.Open(line, clock)) return 1;
  files::BackupFolder backups;
  files::JobRecordFile jobs;
  // Declared outside the try block so that the handlers can still restore the screen. It is null
  // there when creating the terminal was itself what failed.
  std::unique_ptr<terminal::NcursesTerminal> terminal;
  int status = 1;
  try {
    terminal = std::make_unique<terminal::NcursesTerminal>(line.colours);
    ui::Toolkit toolkit(*terminal);
    Session session{state,
                    toolkit,
                    files,
                    clock,
                    *printer,
                    serial.Opener(),
                    line.noBackup ? nullptr : &backups,
                    MenuCommandHooks(),
                    line.noBackup ? nullptr : &jobs};
    StartUp(session, ports);
    terminal->Restore();
    status = 0;
  } catch (const ui::LeaveRequested&) {
    // A request to leave that arrives as an exception is a normal end, so the status is 0; the two
    // handlers below keep the 1 set at the start.
    if (terminal) terminal->Restore();
    status = 0;
  } catch (const ui::FatalToolkitError& fatal) {
    // The screen is given back before the message is written, or the text would land on the
    // full-screen display and be lost with it.
    if (terminal) terminal->Restore();
    std::cerr << "rk570: " << data::EscapeControls(fatal.message) << "\n";
  } catch (const std::exception& failure) {
    if (terminal) terminal->Restore();
    std::cerr << "rk570: " << data::EscapeControls(failure.what()) << "\n";
  }
  // Told after the screen, as the command line tells it.
  serial.SayTraceTrouble(line);
  // Without a simulation the empty Result stands for success, so nothing is printed. A simulation
  // that stopped with an error is reported but does not change the status.
  if (const auto stopped = simulation ? simulation->Stop() : Result<void>(); !stopped) {
    std::cerr << "rk570: the simulated radio stopped: " << stopped.error().Reason << "\n";
  }
  return status;
}

// The CSV settings of import and check: the parser has checked the values.
files::ChannelCsvSettings CsvSettingsOf(const CommandLine& line) {
  // Options that were not given keep the defaults of ChannelCsvSettings. The value() calls count
  // on the parser having accepted the same texts.
  files::ChannelCsvSettings settings;
  if (line.model) settings.Model = *line.model;
  if (line.band) settings.Band = batch::BandOption(*line.band).value();
  if (line.timeout) settings.TimeOutTime = batch::TimeOutOption(*line.timeout).value();
  if (line.highPowerFrom) {
    settings.HighPowerFrom = batch::HighPowerFromOption(*line.highPowerFrom).value();
  }
  return settings;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  pc::InstallSignalHandlers();
  // Skips the program's name: an argc of 3 gives two arguments. An argc of 0 gives an empty list
  // too, without stepping past the end of argv.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.line) {
    // The message may quote an argument: shown escaped, like every outside text.
    std::cerr << "rk570: " << data::EscapeControls(parsed.error) << "\n" << parsed.usage;
    return 2;
  }
  const CommandLine& line = *parsed.line;
  switch (line.action) {
    case CommandLine::Action::Help:
      std::cout << line.help;
      // Printing counts as done only once the output has been written, so a script sees 1 when,
      // say, the disk is full.
      return batch::StandardOutputWritten(std::cout, std::cerr) ? 0 : 1;
    case CommandLine::Action::Version:
      std::cout << "rk570 " << Version << "\n";
      return batch::StandardOutputWritten(std::cout, std::cerr) ? 0 : 1;
    case CommandLine::Action::Image:
      return batch::RunImageCommand(line.file, std::cout, std::cerr);
    case CommandLine::Action::Decode:
      // The parser requires a model for decode; value() would throw without one.
      return batch::RunDecodeCommand(line.file, line.model.value(), std::cin, std::cout, std::cerr);
    case CommandLine::Action::Report:
      return batch::RunReportCommand(line.file, line.name, std::cout, std::cerr);
    case CommandLine::Action::Diff:
      return batch::RunDiffCommand({line.file, line.secondFile}, std::cout, std::cerr);
    case CommandLine::Action::Export:
      // An empty output name means standard output and is passed to export as no name at all.
      return batch::RunExportCommand(
          {line.file, line.output.empty() ? std::nullopt : std::optional(line.output)}, std::cout,
          std::cerr);
    case CommandLine::Action::Import:
      return batch::RunImportCommand({line.file, line.output, CsvSettingsOf(line)}, std::cin,
                                     std::cout, std::cerr);
    case CommandLine::Action::Jobs:
      return batch::RunJobsCommand({.since = line.since, .file = line.jobFile, .csv = line.csv},
                                   std::cout, std::cerr);
    case CommandLine::Action::Check:
      return batch::RunCheckCommand(line.file, CsvSettingsOf(line), std::cin, std::cout, std::cerr);
    case CommandLine::Action::Ports: {
      batch::Streams streams = StandardStreams();
      return batch::RunPortsCommand(line.ports, line.portNamesOnly, streams);
    }
    case CommandLine::Action::Read:
    case CommandLine::Action::Program:
    case CommandLine::Action::Verify:
      return RunRadioCommand(line);
    case CommandLine::Action::Run:
      break;
  }
  // Reached only for Run, the one action that breaks out of the switch instead of returning.
  return RunFullScreen(line);
}

}  // namespace rk570::shell
