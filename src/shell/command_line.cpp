#include "shell/command_line.h"

#include <getopt.h>

namespace rk570::shell {

namespace {
enum OptionId { Com1 = 1000, Com2, Printer, Simulate, Help, Version, Model, Name, Colors };

constexpr option Options[] = {
    {"com1", required_argument, nullptr, Com1},
    {"com2", required_argument, nullptr, Com2},
    {"printer", required_argument, nullptr, Printer},
    {"simulate", no_argument, nullptr, Simulate},
    {"colors", required_argument, nullptr, Colors},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {"model", required_argument, nullptr, Model},
    {"name", required_argument, nullptr, Name},
    {nullptr, 0, nullptr, 0},
};

ParsedCommandLine Fail(std::string message) { return {std::nullopt, std::move(message)}; }
}  // namespace

std::string UsageText() {
  return "usage: rk570 [--com1 DEVICE] [--com2 DEVICE] [--printer PATH] [--simulate]\n"
         "             [--colors 8|16|256|truecolor]\n"
         "       rk570 image FILE.DAT\n"
         "       rk570 decode IMAGE.TXT --model P1P2|P3\n"
         "       rk570 report FILE.DAT [--name NAME]\n"
         "       rk570 --help | --version\n"
         "\n"
         "Without a command the full-screen programming tool starts in the current\n"
         "directory.\n"
         "  --com1 DEVICE    serial device used as COM1 (default /dev/ttyS0)\n"
         "  --com2 DEVICE    serial device used as COM2 (default /dev/ttyS1)\n"
         "  --printer PATH   printer device, a file to append to, or \"|command\"\n"
         "                   (default /dev/lp0)\n"
         "  --simulate       a simulated interface box and radio stand in for COM1\n"
         "  --colors N       colours the terminal shows: 8, 16, 256 or truecolor\n"
         "                   (default: found from COLORTERM and TERM)\n"
         "  image FILE.DAT   print the radio data image of a data file\n"
         "  decode IMAGE.TXT decode a radio data image (\"-\" reads standard input)\n"
         "  report FILE.DAT  print the report of a data file\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // getopt_long wants writable C strings, with the program's name first.
  std::vector<std::string> storage;
  storage.reserve(arguments.size() + 1);
  storage.emplace_back("rk570");
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(storage.size());

  CommandLine line;
  bool help = false, version = false, modelGiven = false;
  optind = 0;  // start afresh: the parser keeps its place between calls
  opterr = 0;  // the messages are ours
  for (;;) {
    int index = 0;
    const int id = getopt_long(argc, argv.data(), ":", Options, &index);
    if (id == -1) break;
    switch (id) {
      case Com1: line.com1 = optarg; break;
      case Com2: line.com2 = optarg; break;
      case Printer: line.printer = optarg; break;
      case Simulate: line.simulate = true; break;
      case Colors:
        line.colours = ui::ColourDepthNamed(optarg);
        if (!line.colours) {
          return Fail(std::string("--colors takes 8, 16, 256 or truecolor, not \"") + optarg +
                      "\"");
        }
        break;
      case Help: help = true; break;
      case Version: version = true; break;
      case Model:
        line.model = optarg;
        modelGiven = true;
        break;
      case Name: line.name = optarg; break;
      case ':': return Fail(std::string("option ") + argv[static_cast<std::size_t>(optind - 1)] +
                            " needs a value");
      default:
        // A short option may sit inside a group ("-xy"), so name it by its
        // letter; a long one is the word getopt_long has just passed.
        if (optopt > 0 && optopt < 128) {
          return Fail(std::string("unknown option -") + static_cast<char>(optopt));
        }
        return Fail(std::string("unknown option ") + argv[static_cast<std::size_t>(optind - 1)]);
    }
  }
  if (help) {
    line.action = CommandLine::Action::Help;
    return {line, {}};
  }
  if (version) {
    line.action = CommandLine::Action::Version;
    return {line, {}};
  }
  // getopt_long has moved the words that are no options to the end of argv.
  std::vector<std::string> words(argv.begin() + optind, argv.end() - 1);
  if (words.empty()) {
    if (modelGiven || line.name) return Fail("--model and --name belong to a batch command");
    return {line, {}};
  }
  const std::string& command = words[0];
  if (command != "image" && command != "decode" && command != "report") {
    return Fail("unknown command " + command);
  }
  if (words.size() != 2) return Fail(command + " takes exactly one file");
  line.file = words[1];
  if (command == "image") {
    line.action = CommandLine::Action::Image;
  } else if (command == "decode") {
    line.action = CommandLine::Action::Decode;
    if (!modelGiven) return Fail("decode needs --model P1P2 or --model P3");
    if (line.model != "P1P2" && line.model != "P3") {
      return Fail("--model must be P1P2 or P3, not " + line.model);
    }
  } else {
    line.action = CommandLine::Action::Report;
  }
  if (modelGiven && line.action != CommandLine::Action::Decode) {
    return Fail("--model belongs to the decode command");
  }
  if (line.name && line.action != CommandLine::Action::Report) {
    return Fail("--name belongs to the report command");
  }
  return {line, {}};
}

}  // namespace rk570::shell
