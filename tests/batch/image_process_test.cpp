// The batch commands run as processes: `rk570 image` and `rk570 decode` on
// the examples, and every command given a hostile name.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/program_run.h"
#include "support/temp_directory.h"
#include "transfer/codec_examples.h"

namespace rk570::batch {
namespace {

namespace fs = std::filesystem;
using transfer::examples::ExampleFile;
using transfer::examples::ExampleImage;

using Outcome = rk570::testing::ProgramRun;

// Runs the built program in a temporary directory of the test's own and collects its exit status
// and both streams.
class ImageProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("RK570_BINARY");
    // A fatal failure here keeps the test body from running without a program to start.
    ASSERT_NE(binary, nullptr) << "RK570_BINARY is not set";
    binary_ = binary;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Runs the program with the arguments (already quoted for the shell) and
  // an optional standard input file.
  Outcome Run(const std::string& arguments, const std::string& input = "/dev/null") {
    // With the default /dev/null, a command that reads its standard input meets the end at once
    // instead of waiting for a terminal.
    return rk570::testing::RunProgram(dir_.string(), arguments, input);
  }

  // Needed for the one pipeline that a test puts together itself; the other runs go through Run.
  std::string binary_;
  rk570::testing::TempDirectory temp_;
  // Must stay below temp_: members are initialised in the order of their declaration, and this one
  // takes its path from it.
  fs::path dir_{temp_.path()};
};

TEST_F(ImageProcess, ImageThenDecode) {
  const std::string file = Write("EXAMPLE.DAT", ExampleFile());
  const Outcome image = Run("image '" + file + "'");
  EXPECT_EQ(image.status, 0) << image.err;
  EXPECT_EQ(image.out, ExampleImage());
  EXPECT_EQ(image.err, "");

  // The program's own output becomes the next input, first as a named file and then as the
  // standard input.
  const std::string imageFile = Write("IMAGE.TXT", image.out);
  const Outcome decoded = Run("decode '" + imageFile + "' --model P1P2");
  EXPECT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_EQ(decoded.out, ExampleFile());
  const Outcome fromInput = Run("decode - --model P3", imageFile);
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  // Read as P3, the receive frequency 450.0125 gains 23.15 and stands on a CRLF-ended line of its
  // own.
  EXPECT_NE(fromInput.out.find("\r\n 473.1625 \r\n"), std::string::npos) << fromInput.out;
}

TEST_F(ImageProcess, Failures) {
  std::string misfit = ExampleFile();
  // 455.503 MHz is a multiple of neither 12.5 kHz nor 5 kHz.
  misfit.replace(misfit.find(" 455.5 "), 7, " 455.503 ");
  const Outcome check = Run("image '" + Write("MISFIT.DAT", misfit) + "'");
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "");
  EXPECT_NE(check.err.find("channel 1: no common reference frequency"), std::string::npos)
      << check.err;

  const Outcome notData = Run("image '" + Write("OTHER.DAT", "hello\r\n") + "'");
  EXPECT_EQ(notData.status, 1);
  EXPECT_NE(notData.err.find("This is not data file of RK570 radio"), std::string::npos);

