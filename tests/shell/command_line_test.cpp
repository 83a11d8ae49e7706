// The command line: options, batch commands and the errors of both.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace rk570::shell {
namespace {

using Action = CommandLine::Action;

// One table covers options and commands: each row gives the arguments and the complete result, so
// an option that disturbs a field it should leave alone is caught too.
TEST(CommandLineTest, OptionsAndCommandsAreRecognised) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string com1, com2, printer, file, model;
    bool simulate;
    // Without --name this stays an empty optional, which is not the same as an empty string.
    std::optional<std::string> name;
    // These last members have defaults, so a row that does not need them can stop after `name`.
    // Rows are filled by position: a member added anywhere but at the end shifts the values of the
    // rows that reach that far.
    std::vector<std::string> ports = {};
    std::string output = {}, trace = {};
    bool noBackup = false;
  };
  // The first row, with no arguments, fixes the defaults that most later rows repeat. A value may
  // follow its option or be joined to it with "=", as with --com1 and --com2 in the second row.
  // After --version the remaining options are still read, so com1 becomes "x", and a lone "-"
  // counts as a file name, not as an option.
  const Case cases[] = {
      {{}, Action::Run, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "", "", false, {}},
      {{"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/7", "--printer", "|lp"},
       Action::Run,
       "/dev/ttyUSB0",
       "/dev/pts/7",
       "|lp",
       "",
       "",
       false,
       {}},
      {{"--simulate"}, Action::Run, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "", "", true, {}},
      {{"--help"}, Action::Help, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "", "", false, {}},
      {{"--version", "--com1", "x"},
       Action::Version,
       "x",
       "/dev/ttyS1",
       "/dev/lp0",
       "",
       "",
       false,
       {}},
      {{"image", "A.DAT"},
       Action::Image,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "A.DAT",
       "",
       false,
       {}},
      {{"decode", "IMAGE.TXT", "--model", "P3"},
       Action::Decode,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "IMAGE.TXT",
       "P3",
       false,
       {}},
      {{"decode", "--model=P1P2", "-"},
       Action::Decode,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "-",
       "P1P2",
       false,
       {}},
      {{"report", "B.DAT"},
       Action::Report,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "B.DAT",
       "",
       false,
       {}},
      {{"report", "B.DAT", "--name", "Site 4"},
       Action::Report,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "B.DAT",
       "",
       false,
       std::string("Site 4")},
      {{"ports", "/dev/pts/3", "/dev/ttyUSB0"},
       Action::Ports,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "",
       "",
       false,
       {},
       {"/dev/pts/3", "/dev/ttyUSB0"}},
      {{"read", "--port=/dev/ttyUSB0", "--model", "P3", "-o", "R.DAT", "--trace", "t.txt",
        "--no-backup"},
       Action::Read,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "",
       "P3",
       false,
       {},
       {"/dev/ttyUSB0"},
       "R.DAT",
       "t.txt",
       true},
      {{"program", "A.DAT", "--port", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1", "--port",
        "/dev/ttyUSB2"},
       Action::Program,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "A.DAT",
       "",
       false,
       {},
       {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}},
      // A --port takes one device: the file may follow it.
      {{"program", "--port", "/dev/ttyUSB0", "A.DAT", "--port=/dev/ttyUSB1"},
       Action::Program,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "A.DAT",
       "",
       false,
       {},
       {"/dev/ttyUSB0", "/dev/ttyUSB1"}},
      {{"verify", "--model", "P1P2", "A.DAT", "--port", "X"},
       Action::Verify,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "A.DAT",
       "P1P2",
       false,
       {},
       {"X"}},
      {{"--trace", "screen.txt", "--no-backup", "--simulate"},
       Action::Run,
       "/dev/ttyS0",
       "/dev/ttyS1",
       "/dev/lp0",
       "",
       "",
       true,
       {},
       {},
       "",
       "screen.txt",
       true},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    // The line is read through the optional below, so the test has to stop here when parsing
    // failed; the message shows the arguments and the parser's error.
    ASSERT_TRUE(parsed.line.has_value()) << shown << ": " << parsed.error;
    EXPECT_EQ(parsed.line->action, c.action) << shown;
    EXPECT_EQ(parsed.line->com1, c.com1) << shown;
    EXPECT_EQ(parsed.line->com2, c.com2) << shown;
    EXPECT_EQ(parsed.line->printer, c.printer) << shown;
    EXPECT_EQ(parsed.line->file, c.file) << shown;
    EXPECT_EQ(parsed.line->model, c.model) << shown;
    EXPECT_EQ(parsed.line->simulate, c.simulate) << shown;
    EXPECT_EQ(parsed.line->name, c.name) << shown;
    // The devices of the ports command and the values of --port end up in the same list, in the
    // order they were given.
    EXPECT_EQ(parsed.line->ports, c.ports) << shown;
    EXPECT_EQ(parsed.line->output, c.output) << shown;
    EXPECT_EQ(parsed.line->trace, c.trace) << shown;
    EXPECT_EQ(parsed.line->noBackup, c.noBackup) << shown;
  }
}

