// The command line: options, batch commands and the errors of both.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "data/programming_data.h"

namespace rk570::shell {
namespace {

using Action = CommandLine::Action;

// The model read from --model as the rows below write it.
std::string ModelText(const std::optional<std::int16_t>& model) {
  // A row of the table below that names no model has to compare equal to a command line without
  // one, so the unset optional is turned into the same text as the default of the row's model
  // field. The early return also keeps the dereferences in the next line away from an empty
  // optional.
  if (!model) return "";
  // P1 and P2 share one value, data::P1P2, so a single text stands for both. A value that is
  // neither of the two constants becomes "?", which no row expects, so it shows up as a failed
  // comparison instead of passing for a known model.
  return *model == data::P3 ? "P3" : *model == data::P1P2 ? "P1P2" : "?";
}

// A row states just what differs from the defaults, yet the loop compares the same twelve fields
// for every row. An option that wrongly changed a second field, say --com1 altering com2, would
// therefore fail even though its row never mentions com2.
TEST(CommandLineTest, OptionsAndCommandsAreRecognised) {
  // What a row leaves out is what the command line gives without options.
  struct Case {
    // The rows use designated initialisers, which C++ requires in the order of declaration: the
    // read row gives action, model, ports, output, trace and noBackup in that order. Moving a
    // field here means moving it in the rows as well, and a new field needs a default so that the
    // rows without it keep their meaning.
    std::vector<std::string> arguments;
    Action action = Action::Run;
    std::string com1 = "/dev/ttyS0", com2 = "/dev/ttyS1", printer = "/dev/lp0";
    std::string file = {}, model = {};
    bool simulate = false;
    // Optional, so that a report without --name differs from one with a name given. The row
    // "report B.DAT" expects no value here, while the row with "Site 4" expects that text with its
    // space, as one argument.
    std::optional<std::string> name = {};
    std::vector<std::string> ports = {};
    std::string output = {}, trace = {};
    bool noBackup = false;
  };
  // The rows mix the two ways to give a value, "--com1 X" and "--com2=X", and put options before
  // and after the file. Two edge cases are easy to lose: a lone "-" is a file name and not an
  // option, and --version does not stop the parsing, since the --com1 behind it is still expected
  // to take effect.
  const Case cases[] = {
      {.arguments = {}},
      {.arguments = {"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/7", "--printer", "|lp"},
       .com1 = "/dev/ttyUSB0",
       .com2 = "/dev/pts/7",
       .printer = "|lp"},
      {.arguments = {"--simulate"}, .simulate = true},
      {.arguments = {"--help"}, .action = Action::Help},
      {.arguments = {"--version", "--com1", "x"}, .action = Action::Version, .com1 = "x"},
      {.arguments = {"image", "A.DAT"}, .action = Action::Image, .file = "A.DAT"},
      {.arguments = {"decode", "IMAGE.TXT", "--model", "P3"},
       .action = Action::Decode,
       .file = "IMAGE.TXT",
       .model = "P3"},
      {.arguments = {"decode", "--model=P1P2", "-"},
       .action = Action::Decode,
       .file = "-",
       .model = "P1P2"},
      {.arguments = {"report", "B.DAT"}, .action = Action::Report, .file = "B.DAT"},
      {.arguments = {"report", "B.DAT", "--name", "Site 4"},
       .action = Action::Report,
       .file = "B.DAT",
       .name = std::string("Site 4")},
      {.arguments = {"ports", "/dev/pts/3", "/dev/ttyUSB0"},
       .action = Action::Ports,
       .ports = {"/dev/pts/3", "/dev/ttyUSB0"}},
      {.arguments = {"read", "--port=/dev/ttyUSB0", "--model", "P3", "-o", "R.DAT", "--trace",
                     "t.txt", "--no-backup"},
       .action = Action::Read,
       .model = "P3",
       .ports = {"/dev/ttyUSB0"},
       .output = "R.DAT",
       .trace = "t.txt",
       .noBackup = true},
      {.arguments = {"program", "A.DAT", "--port", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1",
                     "--port", "/dev/ttyUSB2"},
       .action = Action::Program,
       .file = "A.DAT",
       .ports = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}},
      // A --port takes one device: the file may follow it.
      {.arguments = {"program", "--port", "/dev/ttyUSB0", "A.DAT", "--port=/dev/ttyUSB1"},
       .action = Action::Program,
       .file = "A.DAT",
       .ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"}},
      {.arguments = {"verify", "--model", "P1P2", "A.DAT", "--port", "X"},
       .action = Action::Verify,
       .file = "A.DAT",
       .model = "P1P2",
       .ports = {"X"}},
      {.arguments = {"--trace", "screen.txt", "--no-backup", "--simulate"},
       .simulate = true,
       .trace = "screen.txt",
       .noBackup = true},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    // An assertion and not an expectation, because the lines below dereference the parsed line. It
    // ends the test at the first row that is refused and prints the arguments with the parser's
    // own message.
    ASSERT_TRUE(parsed.line.has_value()) << shown << ": " << parsed.error;
    EXPECT_EQ(parsed.line->action, c.action) << shown;
    EXPECT_EQ(parsed.line->com1, c.com1) << shown;
    EXPECT_EQ(parsed.line->com2, c.com2) << shown;
    EXPECT_EQ(parsed.line->printer, c.printer) << shown;
    EXPECT_EQ(parsed.line->file, c.file) << shown;
    // The model is compared as text, so a failure prints "P3" against "P1P2" and not two bare
    // numbers.
    EXPECT_EQ(ModelText(parsed.line->model), c.model) << shown;
    EXPECT_EQ(parsed.line->simulate, c.simulate) << shown;
    EXPECT_EQ(parsed.line->name, c.name) << shown;
    EXPECT_EQ(parsed.line->ports, c.ports) << shown;
    EXPECT_EQ(parsed.line->output, c.output) << shown;
    EXPECT_EQ(parsed.line->trace, c.trace) << shown;
    EXPECT_EQ(parsed.line->noBackup, c.noBackup) << shown;
  }
}

// These commands fill fields that the table above does not compare, such as secondFile, band,
// timeout, since and jobFile, so each is parsed and checked on its own.
TEST(CommandLineTest, DataFileCommandsTakeTheirFilesAndOptions) {
  const ParsedCommandLine diff = ParseCommandLine({"diff", "A.DAT", "b.dat"});
  ASSERT_TRUE(diff.line) << diff.error;
  EXPECT_EQ(diff.line->action, Action::Diff);
  EXPECT_EQ(diff.line->file, "A.DAT");
  // The order of the two files is kept, the first in file and the second in secondFile, and the
  // letter case stays as typed: "b.dat" is not raised to "B.DAT".
  EXPECT_EQ(diff.line->secondFile, "b.dat");

  const ParsedCommandLine exported = ParseCommandLine({"export", "A.DAT", "-o", "A.CSV"});
  ASSERT_TRUE(exported.line) << exported.error;
  EXPECT_EQ(exported.line->action, Action::Export);
  EXPECT_EQ(exported.line->output, "A.CSV");
  // An export is accepted without -o. An import is not: the table of mistakes expects "import
  // needs -o FILE.DAT" for it.
  const ParsedCommandLine toOutput = ParseCommandLine({"export", "A.DAT"});
  ASSERT_TRUE(toOutput.line) << toOutput.error;
  EXPECT_EQ(toOutput.line->output, "");

  // Options stand on both sides of the file here, one joined with "=" and the others separate, and
  // --output fills the same field as the -o of the export above. A.CSV must still be found as the
  // one file, which holds only if the parser knows that --band=VHF does not also take the next
  // argument.
  const ParsedCommandLine imported = ParseCommandLine(
      {"import", "--band=VHF", "A.CSV", "--output", "B.DAT", "--model", "P3", "--timeout", "OFF"});
  ASSERT_TRUE(imported.line) << imported.error;
  EXPECT_EQ(imported.line->action, Action::Import);
  EXPECT_EQ(imported.line->file, "A.CSV");
  EXPECT_EQ(imported.line->output, "B.DAT");
  EXPECT_EQ(ModelText(imported.line->model), "P3");
  EXPECT_EQ(imported.line->band, "VHF");
  EXPECT_EQ(imported.line->timeout, "OFF");
  // An option left out stays unset, so later code can tell "not given" from a given number. The
  // value 4.5 below is kept as the text that was typed, although the parser already refuses texts
  // such as "0" and "5W".
  EXPECT_EQ(imported.line->highPowerFrom, std::nullopt);
  const ParsedCommandLine watts =
      ParseCommandLine({"import", "A.CSV", "-o", "B.DAT", "--high-power-from", "4.5"});
  ASSERT_TRUE(watts.line) << watts.error;
  EXPECT_EQ(watts.line->highPowerFrom, "4.5");

  const ParsedCommandLine checked = ParseCommandLine({"check", "A.CSV", "--band", "UHF"});
  ASSERT_TRUE(checked.line) << checked.error;
  EXPECT_EQ(checked.line->action, Action::Check);
  EXPECT_EQ(checked.line->file, "A.CSV");
  EXPECT_EQ(checked.line->band, "UHF");

  // The --file of this command goes to jobFile and not to file, as jobs takes no file of its own.
  // The date is kept as text but is checked against the calendar: 2026-02-28 passes here, while
  // 2026-02-30 is among the mistakes below.
  const ParsedCommandLine jobs =
      ParseCommandLine({"jobs", "--since", "2026-02-28", "--file", "FLEET.DAT", "--csv"});
  ASSERT_TRUE(jobs.line) << jobs.error;
  EXPECT_EQ(jobs.line->action, Action::Jobs);
  EXPECT_EQ(jobs.line->since, "2026-02-28");
  EXPECT_EQ(jobs.line->jobFile, "FLEET.DAT");
  EXPECT_TRUE(jobs.line->csv);
  // Here --verify is a switch of the program command and sets a flag; the action remains that of
  // program. The separate verify command has its own action and refuses this switch. The last line
  // of the group shows that the flag stays false unless asked for.
  const ParsedCommandLine production =
      ParseCommandLine({"program", "A.DAT", "--port", "A", "--port", "B", "--verify", "--repeat"});
  ASSERT_TRUE(production.line) << production.error;
  EXPECT_TRUE(production.line->verify);
  EXPECT_TRUE(production.line->repeat);
  EXPECT_FALSE(ParseCommandLine({"program", "A.DAT", "--port", "A"}).line->verify);
  // With more than one port the output name must contain {port}, otherwise the command is refused.
  // The parser leaves the placeholder as it is: the expected output still reads "R-{port}.DAT".
  const ParsedCommandLine readAll = ParseCommandLine(
      {"read", "--port", "A", "--port", "B", "--model", "P3", "-o", "R-{port}.DAT"});
  ASSERT_TRUE(readAll.line) << readAll.error;
  EXPECT_EQ(readAll.line->ports, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(readAll.line->output, "R-{port}.DAT");
  const ParsedCommandLine allJobs = ParseCommandLine({"jobs"});
  ASSERT_TRUE(allJobs.line) << allJobs.error;
  EXPECT_EQ(allJobs.line->since, std::nullopt);
  EXPECT_FALSE(allJobs.line->csv);
}

TEST(CommandLineTest, PortsNamesAsksForTheDeviceNamesAlone) {
  const ParsedCommandLine names = ParseCommandLine({"ports", "--names", "/dev/pts/3"});
  ASSERT_TRUE(names.line) << names.error;
  EXPECT_EQ(names.line->action, Action::Ports);
  EXPECT_TRUE(names.line->portNamesOnly);
  // --names takes no value, so the argument after it counts as a device. If it were parsed as an
  // option with a value, /dev/pts/3 would be swallowed and the list of ports would be empty.
  EXPECT_EQ(names.line->ports, std::vector<std::string>{"/dev/pts/3"});
  EXPECT_FALSE(ParseCommandLine({"ports"}).line->portNamesOnly);
  EXPECT_EQ(ParseCommandLine({"ports", "--names=no"}).error, "unknown option --names=no");
  // This read lacks its --model too, yet the message is about --names: an option of the wrong
  // command is reported before a required one that is absent.
  EXPECT_EQ(ParseCommandLine({"read", "--port", "A", "--names"}).error,
            "--names belongs to the ports command");
}

TEST(CommandLineTest, ColorsOverrideWhatTheTerminalIsFoundToShow) {
  // The unset optional is what leaves the choice to the terminal. A default depth in its place
  // could not be told from one chosen with --colors.
  EXPECT_FALSE(ParseCommandLine({}).line->colours) << "found from the terminal by default";
  const std::pair<const char*, terminal::ColourDepth> cases[] = {
      {"8", terminal::ColourDepth::Eight},
      {"16", terminal::ColourDepth::Sixteen},
      {"256", terminal::ColourDepth::Palette256},
      {"truecolor", terminal::ColourDepth::TrueColour},
  };
  for (const auto& [name, depth] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine({"--colors", name});
    ASSERT_TRUE(parsed.line.has_value()) << name << ": " << parsed.error;
    // Comparing the optional with a plain depth also fails when it is unset, so an accepted but
    // ignored --colors does not pass.
    EXPECT_EQ(parsed.line->colours, depth) << name;
  }
}

// The messages are compared whole, so the table fixes their wording and also which mistake wins
// when a line has several. In "--port /dev/ttyUSB0 image A.DAT" the option is both before the
// command and foreign to it, and the foreign option is what gets reported; "goes after the
// command" is for options the command would accept.
TEST(CommandLineTest, MistakesGiveOneLineMessages) {
  // Some rows mark the edge of a rule. For --timeout, 2.25 lies within 0.5 to 8.5 but off the
  // steps of 0.5, while 9 is on a step but beyond the range. "-xy" is read as a group of short
  // options, so the message names just "-x". In "-oA.DAT" the value is joined to the letter, and
  // the parser gets past it to complain about the band.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--com1"}, "option --com1 needs a value"},
      {{"-x"}, "unknown option -x"},
      {{"-xy"}, "unknown option -x"},
      {{"--com1", "A", "-qz"}, "unknown option -q"},
      {{"--help=x"}, "unknown option --help=x"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"image"}, "image takes exactly one file"},
      {{"image", "A.DAT", "B.DAT"}, "image takes exactly one file"},
      {{"decode", "IMAGE.TXT"}, "decode needs --model P1P2 or --model P3"},
      {{"decode", "IMAGE.TXT", "--model", "P4"},
       "--model must be P1P2, P1/P2, P1, P2 or P3, not P4"},
      {{"decode", "IMAGE.TXT", "--model", ""}, "--model must be P1P2, P1/P2, P1, P2 or P3, not "},
      {{"image", "A.DAT", "--name", "x"}, "--name belongs to the report command"},
      {{"report", "A.DAT", "--model", "P3"},
       "--model belongs to the decode, read, program, verify and import commands"},
      {{"--model", "P3"}, "--model belongs to a batch command"},
      {{"--name", "x"}, "--name belongs to a batch command"},
      {{"-o", "X.CSV"}, "-o belongs to a batch command"},
      {{"--band", "UHF"}, "--band belongs to a batch command"},
      // Before its command an option would be left unused: the file would be
      // written with the default model, to standard output, ...
      {{"--model", "P3", "import", "A.CSV", "-o", "A.DAT"},
       "--model goes after the command: rk570 import ... --model"},
      {{"-o", "X.CSV", "export", "A.DAT"}, "-o goes after the command: rk570 export ... -o"},
      {{"--timeout", "2.5", "import", "A.CSV", "-o", "A.DAT"},
       "--timeout goes after the command: rk570 import ... --timeout"},
      {{"--name", "x", "report", "A.DAT"},
       "--name goes after the command: rk570 report ... --name"},
      {{"--port", "/dev/ttyUSB0", "read", "--model", "P3"},
       "--port goes after the command: rk570 read ... --port"},
      {{"--port", "/dev/ttyUSB0", "image", "A.DAT"},
       "--port belongs to the read, program and verify commands"},
      {{"diff", "A.DAT"}, "diff takes exactly two files"},
      {{"diff", "A.DAT", "B.DAT", "C.DAT"}, "diff takes exactly two files"},
      {{"export", "A.DAT", "B.DAT"}, "export takes exactly one file"},
      {{"diff", "A.DAT", "B.DAT", "-o", "X"}, "-o belongs to the read, export and import commands"},
      {{"export", "A.DAT", "--band", "UHF"}, "--band belongs to the import and check commands"},
      {{"check"}, "check takes exactly one file"},
      {{"check", "A.DAT", "B.DAT"}, "check takes exactly one file"},
      {{"check", "A.CSV", "--band", "HF"}, "--band must be UHF or VHF, not HF"},
      {{"check", "A.CSV", "--high-power-from", "3"},
       "--high-power-from belongs to the import command"},
      {{"import", "A.CSV", "-o", "A.DAT", "--high-power-from", "0"},
       "--high-power-from must be a number of watts above 0, not 0"},
      {{"import", "A.CSV", "-o", "A.DAT", "--high-power-from", "5W"},
       "--high-power-from must be a number of watts above 0, not 5W"},
      {{"export", "A.DAT", "--model", "P3"},
       "--model belongs to the decode, read, program, verify and import commands"},
      {{"import", "A.CSV"}, "import needs -o FILE.DAT"},
      {{"export", "A.DAT", "-o", ""}, "-o needs a file name"},
      {{"import", "A.CSV", "-o", "A.DAT", "--model", "P1P3"},
       "--model must be P1P2, P1/P2, P1, P2 or P3, not P1P3"},
      {{"import", "A.CSV", "-oA.DAT", "--band", "shf"}, "--band must be UHF or VHF, not shf"},
      {{"import", "A.CSV", "-o", "A.DAT", "--timeout", "2.25"},
       "--timeout must be OFF or 0.5 to 8.5 minutes in steps of 0.5, not 2.25"},
      {{"import", "A.CSV", "-o", "A.DAT", "--timeout", "9"},
       "--timeout must be OFF or 0.5 to 8.5 minutes in steps of 0.5, not 9"},
      {{"--colors", "24bit"}, "--colors takes 8, 16, 256 or truecolor, not \"24bit\""},
      {{"jobs", "--since", "2026-02-30"}, "--since must be a date YYYY-MM-DD, not 2026-02-30"},
      {{"jobs", "--since", "30.12.2026"}, "--since must be a date YYYY-MM-DD, not 30.12.2026"},
      {{"jobs", "FLEET.DAT"}, "jobs takes no file (--file NAME picks a file's jobs)"},
      {{"jobs", "--csv=yes"}, "unknown option --csv=yes"},
  };
  for (const auto& [arguments, message] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_FALSE(parsed.line.has_value()) << ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.error, message);
    // Stated apart from the table, so that a future row whose expected text has a line break in it
    // fails as well.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

// Several rows leave out more than one thing, and so pin the order of the checks. A bare "read"
// has neither port nor model and is told about the port; with two ports and neither -o nor --model
// it is told about -o; with one port alone it is told about the model. Reordering the checks in
// the parser changes these messages.
TEST(CommandLineTest, RadioCommandMistakesAreUsageErrors) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"read"}, "read needs --port DEVICE"},
      {{"read", "--port", "A", "--port", "B"},
       "read with several ports needs -o with {port} in it (-o 'R-{port}.DAT')"},
      {{"read", "--port", "A", "--port", "B", "-o", "R.DAT"},
       "read with several ports needs -o with {port} in it (-o 'R-{port}.DAT')"},
      {{"verify", "A.DAT", "--port", "A", "--port", "A"}, "--port A is given twice"},
      {{"verify", "A.DAT", "--port", "A", "--verify"}, "--verify belongs to the program command"},
      {{"program", "A.DAT", "--port", "A", "--repeat=yes"}, "unknown option --repeat=yes"},
      {{"read", "X.DAT", "--port", "A"}, "read takes no file (-o FILE names the output)"},
      {{"read", "--port", "A", "X.DAT"}, "read takes no file (-o FILE names the output)"},
      {{"program", "A.DAT"}, "program needs --port DEVICE"},
      {{"program", "--port", "A"}, "program takes exactly one file"},
      {{"program", "A.DAT", "--port", "A", "--port", "A"}, "--port A is given twice"},
      {{"verify", "A.DAT", "--port", "A", "--model", "P12"},
       "--model must be P1P2, P1/P2, P1, P2 or P3, not P12"},
      {{"read", "--port", "A"}, "read needs --model P1P2 or --model P3"},
      {{"read", "--port", "A", "-o", "R.DAT", "--model"}, "option --model needs a value"},
      {{"verify", "A.DAT", "--port"}, "option --port needs a value"},
      {{"read", "--port", "A", "-o"}, "option -o needs a value"},
      {{"export", "A.DAT", "--output"}, "option --output needs a value"},
      {{"program", "A.DAT", "--port", "A", "--bogus"}, "unknown option --bogus"},
      {{"image", "A.DAT", "--port", "A"},
       "--port belongs to the read, program and verify commands"},
      {{"--no-backup=yes"}, "unknown option --no-backup=yes"},
      {{"read", "--port", "A", "--repeat"}, "--repeat belongs to the program command"},
      {{"export", "A.DAT", "--yes"}, "--yes belongs to the read, program and verify commands"},
      {{"read", "--port", "A", "--yes=no"}, "unknown option --yes=no"},
      // Standard input cannot give the data file and answer the prompts.
      {{"program", "-", "--port", "A"},
       "program reads the data file from standard input, which then cannot answer its prompts: "
       "add --yes"},
      {{"verify", "-", "--port", "A"},
       "verify reads the data file from standard input, which then cannot answer its prompts: "
       "add --yes"},
  };
  // Both results are checked: the line must be absent and the message must match to the letter. A
  // parser that filled in an error but still returned a line would fail the first check.
  for (const auto& [arguments, message] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_FALSE(parsed.line.has_value()) << ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.error, message);
  }
}