  const Outcome missing = Run("image '" + (dir_ / "NONE.DAT").string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NONE.DAT: No such file or directory"), std::string::npos);

  std::string broken = ExampleImage();
  broken.replace(broken.find("0150: 00"), 8, "0150: ZZ");
  const Outcome malformed = Run("decode - --model P1P2", Write("BROKEN.TXT", broken));
  EXPECT_EQ(malformed.status, 1);
  EXPECT_EQ(malformed.out, "");
  EXPECT_NE(malformed.err.find("line 6: \"ZZ\" is not a byte"), std::string::npos) << malformed.err;
}

TEST_F(ImageProcess, AnArgumentInAUsageErrorIsShownEscaped) {
  // The doubled backslashes leave the escapes as plain text in the command; the shell's printf
  // turns them into control bytes. The first substitution is unquoted and splits into the command
  // and its option, the second is quoted and stays one argument.
  for (const char* arguments :
       {"$(printf 'image --x\\033]0;T\\007')", "decode - --model \"$(printf '\\033]0;T\\007')\""}) {
    const Outcome usage = Run(arguments);
    EXPECT_EQ(usage.status, 2) << arguments;
    EXPECT_EQ(usage.err.find('\033'), std::string::npos) << usage.err;
    // ESC is shown as \033 and the bell byte 007 as \a.
    EXPECT_NE(usage.err.find("\\033]0;T\\a"), std::string::npos) << usage.err;
  }
}

// A name from outside that reaches the terminal or a report can act on the
// terminal (here: set its title). Every command shows it escaped, on both
// streams, whether the name is a file, a device, a trace, an output or a
// value inside a CSV.
TEST_F(ImageProcess, EveryCommandShowsAHostileNameEscaped) {
  const std::string hostile = "X\033]0;PWNED\a.DAT";
  const std::string shown = "X\\033]0;PWNED\\a.DAT";
  const std::string named = Write(hostile, ExampleFile());
  std::string other = ExampleFile();
  // Moves one frequency by 12.5 kHz, so diff has a difference to report and returns 1.
  other.replace(other.find(" 455.5 "), 7, " 455.5125 ");
  const std::string differing = Write("OTHER.DAT", other);
  std::string misfit = ExampleFile();
  misfit.replace(misfit.find(" 455.5 "), 7, " 455.503 ");
  // The "M" in front keeps this file apart from the good one, and the escaped name is still found
  // inside the longer one.
  const std::string misfitNamed = Write("M" + hostile, misfit);
  const std::string csv =
      Write("HOSTILE.CSV", "Location,Frequency,Power\n1,450.000000,\"" + hostile + "\"\n");
  // The hostile name is already a regular file, so a path below it can be neither opened nor
  // created. That makes it fail alike as input, output, port and trace.
  const std::string missing = (dir_ / hostile / "OUT").string();
  // Empty lines for the commands that wait for the user to press Enter.
  const std::string enter = Write("ENTER", "\n\n\n\n");
  const struct {
    std::string arguments;
    std::string input;
    int status;
  } cases[] = {
      {"report '" + named + "' --name '" + hostile + "'", "/dev/null", 0},
      {"image '" + missing + "'", "/dev/null", 1},
      {"diff '" + named + "' '" + differing + "'", "/dev/null", 1},
      {"export '" + named + "' -o '" + missing + "'", "/dev/null", 1},
      {"import '" + csv + "' -o '" + (dir_ / "NEW.DAT").string() + "'", "/dev/null", 1},
      {"import '" + csv + "' -o '" + missing + "' --band UHF", "/dev/null", 1},
      {"ports '" + missing + "'", "/dev/null", 1},
      {"read --model P1P2 --port '" + missing + "'", enter, 1},
      {"read --model P1P2 --port /dev/null --trace '" + missing + "'", enter, 1},
      {"program '" + named + "' --port '" + missing + "'", enter, 1},
      {"program '" + misfitNamed + "' --port /dev/null", enter, 1},
      {"verify '" + misfitNamed + "' --port /dev/null", enter, 2},
  };
  for (const auto& c : cases) {
    const Outcome run = Run(c.arguments, c.input);
    // Joined because the name may appear on either stream, depending on the command.
    const std::string both = run.out + run.err;
    EXPECT_EQ(run.status, c.status) << both;
    // Neither a raw ESC nor a raw bell byte may come through; the next check makes sure the name
    // was shown at all.
    EXPECT_EQ(both.find_first_of("\033\a"), std::string::npos) << c.arguments << "\n" << both;
    EXPECT_NE(both.find(shown), std::string::npos) << c.arguments << "\n" << both;
  }
}

// An image text is under 2 KB: decode reads no input without end and takes
// a device or a folder no more than image and report do.
TEST_F(ImageProcess, DecodeRefusesEndlessHugeAndSpecialInput) {
  // Three MiB of empty lines, far more than the 1296 characters of a full image text.
  const std::string newlines = Write("NEWLINES.TXT", std::string(3 << 20, '\n'));
  // Endless input is refused in two ways: /dev/zero given by name is recognised as a device, while
  // the same device as standard input is stopped by the size limit.
  const struct {
    std::string arguments;
    std::string input;
    std::string message;
  } cases[] = {
      {"decode '" + newlines + "'", "/dev/null", newlines + ": File too large"},
      {"decode -", newlines, "standard input: File too large"},
      {"decode -", "/dev/zero", "standard input: File too large"},
      {"decode /dev/zero", "/dev/null", "/dev/zero: a device, not a file"},
      {"decode '" + dir_.string() + "'", "/dev/null", dir_.string() + ": Is a directory"},
  };
  for (const auto& c : cases) {
    const Outcome decoded = Run(c.arguments + " --model P1P2", c.input);
    EXPECT_EQ(decoded.status, 1) << c.arguments;
    EXPECT_EQ(decoded.out, "") << c.arguments;
    EXPECT_EQ(decoded.err, "rk570: " + c.message + "\n") << c.arguments;
  }
  // An input that never ends, ended by the limit.
  const std::string endless = "yes '' | '" + binary_ + "' decode - --model P1P2 >/dev/null 2>'" +
                              (dir_ / "err").string() + "'";
  const int raw = std::system(endless.c_str());
  // std::system returns a wait status, and WEXITSTATUS has a meaning only after a normal exit.
  ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(Read("err"), "rk570: standard input: File too large\n");
}

}  // namespace
}  // namespace rk570::batch
