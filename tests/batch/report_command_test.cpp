/*
 * Runs the report command in-process on small data files and compares its exit status and both
 * streams. Most tests write a file made from one shared channel, call the command with string
 * streams, and match the result against a fixed report body preceded by a heading that depends on
 * the given name. The remaining cases cover files at the read limit, names with control bytes,
 * inputs that are no data file, and an output stream that fails.
 */
#include "batch/report_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/data_file_format.h"
#include "pc/file_system.h"
#include "support/temp_directory.h"

namespace rk570::batch {
namespace {

// Only channel 4 is filled, so the report has to skip the empty channels before it. Body is the
// printed form of exactly this data, and the two must be changed together.
data::ProgrammingData OneChannel() {
  data::ProgrammingData data;
  data.Model = data::P3;
  data.Common.TimeOutTime = 2.5;
  // Slightly off on purpose: the report prints 450.0125, so it shows the adjusted frequency and
  // not the digits in the file.
  data.Channel(4).RxFrequency = 450.0124;
  data.Channel(4).TxFrequency = 455.5;
  data.Channel(4).RxToneKind = data::DcsInvert;
  // The tone is stored as an index: 104 with the inverted DCS kind prints as 754. The transmit
  // tone is left at its default and prints as NO TONE.
  data.Channel(4).RxToneIndex = 104;
  return data;
}

// The part of the report that does not depend on the name. The blank after 754 belongs to the
// expected text.
const char* const Body =
    "                  ************ RK570 P3 U ************\n"
    "\n"
    "     Time Out Time   :  2.5 min.\n"
    "\n"
    "     Channel 4 :\n"
    "\n"
    "         RX Frequency  : 450.0125\n"
    "         RX DCS Invert : 754 \n"
    "         TX Frequency  : 455.5000\n"
    "         TX Tone       : NO TONE\n";

TEST(ReportCommand, WritesTheReportOfTheFile) {
  // Inside rk570 this name finds rk570::testing before the global namespace of GoogleTest.
  testing::TempDirectory dir;
  dir.WriteFile("ONE.DAT", files::DataFileText(OneChannel()));
  const struct {
    std::optional<std::string> name;
    std::string head;
  } cases[] = {
      {std::nullopt, "    \n"},
      {"  test1 ", "    \n                    FILE NAME: TEST1\n\n"},  // as the name field gives it
      {"   ", "    \n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReportCommand(dir.PathOf("ONE.DAT"), c.name, out, err), 0);
    EXPECT_EQ(out.str(), c.head + Body) << c.name.value_or("(no name)");
    EXPECT_EQ(err.str(), "");
  }
}

// A file longer than the program reads is read to the end of its last item
// or refused, never loaded in part.
TEST(ReportCommand, AFileOverTheReadLimitIsReportedWholeOrRefused) {
  testing::TempDirectory dir;
  const std::string text = files::DataFileText(OneChannel());
  // The offset just after "450.01". A reader that simply stopped there would take 450.01 for the
  // frequency and report a wrong value.
  const std::size_t cutAt = text.find("450.0124") + 6;  // the limit falls inside the number
  // Blanks after the signature push the number to the limit.
  dir.WriteFile("CUT.DAT",
                text.substr(0, 5) + std::string(pc::MaxReadBytes - cutAt, ' ') + text.substr(5));
  // Here only blanks lie beyond the limit. The last item ends before it, so the file is accepted.
  dir.WriteFile("PADDED.DAT", text + std::string(pc::MaxReadBytes, ' '));
  {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReportCommand(dir.PathOf("CUT.DAT"), std::nullopt, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "rk570: " + dir.PathOf("CUT.DAT") + ": This is not data file of RK570 radio\n");
  }
  {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReportCommand(dir.PathOf("PADDED.DAT"), std::nullopt, out, err), 0);
    EXPECT_EQ(out.str(), std::string("    \n") + Body);
  }
}

// Names from outside reach the terminal or the report with their control
// bytes escaped: a title or clipboard sequence in a name does nothing.
TEST(ReportCommand, HostileNamesArePrintedEscaped) {
  testing::TempDirectory dir;
  // An octal escape takes at most three digits, so the BEL byte ends before the dot.
  const std::string title = "X\033]0;PWNED\007.DAT";
  const std::string titleShown = "X\\033]0;PWNED\\a.DAT";
  dir.WriteFile(title, "HELLO\r\n");
  const struct {
    std::string file;
    std::optional<std::string> name;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {dir.PathOf(title), std::nullopt, 1, "",
       "rk570: " + dir.PathOf(titleShown) + ": This is not data file of RK570 radio\n"},
      {dir.PathOf("\033]52;c;SGk=\007"), std::nullopt, 1, "",
       "rk570: " + dir.PathOf("\\033]52;c;SGk=\\a") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReportCommand(c.file, c.name, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
  dir.WriteFile("ONE.DAT", files::DataFileText(OneChannel()));
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunReportCommand(dir.PathOf("ONE.DAT"), "a\033[2Jb\xFF", out, err), 0);
  // Letters are raised to capitals, ESC becomes a visible octal escape, and the byte 0xFF, which
  // is not ASCII, becomes a question mark.
  EXPECT_EQ(out.str(), "    \n                    FILE NAME: A\\033[2JB?\n\n" + std::string(Body));
}

TEST(ReportCommand, RefusesWhatIsNoDataFile) {
  testing::TempDirectory dir;
  dir.WriteFile("OTHER.DAT", "HELLO\r\n1 \r\n");
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {dir.PathOf("OTHER.DAT"), "This is not data file of RK570 radio"},
      {dir.PathOf("MISSING.DAT"), "No such file or directory"},
      {dir.path(), "Is a directory"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReportCommand(c.path, std::nullopt, out, err), 1) << c.path;
    EXPECT_EQ(out.str(), "") << c.path;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

TEST(ReportCommand, AStreamThatCannotBeWrittenFails) {
  testing::TempDirectory dir;
  dir.WriteFile("ONE.DAT", files::DataFileText(OneChannel()));
  std::ostringstream out;
  // With badbit set beforehand each write to the stream fails, as on a full disk. The command has
  // to look at the stream's state, because a failed insertion throws nothing by default.
  out.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(RunReportCommand(dir.PathOf("ONE.DAT"), std::nullopt, out, err), 1);
  // Only the presence of a message is required, not its wording.
  EXPECT_NE(err.str(), "");
}

}  // namespace
}  // namespace rk570::batch
