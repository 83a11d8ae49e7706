// The real program in tmux: F4 loads a data file, F2 saves it again byte for
// byte, the overwrite question keeps the file, and the report reads it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "program_steps.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

constexpr const char* SaveHeading = "SAVE DATA UNDER FILE NAME";

// The save is over when both its dialog and its status box are gone (the
// status box covers part of the dialog's heading while it is shown).
bool WaitForSaveToEnd(const TmuxSession& app) {
  return app.WaitUntil(
      [&] { return !app.ScreenContains(SaveHeading) && !app.ScreenContains("Saving"); });
}

// Model P1/P2, UHF, time-out 2.5 minutes, channel 1 450.0125 / 455.5 MHz with
// CTCSS tone 5 on receive; channels 2 to 16 empty.
std::string ExampleFile() {
  std::string text =
      "RK570\r\n 1 \r\n 1 \r\n 2.5 \r\n 450.0125 \r\n 455.5 \r\n 5 \r\n 0 \r\n 2 \r\n 1 \r\n 0 "
      "\r\n";
  for (int channel = 2; channel <= 16; ++channel) {
    text += " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n";
  }
  return text;
}

TEST(FilesEndToEnd, F4LoadsAFileThatF2SavesAgainAndTheReportReads) {
  TempDirectory dir;
  WriteFile(dir / "INPUT.DAT", ExampleFile());
  TmuxOptions options;
  options.arguments = {"--com1", "/nonexistent/com1", "--com2", "/nonexistent/com2"};
  options.workingDirectory = dir.path();
  TmuxSession app(options);
  PassStartUpBoxes(app);

  // Load: the list offers the file; Enter takes it.
  app.SendKeys({"F4"});
  ASSERT_TRUE(app.WaitForText("INPUT.DAT")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("INPUT.DAT")) << app.Dump();
  ASSERT_TRUE(app.WaitForTextGone("Loading")) << app.Dump();

  // The channel editor opens at channel 1 with the loaded frequency.
  app.SendKeys({"F8"});
  ASSERT_TRUE(app.WaitForText("450.0125")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("450.0125")) << app.Dump();

  // Save under a new name: typed in small letters, shown and written in capitals.
  app.SendKeys({"F2"});
  ASSERT_TRUE(app.WaitForText(SaveHeading)) << app.Dump();
  app.SendText("copy");
  ASSERT_TRUE(app.WaitForText("COPY")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForSaveToEnd(app)) << app.Dump();
  EXPECT_TRUE(app.WaitUntil([&] { return ReadFile(dir / "COPY.DAT") == ExampleFile(); }));

  // Saving over it asks; Escape keeps the file and empties the field.
  WriteFile(dir / "COPY.DAT", "kept");
  app.SendKeys({"F2"});
  ASSERT_TRUE(app.WaitForText(SaveHeading)) << app.Dump();
  app.SendText("copy");
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("File COPY.DAT already exists.")) << app.Dump();
  EXPECT_TRUE(app.ScreenContains("Overwrite or Abandon ?")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("already exists")) << app.Dump();
  EXPECT_TRUE(app.WaitUntil([&] { return app.Row(9).substr(35, 12) == std::string(12, ' '); }))
      << "the field is emptied" << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone(SaveHeading)) << app.Dump();
  EXPECT_EQ(ReadFile(dir / "COPY.DAT"), "kept");

  // Overwrite it for real, then read it with the report command.
  app.SendKeys({"F2"});
  ASSERT_TRUE(app.WaitForText(SaveHeading)) << app.Dump();
  app.SendText("copy.dat");
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("File COPY.DAT already exists.")) << app.Dump();
  app.SendKeys({"Tab", "Enter"});  // "Overwrite"
  ASSERT_TRUE(WaitForSaveToEnd(app)) << app.Dump();
  EXPECT_TRUE(app.WaitUntil([&] { return ReadFile(dir / "COPY.DAT") == ExampleFile(); }));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"COPY.DAT", "INPUT.DAT"})) << "no temporary file is left";

  int status = -1;
  const std::string report = RunCommand(
      ShellQuote(std::getenv("RK570_BINARY")) + " report " + ShellQuote(dir / "COPY.DAT"), &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(report.find("RX Frequency  : 450.0125"), std::string::npos) << report;
  EXPECT_NE(report.find("TX Frequency  : 455.5000"), std::string::npos) << report;

  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText("Do you really want to go back to DOS ?")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
  EXPECT_EQ(app.ExitStatus(), 0);
}

}  // namespace
}  // namespace rk570::e2e