TEST(CommandLineTest, RadioCommandsTakeYesAndSkipBadPortsWhenAsked) {
  struct Case {
    std::vector<std::string> arguments;
    // Neither flag has a default here, so each row spells out both, in this order. That way a row
    // for --yes also shows that skipBadPorts stays false, and the other way round.
    bool yes, skipBadPorts;
  };
  // The "verify -" row is the counterpart of the refused one in the test above: with --yes there
  // are no prompts to answer, so standard input is free to give the data file. --yes is tried
  // before and after the other arguments, and --skip-bad-ports is accepted with a single port too.
  const Case cases[] = {
      {{"read", "--port", "A", "--model", "P3"}, false, false},
      {{"read", "--yes", "--port", "A", "--model", "P3"}, true, false},
      {{"verify", "A.DAT", "--port", "A", "--yes"}, true, false},
      {{"program", "A.DAT", "--port", "A", "--port", "B", "--skip-bad-ports"}, false, true},
      {{"program", "--yes", "A.DAT", "--skip-bad-ports", "--port", "A"}, true, true},
      {{"verify", "-", "--port", "A", "--yes"}, true, false},
      {{"read", "--port", "A", "--port", "B", "-o", "R-{port}.DAT", "--model", "P3",
        "--skip-bad-ports"},
       false,
       true},
      {{"verify", "A.DAT", "--skip-bad-ports", "--port", "A", "--port", "B"}, false, true},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    ASSERT_TRUE(parsed.line) << ::testing::PrintToString(c.arguments) << ": " << parsed.error;
    EXPECT_EQ(parsed.line->yes, c.yes) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.line->skipBadPorts, c.skipBadPorts) << ::testing::PrintToString(c.arguments);
  }
}