// The two files of diff keep their order, the first in `file` and the second in `secondFile`, and
// their spelling: "b.dat" is not put into capitals.
TEST(CommandLineTest, DataFileCommandsTakeTheirFilesAndOptions) {
  const ParsedCommandLine diff = ParseCommandLine({"diff", "A.DAT", "b.dat"});
  ASSERT_TRUE(diff.line) << diff.error;
  EXPECT_EQ(diff.line->action, Action::Diff);
  EXPECT_EQ(diff.line->file, "A.DAT");
  EXPECT_EQ(diff.line->secondFile, "b.dat");

  const ParsedCommandLine exported = ParseCommandLine({"export", "A.DAT", "-o", "A.CSV"});
  ASSERT_TRUE(exported.line) << exported.error;
  EXPECT_EQ(exported.line->action, Action::Export);
  EXPECT_EQ(exported.line->output, "A.CSV");
  // For export the output is optional and an empty name stands for none given, whereas import
  // without -o is an error.
  const ParsedCommandLine toOutput = ParseCommandLine({"export", "A.DAT"});
  ASSERT_TRUE(toOutput.line) << toOutput.error;
  EXPECT_EQ(toOutput.line->output, "");

  // Mixes the forms on purpose: an option before the file, "=" and a separate value, and --output
  // as the long form of -o. The time-out stays text here, so "OFF" comes through as written.
  const ParsedCommandLine imported = ParseCommandLine(
      {"import", "--band=VHF", "A.CSV", "--output", "B.DAT", "--model", "P3", "--timeout", "OFF"});
  ASSERT_TRUE(imported.line) << imported.error;
  EXPECT_EQ(imported.line->action, Action::Import);
  EXPECT_EQ(imported.line->file, "A.CSV");
  EXPECT_EQ(imported.line->output, "B.DAT");
  EXPECT_EQ(imported.line->model, "P3");
  EXPECT_EQ(imported.line->band, "VHF");
  EXPECT_EQ(imported.line->timeout, "OFF");
}

TEST(CommandLineTest, ColorsOverrideWhatTheTerminalIsFoundToShow) {
  // An empty optional means that no depth was asked for, which differs from each of the four
  // depths below.
  EXPECT_FALSE(ParseCommandLine({}).line->colours) << "found from the terminal by default";
  const std::pair<const char*, ui::ColourDepth> cases[] = {
      {"8", ui::ColourDepth::Eight},
      {"16", ui::ColourDepth::Sixteen},
      {"256", ui::ColourDepth::Palette256},
      {"truecolor", ui::ColourDepth::TrueColour},
  };
  for (const auto& [name, depth] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine({"--colors", name});
    ASSERT_TRUE(parsed.line.has_value()) << name << ": " << parsed.error;
    // Comparing the optional with a plain value also fails when it is empty, so a --colors that
    // was read but not stored would be noticed.
    EXPECT_EQ(parsed.line->colours, depth) << name;
  }
}

// The messages are compared word for word, so a change of wording in the parser has to be made
// here as well. Several rows hold similar mistakes to keep their messages apart: "--com1" with
// nothing after it needs a value, while "-o" with an empty string has a value but needs a file
// name.
TEST(CommandLineTest, MistakesGiveOneLineMessages) {
  // Short options are read letter by letter, so "-xy" is reported as -x and "-qz" as -q, while a
  // long option such as --help=x is named whole. "-oA.DAT" is accepted as -o with its value, which
  // is why that row gets as far as the complaint about the band. For the time-out, 2.25 is in
  // range but off the 0.5 steps, and 9 is on a step but above 8.5. Band names are matched by case,
  // so "uhf" is refused.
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
      {{"decode", "IMAGE.TXT", "--model", "P2"}, "--model must be P1P2 or P3, not P2"},
      {{"image", "A.DAT", "--name", "x"}, "--name belongs to the report command"},
      {{"report", "A.DAT", "--model", "P3"},
       "--model belongs to the decode, read, program, verify and import commands"},
      {{"--model", "P3"}, "--model belongs to a batch command"},
      {{"--name", "x"}, "--name belongs to a batch command"},
      {{"-o", "X.CSV"}, "-o belongs to a batch command"},
      {{"--band", "UHF"}, "--band belongs to a batch command"},
      {{"diff", "A.DAT"}, "diff takes exactly two files"},
      {{"diff", "A.DAT", "B.DAT", "C.DAT"}, "diff takes exactly two files"},
      {{"export", "A.DAT", "B.DAT"}, "export takes exactly one file"},
      {{"diff", "A.DAT", "B.DAT", "-o", "X"}, "-o belongs to the read, export and import commands"},
      {{"export", "A.DAT", "--band", "UHF"}, "--band belongs to the import command"},
      {{"export", "A.DAT", "--model", "P3"},
       "--model belongs to the decode, read, program, verify and import commands"},
      {{"import", "A.CSV"}, "import needs -o FILE.DAT"},
      {{"export", "A.DAT", "-o", ""}, "-o needs a file name"},
      {{"import", "A.CSV", "-o", "A.DAT", "--model", "P2"}, "--model must be P1P2 or P3, not P2"},
      {{"import", "A.CSV", "-oA.DAT", "--band", "uhf"}, "--band must be UHF or VHF, not uhf"},
      {{"import", "A.CSV", "-o", "A.DAT", "--timeout", "2.25"},
       "--timeout must be OFF or 0.5 to 8.5 minutes in steps of 0.5, not 2.25"},
      {{"import", "A.CSV", "-o", "A.DAT", "--timeout", "9"},
       "--timeout must be OFF or 0.5 to 8.5 minutes in steps of 0.5, not 9"},
      {{"--colors", "24bit"}, "--colors takes 8, 16, 256 or truecolor, not \"24bit\""},
  };
  for (const auto& [arguments, message] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    // A mistake gives no line at all, so a caller cannot go on with a half-filled one.
    EXPECT_FALSE(parsed.line.has_value()) << ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.error, message);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

