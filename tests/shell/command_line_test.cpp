// The command line: options, batch commands and the errors of both.
#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace rk570::shell {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsAndCommandsAreRecognised) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string com1, com2, printer, file, model;
    bool simulate;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {{}, Action::Run, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "", "", false, {}},
      {{"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/7", "--printer", "|lp"}, Action::Run,
       "/dev/ttyUSB0", "/dev/pts/7", "|lp", "", "", false, {}},
      {{"--simulate"}, Action::Run, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "", "", true, {}},
      {{"--help"}, Action::Help, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "", "", false, {}},
      {{"--version", "--com1", "x"}, Action::Version, "x", "/dev/ttyS1", "/dev/lp0", "", "",
       false, {}},
      {{"image", "A.DAT"}, Action::Image, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "A.DAT", "",
       false, {}},
      {{"decode", "IMAGE.TXT", "--model", "P3"}, Action::Decode, "/dev/ttyS0", "/dev/ttyS1",
       "/dev/lp0", "IMAGE.TXT", "P3", false, {}},
      {{"decode", "--model=P1P2", "-"}, Action::Decode, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0",
       "-", "P1P2", false, {}},
      {{"report", "B.DAT"}, Action::Report, "/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "B.DAT", "",
       false, {}},
      {{"report", "B.DAT", "--name", "Site 4"}, Action::Report, "/dev/ttyS0", "/dev/ttyS1",
       "/dev/lp0", "B.DAT", "", false, std::string("Site 4")},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    ASSERT_TRUE(parsed.line.has_value()) << shown << ": " << parsed.error;
    EXPECT_EQ(parsed.line->action, c.action) << shown;
    EXPECT_EQ(parsed.line->com1, c.com1) << shown;
    EXPECT_EQ(parsed.line->com2, c.com2) << shown;
    EXPECT_EQ(parsed.line->printer, c.printer) << shown;
    EXPECT_EQ(parsed.line->file, c.file) << shown;
    EXPECT_EQ(parsed.line->model, c.model) << shown;
    EXPECT_EQ(parsed.line->simulate, c.simulate) << shown;
    EXPECT_EQ(parsed.line->name, c.name) << shown;
  }
}

TEST(CommandLineTest, ColorsOverrideWhatTheTerminalIsFoundToShow) {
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
    EXPECT_EQ(parsed.line->colours, depth) << name;
  }
}

TEST(CommandLineTest, MistakesGiveOneLineMessages) {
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
      {{"report", "A.DAT", "--model", "P3"}, "--model belongs to the decode command"},
      {{"--model", "P3"}, "--model and --name belong to a batch command"},
      {{"--colors", "24bit"}, "--colors takes 8, 16, 256 or truecolor, not \"24bit\""},
  };
  for (const auto& [arguments, message] : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_FALSE(parsed.line.has_value()) << ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.error, message);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace rk570::shell