// A command's help opens with the synopsis the usage text gives it.
TEST(CommandLineTest, EachCommandHasItsOwnHelp) {
  for (const char* command : {"image", "decode", "report", "ports", "read", "program", "verify",
                              "diff", "export", "import", "check", "jobs"}) {
    // No file, port or model is given, and the line is still accepted: --help is served before a
    // command's own demands are checked. Without that, "read --help" would end in "read needs
    // --port DEVICE".
    const ParsedCommandLine parsed = ParseCommandLine({command, "--help"});
    ASSERT_TRUE(parsed.line.has_value()) << command << ": " << parsed.error;
    EXPECT_EQ(parsed.line->action, Action::Help);
    const std::string& help = parsed.line->help;
    // The blank at the end makes the command a whole word, so that a longer name beginning with
    // the same letters does not match.
    const std::string usage = std::string("Usage: rk570 ") + command + " ";
    // Has to hold before the position is used: the arithmetic on start below makes sense only for
    // a match that was found.
    ASSERT_NE(help.find(usage), std::string::npos) << help;
    const std::size_t start = help.find(usage);
    const std::size_t end = help.find("\n\n", start);
    // The first 7 characters, "Usage: ", are replaced by 7 blanks, the indent a synopsis has in
    // the full usage text. The length end + 1 - start - 7 keeps the first of the two line breaks:
    // with start 40 and end 100 it takes 54 characters, 47 to 100. Keeping that break means the
    // synopsis must end where the line ends in the usage text, so one that merely begins the same
    // way is not enough.
    const std::string synopsis = "       " + help.substr(start + 7, end + 1 - start - 7);
    EXPECT_NE(UsageText().find(synopsis), std::string::npos) << synopsis;
    // Its first line is the one the usage text lists it with.
    const std::string summary = help.substr(0, help.find('\n'));
    // The line break and two blanks tie the match to the start of a line in the command list, so a
    // mention of the command inside a sentence does not count. This search and the next are
    // independent of each other; the column of the summary is checked in the next test.
    EXPECT_NE(UsageText().find(std::string("\n  ") + command + " "), std::string::npos);
    EXPECT_NE(UsageText().find(" " + summary), std::string::npos) << summary;
  }
  const ParsedCommandLine program = ParseCommandLine({"program", "--help"});
  EXPECT_NE(program.line->help.find("--port DEVICE"), std::string::npos);
  // The general help travels in the same field as a command's help, so a caller can print help
  // without asking which of the two it got.
  EXPECT_EQ(ParseCommandLine({"--help"}).line->help, UsageText());
}