// Covers the rules on files and devices of the commands that talk to a radio, along with options
// they share with others.
TEST(CommandLineTest, RadioCommandMistakesAreUsageErrors) {
  // read wants exactly one device, so none and two give the same message, and a stray file is
  // refused on either side of --port. program takes several devices but not the same one twice:
  // "A" and "A" is an error. Its two missing parts have separate messages, one for the device and
  // one for the file.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"read"}, "read takes one --port DEVICE"},
      {{"read", "--port", "A", "--port", "B"}, "read takes one --port DEVICE"},
      {{"read", "X.DAT", "--port", "A"}, "read takes no file (-o FILE names the output)"},
      {{"read", "--port", "A", "X.DAT"}, "read takes no file (-o FILE names the output)"},
      {{"program", "A.DAT"}, "program needs --port DEVICE"},
      {{"program", "--port", "A"}, "program takes exactly one file"},
      {{"program", "A.DAT", "--port", "A", "--port", "A"}, "--port A is given twice"},
      {{"verify", "A.DAT", "--port", "A", "--model", "P2"}, "--model must be P1P2 or P3, not P2"},
      {{"verify", "A.DAT", "--port"}, "option --port needs a value"},
      {{"read", "--port", "A", "-o"}, "option -o needs a value"},
      {{"export", "A.DAT", "--output"}, "option --output needs a value"},
      {{"program", "A.DAT", "--port", "A", "--bogus"}, "unknown option --bogus"},
      {{"image", "A.DAT", "--port", "A"},
       "--port belongs to the read, program and verify commands"},
      {{"--no-backup=yes"}, "unknown option --no-backup=yes"},
  };
  for (const auto& [arguments, message] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_FALSE(parsed.line.has_value()) << ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.error, message);
  }
}

// A command's help opens with the synopsis the usage text gives it.
TEST(CommandLineTest, EachCommandHasItsOwnHelp) {
  // A new command has to be added to this list by hand to have its help checked.
  for (const char* command : {"image", "decode", "report", "ports", "read", "program", "verify",
                              "diff", "export", "import"}) {
    const ParsedCommandLine parsed = ParseCommandLine({command, "--help"});
    ASSERT_TRUE(parsed.line.has_value()) << command << ": " << parsed.error;
    EXPECT_EQ(parsed.line->action, Action::Help);
    const std::string& help = parsed.line->help;
    // The space at the end makes the command match as a whole word and not as the beginning of a
    // longer one.
    const std::string usage = std::string("Usage: rk570 ") + command + " ";
    ASSERT_NE(help.find(usage), std::string::npos) << help;
    const std::size_t start = help.find(usage);
    // The synopsis may run over several lines; it ends at the first blank line, which the help
    // text must therefore have.
    const std::size_t end = help.find("\n\n", start);
    // "Usage: " is seven characters long and is replaced by seven spaces, so that continuation
    // lines keep their indent and the block can be looked up unchanged in the usage text. The
    // length keeps one line end: with start 30 and end 70 it is 34, the characters 37 to 70.
    const std::string synopsis = "       " + help.substr(start + 7, end + 1 - start - 7);
    EXPECT_NE(UsageText().find(synopsis), std::string::npos) << synopsis;
    // Its first line is the one the usage text lists it with.
    const std::string summary = help.substr(0, help.find('\n'));
    // The line end and two spaces in front tie the match to an entry of the command list, so a
    // mention of the command inside a sentence does not count.
    EXPECT_NE(UsageText().find(std::string("\n  ") + command + " "), std::string::npos);
    EXPECT_NE(UsageText().find(" " + summary), std::string::npos) << summary;
  }
  // Here --port must be explained in the command's own help, not just in the general text.
  const ParsedCommandLine program = ParseCommandLine({"program", "--help"});
  EXPECT_NE(program.line->help.find("--port DEVICE"), std::string::npos);
  // Without a command, --help gives the whole usage text, the same one the synopses were looked up
  // in.
  EXPECT_EQ(ParseCommandLine({"--help"}).line->help, UsageText());
}

}  // namespace
}  // namespace rk570::shell
