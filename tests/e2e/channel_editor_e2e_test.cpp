// The channel data editor in the real program: typed and stepped values are
// stored, survive leaving the editor, and come back on screen.
#include <gtest/gtest.h>

#include <string>

#include "program_steps.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

// Screen rows of the editor's window (interior from row 5, column 3).
constexpr int ChannelRow = 5;
constexpr int RxFrequencyRow = 7;
constexpr int RxToneRow = 8;
constexpr int TxFrequencyRow = 9;
constexpr int TxToneRow = 10;
constexpr int OkRow = 13;
constexpr int OkColumn = 9;

std::string Frequency(const TmuxSession& app, int row) { return app.Row(row).substr(35, 8); }
std::string Tone(const TmuxSession& app, int row) { return app.Row(row).substr(34, 8); }
std::string ChannelLine(const TmuxSession& app) { return app.Row(ChannelRow).substr(4, 12); }

bool WaitForChannel(const TmuxSession& app, const std::string& line) {
  return app.WaitUntil([&] { return ChannelLine(app) == line; });
}
bool WaitForFrequency(const TmuxSession& app, int row, const std::string& text) {
  return app.WaitUntil([&] { return Frequency(app, row) == text; });
}
bool WaitForTone(const TmuxSession& app, int row, const std::string& text) {
  return app.WaitUntil([&] { return Tone(app, row) == text; });
}

TEST(ChannelEditorEndToEnd, ValuesTypedAndSteppedAreStoredAndShownAgain) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);

  app.SendKeys({"F8"});
  ASSERT_TRUE(app.WaitForText("CHANNEL DATA")) << app.Dump();
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 1   ")) << app.Dump();
  EXPECT_EQ(Frequency(app, RxFrequencyRow), "000.0000");
  EXPECT_EQ(Tone(app, RxToneRow), " OFF    ");

  // Channel 1: a receive frequency, copied to transmit on the way down, and a receive tone.
  app.SendText("4500125");
  ASSERT_TRUE(WaitForFrequency(app, RxFrequencyRow, "450.0125")) << app.Dump();
  app.SendKeys({"Down"});
  ASSERT_TRUE(WaitForFrequency(app, TxFrequencyRow, "450.0125")) << app.Dump();
  app.SendText("+++");
  ASSERT_TRUE(WaitForTone(app, RxToneRow, " 74.4   ")) << app.Dump();

  // Channel 2: a frequency and a transmit tone stepped down from OFF.
  app.SendKeys({"NPage"});
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 2   ")) << app.Dump();
  app.SendText("4621250");
  ASSERT_TRUE(WaitForFrequency(app, RxFrequencyRow, "462.1250")) << app.Dump();
  app.SendKeys({"Down", "Down", "Down"});
  app.SendText("-");
  ASSERT_TRUE(WaitForTone(app, TxToneRow, " 250.3  ")) << app.Dump();

  // Paging on and back shows what was committed.
  app.SendKeys({"NPage"});
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 3   ")) << app.Dump();
  EXPECT_EQ(Frequency(app, RxFrequencyRow), "000.0000");
  app.SendKeys({"PPage"});
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 2   ")) << app.Dump();
  EXPECT_EQ(Frequency(app, RxFrequencyRow), "462.1250");
  EXPECT_EQ(Frequency(app, TxFrequencyRow), "462.1250");
  EXPECT_EQ(Tone(app, TxToneRow), " 250.3  ");
  app.SendKeys({"PPage"});
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 1   ")) << app.Dump();
  app.Click(OkRow, OkColumn);
  ASSERT_TRUE(app.WaitForTextGone("CHANNEL DATA")) << app.Dump();

  // Open again: channel 1 first, then channel 2 through Goto.
  app.SendKeys({"F8"});
  ASSERT_TRUE(app.WaitForText("CHANNEL DATA")) << app.Dump();
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 1   ")) << app.Dump();
  EXPECT_EQ(Frequency(app, RxFrequencyRow), "450.0125");
  EXPECT_EQ(Tone(app, RxToneRow), " 74.4   ");
  EXPECT_EQ(Frequency(app, TxFrequencyRow), "450.0125");
  EXPECT_EQ(Tone(app, TxToneRow), " OFF    ");
  // Home as xterm sends it in keypad mode (tmux's own Home key sends "\033[1~").
  app.SendText("\033OH");
  ASSERT_TRUE(app.WaitForText("Go to channel [1..16]")) << app.Dump();
  app.SendText("2");
  app.SendKeys({"Enter"});
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 2   ")) << app.Dump();
  EXPECT_EQ(Frequency(app, RxFrequencyRow), "462.1250");
  EXPECT_EQ(Tone(app, RxToneRow), " OFF    ");
  EXPECT_EQ(Tone(app, TxToneRow), " 250.3  ");
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("CHANNEL DATA")) << app.Dump();

  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText("Do you really want to go back to DOS ?")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
  EXPECT_EQ(app.ExitStatus(), 0);
}

// Terminals put the numeric keypad in application mode, where its keys send
// escape sequences: they must still type digits and step tones, and the
// Home key in the form tmux sends must open Goto rather than close the editor.
TEST(ChannelEditorEndToEnd, KeypadKeysTypeAndStepAndHomeOpensGoto) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"F8"});
  ASSERT_TRUE(WaitForChannel(app, "CHANNEL 1   ")) << app.Dump();

  app.SendKeys({"KP4", "KP5", "KP0", "KP1"});
  ASSERT_TRUE(WaitForFrequency(app, RxFrequencyRow, "450.1000")) << app.Dump();
  app.SendKeys({"Down", "KP+", "KP+"});
  ASSERT_TRUE(WaitForTone(app, RxToneRow, " 71.9   ")) << app.Dump();
  app.SendKeys({"KP-"});
  ASSERT_TRUE(WaitForTone(app, RxToneRow, " 67.0   ")) << app.Dump();

  app.SendKeys({"Home"});
  ASSERT_TRUE(app.WaitForText("Go to channel [1..16]")) << app.Dump();
  EXPECT_TRUE(app.ScreenContains("CHANNEL DATA")) << app.Dump();
}

}  // namespace
}  // namespace rk570::e2e