// A command's help reads whole at 80 columns: a long description goes on
// under itself, between words, and keeps all of them.
TEST(CommandLineTest, EachCommandsHelpFitsEightyColumns) {
  // Undoes the line breaking, so that a description can be searched for wherever it was broken:
  // "with an\n      interface" becomes "with an interface". A word split in two or lost at a break
  // would still make the search fail.
  const auto oneSpaced = [](const std::string& text) {
    std::string spaced;
    for (char c : text) {
      const bool blank = c == ' ' || c == '\n';
      // Skips a blank at the very start and one that follows another, which leaves a single blank
      // per run. The blank kept is written as a space even where the run began with a line break.
      if (blank && (spaced.empty() || spaced.back() == ' ')) continue;
      spaced += blank ? ' ' : c;
    }
    return spaced;
  };
  const struct {
    const char* command;
    const char* description;  // one long enough to be broken
  } cases[] = {
      {"ports", "only the devices' names, one a line, without opening them"},
      {"read", "take every instruction as done, without waiting for Enter"},
      {"program", "read every radio back after the passes and compare it with what was sent"},
      {"verify", "a serial device with an interface box and radio (repeatable)"},
      {"import", "a Power in watts is High from WATTS up, Low below (default: 2)"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine({c.command, "--help"});
    ASSERT_TRUE(parsed.line.has_value()) << c.command << ": " << parsed.error;
    const std::string& help = parsed.line->help;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      // getline drops the line break, so a line may have 80 characters of its own. size() counts
      // bytes, which equals columns for plain ASCII text.
      EXPECT_LE(line.size(), 80u) << c.command << ": " << line;
    }
    EXPECT_NE(oneSpaced(help).find(c.description), std::string::npos) << help;
  }
  // The usage of them all too, each command's summary in the summaries' column.
  std::vector<std::string> usage;
  std::istringstream text(UsageText());
  for (std::string line; std::getline(text, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    // The lines are kept because the loop below looks up each command's summary among them and
    // needs its position within the line.
    usage.push_back(line);
  }
  for (const char* command : {"image", "decode", "report", "ports", "read", "program", "verify",
                              "diff", "export", "import", "check", "jobs", "help"}) {
    const std::string help = ParseCommandLine({command, "--help"}).line->help;
    const std::string summary = help.substr(0, help.find('\n'));
    // The search is by summary and not by command name, since a name like "read" can also occur in
    // other lines of the usage. It finds the first line holding the summary, so no earlier line
    // may contain the same words.
    const auto line = std::find_if(usage.begin(), usage.end(), [&](const std::string& l) {
      return l.find(summary) != std::string::npos;
    });
    ASSERT_NE(line, usage.end()) << summary;
    // Counted from 0, so the summary begins in the 20th column. Together with the limit of 80 this
    // leaves at most 61 characters for a summary; a longer one fails the width check above.
    EXPECT_EQ(line->find(summary), 19u) << *line;
  }
}

// Option values as people type them: the model by any of its names, the
// band and the time-out in any letter case.
TEST(CommandLineTest, OptionValuesInAnyLetterCase) {
  // Ten spellings for two values: P1, P2 and both joined forms all mean data::P1P2, and just P3
  // stands by itself.
  const std::pair<const char*, std::int16_t> models[] = {
      {"P1P2", data::P1P2}, {"p1p2", data::P1P2}, {"P1/P2", data::P1P2}, {"p1/p2", data::P1P2},
      {"P1", data::P1P2},   {"p1", data::P1P2},   {"P2", data::P1P2},    {"p2", data::P1P2},
      {"P3", data::P3},     {"p3", data::P3},
  };
  for (const auto& [text, model] : models) {
    // The five commands that take --model, each with the least it needs to be accepted, so that a
    // refusal can only come from the spelling of the model. With ten spellings this makes 50
    // command lines.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"decode", "-", "--model", text},
          std::vector<std::string>{"read", "--port", "A", "--model", text},
          std::vector<std::string>{"program", "A.DAT", "--port", "A", "--model", text},
          std::vector<std::string>{"verify", "A.DAT", "--port", "A", "--model", text},
          std::vector<std::string>{"import", "A.CSV", "-o", "A.DAT", "--model", text}}) {
      const ParsedCommandLine parsed = ParseCommandLine(arguments);
      ASSERT_TRUE(parsed.line) << ::testing::PrintToString(arguments) << ": " << parsed.error;
      EXPECT_EQ(parsed.line->model, model) << ::testing::PrintToString(arguments);
    }
  }
  for (const char* band : {"uhf", "Vhf", "UHF"}) {
    const ParsedCommandLine parsed =
        ParseCommandLine({"import", "A.CSV", "-o", "A.DAT", "--band", band, "--timeout", "off"});
    ASSERT_TRUE(parsed.line) << band << ": " << parsed.error;
    // The band is accepted in any letter case but stored as typed: "uhf" comes back as "uhf". Code
    // that uses this field must therefore not compare it with "UHF" alone.
    EXPECT_EQ(parsed.line->band, band);
  }
  for (const char* timeout : {"off", "Off", "OFF", "2.5"}) {
    EXPECT_TRUE(ParseCommandLine({"import", "A.CSV", "-o", "A.DAT", "--timeout", timeout}).line)
        << timeout;
  }
}

