#include "shell/program.h"

#include <unistd.h>

#include <exception>
#include <iostream>
#include <memory>

#include "batch/report_command.h"
#include "pc/printer.h"
#include "pc/serial_port.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"
#include "shell/start_up.h"
#include "shell/version.h"
#include "batch/image_command.h"
#include "transfer/simulation.h"
#include "ui/ncurses_terminal.h"

namespace rk570::shell {

namespace {

int RunFullScreen(const CommandLine& line) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::cerr << "rk570: the programming tool needs a terminal "
                 "(standard input and output are not one)\n";
    return 1;
  }
  PortDevices ports{line.com1, line.com2};
  std::unique_ptr<transfer::SimulatedRadio> simulation;
  if (line.simulate) {
    std::string error;
    simulation = transfer::StartSimulatedRadio(error);
    if (!simulation) {
      std::cerr << "rk570: cannot start the simulated radio: " << error << "\n";
      return 1;
    }
    ports.first = simulation->DevicePath();
  }

  data::ProgramState state;
  pc::SteadyClock clock;
  pc::DirectoryFileSystem files(".");
  const auto printer = pc::MakePrinterConnector(line.printer);
  const auto serial = pc::MakeSerialOpener();
  std::unique_ptr<ui::NcursesTerminal> terminal;
  try {
    terminal = std::make_unique<ui::NcursesTerminal>();
    ui::Toolkit toolkit(*terminal);
    Session session{state, toolkit, files, clock, *printer, *serial, MenuCommandHooks()};
    StartUp(session, ports);
    terminal->Restore();
    return 0;
  } catch (const ui::FatalToolkitError& fatal) {
    if (terminal) terminal->Restore();
    std::cerr << "rk570: " << fatal.message << "\n";
  } catch (const std::exception& failure) {
    if (terminal) terminal->Restore();
    std::cerr << "rk570: " << failure.what() << "\n";
  }
  return 1;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.line) {
    std::cerr << "rk570: " << parsed.error << "\n" << UsageText();
    return 2;
  }
  const CommandLine& line = *parsed.line;
  switch (line.action) {
    case CommandLine::Action::Help:
      std::cout << UsageText();
      return 0;
    case CommandLine::Action::Version:
      std::cout << "rk570 " << Version << "\n";
      return 0;
    case CommandLine::Action::Image:
      return batch::RunImageCommand(line.file, std::cout, std::cerr);
    case CommandLine::Action::Decode:
      return batch::RunDecodeCommand(line.file, line.model, std::cin, std::cout, std::cerr);
    case CommandLine::Action::Report:
      return batch::RunReportCommand(line.file, line.name, std::cout, std::cerr);
    case CommandLine::Action::Run:
      break;
  }
  return RunFullScreen(line);
}

}  // namespace rk570::shell