// Under a mistake comes the usage of the command it was made in; the whole
// list only when no command is named.
TEST(CommandLineTest, AMistakeShowsTheUsageOfItsCommand) {
  // The second value is the command whose short usage is expected, left empty where the whole list
  // is. A word counts as the command only if no option before it has taken it as a value, and an
  // unknown command such as "frobnicate" counts as none.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"import", "A.CSV"}, "import"},
      {{"read", "--port", "A", "--bogus"}, "read"},
      {{"diff", "A.DAT", "--model", "P3"}, "diff"},
      {{"--com1", "read", "image"}, "image"},  // "read" is --com1's device
      {{"--model", "P4", "read"}, "read"},     // a batch command's option given before it
      {{"verify", "A.DAT", "--no-backup=yes"}, "verify"},
      {{"help", "frobnicate"}, "help"},
      {{"--bogus"}, ""},
      {{"frobnicate", "A.DAT"}, ""},
  };
  for (const auto& [arguments, command] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    const std::string shown = ::testing::PrintToString(arguments);
    ASSERT_FALSE(parsed.line) << shown;
    if (command.empty()) {
      EXPECT_EQ(parsed.usage, UsageText()) << shown;
      // The checks below are for a single command's usage and would fail on the whole list, which
      // is compared in full above.
      continue;
    }
    // rfind with position 0 can match only at the very start, so this is a "begins with" test: 0
    // when it does, npos otherwise. Note the small "usage:" under a mistake, against the "Usage:"
    // with which a command's help gives its synopsis.
    EXPECT_EQ(parsed.usage.rfind("usage: rk570 " + command + " ", 0), 0u) << shown << parsed.usage;
    EXPECT_NE(parsed.usage.find("rk570 help " + command + " lists its options\n"),
              std::string::npos)
        << parsed.usage;
    // The export command stands in for the rest of the list: its name appearing would mean that
    // the full usage was printed. This works because no row makes its mistake in export; such a
    // row would need another marker.
    EXPECT_EQ(parsed.usage.find("rk570 export"), std::string::npos) << shown << parsed.usage;
  }
}

// -h wherever --help works, and `help [COMMAND]` prints the same.
TEST(CommandLineTest, HelpByEveryName) {
  // Returns the help text so that the different spellings can be compared directly. It uses EXPECT
  // and not ASSERT because a failing ASSERT returns without a value, which does not compile in a
  // lambda that returns a string.
  const auto helpOf = [](const std::vector<std::string>& arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_TRUE(parsed.line) << ::testing::PrintToString(arguments) << ": " << parsed.error;
    // EXPECT lets the lambda go on after a failure, so the missing line has to be caught here
    // before it is dereferenced. The type is written out because both returns must deduce to
    // std::string.
    if (!parsed.line) return std::string();
    EXPECT_EQ(parsed.line->action, Action::Help) << ::testing::PrintToString(arguments);
    return parsed.line->help;
  };
  EXPECT_EQ(helpOf({"-h"}), UsageText());
  EXPECT_EQ(helpOf({"help"}), UsageText());
  for (const char* command : {"image", "decode", "report", "ports", "read", "program", "verify",
                              "diff", "export", "import", "help"}) {
    const std::string help = helpOf({command, "--help"});
    EXPECT_NE(help.find(std::string("Usage: rk570 ") + command), std::string::npos) << help;
    // The text from "COMMAND --help" is the reference for the two other spellings, so all three
    // must agree to the letter.
    EXPECT_EQ(helpOf({command, "-h"}), help) << command;
    EXPECT_EQ(helpOf({"help", command}), help) << command;
    // "--port DEVICE ..." only where a command takes several.
    const std::string name = command;
    const bool several = name == "program" || name == "read" || name == "verify";
    // Checked in both directions: the three commands must show the dots and the others must not.
    // ports takes several devices as well, but as plain arguments without --port, so it belongs to
    // the others.
    EXPECT_EQ(help.find("--port DEVICE ...") != std::string::npos, several) << help;
  }
  // help accepts no command or one. A single unknown name gets the same message as an unknown
  // command typed directly, and two names are refused even though both exist.
  const std::pair<std::vector<std::string>, std::string> mistakes[] = {
      {{"help", "frobnicate"}, "unknown command frobnicate"},
      {{"help", "read", "verify"}, "help takes at most one command"},
  };
  for (const auto& [arguments, message] : mistakes) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_FALSE(parsed.line) << ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.error, message);
  }
}

}  // namespace
}  // namespace rk570::shell
