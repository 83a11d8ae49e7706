// The real program in tmux: the common data editor, the help, and the main
// menu's copy and clear, read back through the channel editor.
#include <gtest/gtest.h>

#include <string>

#include "program_steps.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

bool RowHas(const TmuxSession& app, int row, const std::string& text) {
  return app.WaitUntil([&] { return app.Row(row).find(text) != std::string::npos; });
}

// The time-out value on screen: row 7, columns 34 to 39.
std::string TimeOutShown(const TmuxSession& app) { return app.Row(7).substr(33, 6); }

TEST(DialogsEndToEnd, CommonDataIsSteppedStoredAndReadBack) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);

  app.SendKeys({"F9"});
  ASSERT_TRUE(app.WaitForText("COMMON DATA")) << app.Dump();
  EXPECT_EQ(TimeOutShown(app), "OFF   ") << app.Dump();
  EXPECT_NE(app.Row(7).find("Time Out Time   [+/-]  :"), std::string::npos) << app.Dump();
  app.SendText("-");
  ASSERT_TRUE(app.WaitUntil([&] { return TimeOutShown(app) == " 8.5  "; })) << app.Dump();
  app.SendKeys({"Enter"});  // OK is the default while the field has the focus
  ASSERT_TRUE(app.WaitForTextGone("COMMON DATA")) << app.Dump();

  // Stepped again, then left with Escape: the stored value stays.
  app.SendKeys({"F9"});
  ASSERT_TRUE(app.WaitForText("COMMON DATA")) << app.Dump();
  EXPECT_EQ(TimeOutShown(app), " 8.5  ") << app.Dump();
  app.SendText("+");
  ASSERT_TRUE(app.WaitUntil([&] { return TimeOutShown(app) == "OFF   "; })) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("COMMON DATA")) << app.Dump();

  // With the mouse: Help, then Cancel.
  app.SendKeys({"F9"});
  ASSERT_TRUE(app.WaitForText("COMMON DATA")) << app.Dump();
  EXPECT_EQ(TimeOutShown(app), " 8.5  ") << app.Dump();
  app.Click(10, 32);
  ASSERT_TRUE(app.WaitForText("Increase value of Time Out Time.")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("Increase value")) << app.Dump();
  app.Click(10, 18);
  ASSERT_TRUE(app.WaitForTextGone("COMMON DATA")) << app.Dump();
  ExitWithOk(app);
}

TEST(DialogsEndToEnd, F1ShowsTheMainMenuHelp) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"F1"});
  ASSERT_TRUE(RowHas(app, 5, " File       : Load    - Loads a programming data file from disk."))
      << app.Dump();
  EXPECT_NE(app.Row(19).find(" MOUSE      : Only use the left mouse button."), std::string::npos)
      << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("Loads a programming data file")) << app.Dump();
  ExitWithOk(app);
}

// Channel editor positions: the channel number on row 5, the receive
// frequency on row 7 from column 36.
void OpenEditorAt(const TmuxSession& app, const std::string& channel) {
  app.SendKeys({"F8"});
  ASSERT_TRUE(app.WaitForText("CHANNEL DATA")) << app.Dump();
  app.Click(13, 58);  // "Home: Goto Ch."
  ASSERT_TRUE(app.WaitForText("Go to channel [1..16]")) << app.Dump();
  app.SendText(channel);
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("Go to channel")) << app.Dump();
  ASSERT_TRUE(RowHas(app, 5, "CHANNEL " + channel + " ")) << app.Dump();
}

std::string ReceiveShown(const TmuxSession& app) { return app.Row(7).substr(35, 8); }

void LeaveEditor(const TmuxSession& app) {
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("CHANNEL DATA")) << app.Dump();
}

TEST(DialogsEndToEnd, MenuCopyAndClearActOnTheStoredChannels) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);

  // Channel 3 gets a receive frequency; leaving with OK makes it current.
  OpenEditorAt(app, "3");
  app.SendText("4500125");
  ASSERT_TRUE(app.WaitUntil([&] { return ReceiveShown(app) == "450.0125"; })) << app.Dump();
  app.Click(13, 9);  // OK (after Goto, Enter would mean Goto again)
  ASSERT_TRUE(app.WaitForTextGone("CHANNEL DATA")) << app.Dump();

  // Data/Copy from the current channel 3 to 9, the destination by mouse.
  app.SendKeys({"F10"});
  ASSERT_TRUE(app.WaitForText("Copy from CHANNEL  [1..16]")) << app.Dump();
  app.SendText("3");
  app.Click(12, 52);
  app.SendText("9");
  app.Click(15, 29);  // OK
  ASSERT_TRUE(app.WaitForTextGone("Copy from CHANNEL")) << app.Dump();
  OpenEditorAt(app, "9");
  EXPECT_EQ(ReceiveShown(app), "450.0125") << app.Dump();
  LeaveEditor(app);

  // Data/Clear: Cancel keeps the channels, OK clears them.
  app.SendKeys({"F3"});
  ASSERT_TRUE(app.WaitForText("Do you really want to erase data of all channels ?")) << app.Dump();
  app.SendKeys({"Escape"});
  ASSERT_TRUE(app.WaitForTextGone("erase data of all channels")) << app.Dump();
  OpenEditorAt(app, "9");
  EXPECT_EQ(ReceiveShown(app), "450.0125") << app.Dump();
  LeaveEditor(app);
  app.SendKeys({"F3"});
  ASSERT_TRUE(app.WaitForText("Do you really want to erase data of all channels ?")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("erase data of all channels")) << app.Dump();
  OpenEditorAt(app, "9");
  EXPECT_EQ(ReceiveShown(app), "000.0000") << app.Dump();
  LeaveEditor(app);
  ExitWithOk(app);
}

TEST(DialogsEndToEnd, MenuCopyRefusesTheCurrentChannelOutsideTheNewBand) {
  TmuxSession app(WithoutPorts());
  PassStartUpBoxes(app);
  app.SendKeys({"F8"});
  ASSERT_TRUE(app.WaitForText("CHANNEL DATA")) << app.Dump();
  app.SendText("4500000");
  ASSERT_TRUE(app.WaitUntil([&] { return ReceiveShown(app) == "450.0000"; })) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("CHANNEL DATA")) << app.Dump();

  app.SendKeys({"M-r"});
  ASSERT_TRUE(app.WaitForText("VHF")) << app.Dump();
  app.SendKeys({"v"});
  ASSERT_TRUE(app.WaitForTextGone(" UHF ")) << app.Dump();

  app.SendKeys({"F10"});
  ASSERT_TRUE(app.WaitForText("Copy from CHANNEL  [1..16]")) << app.Dump();
  app.SendText("1");
  app.SendKeys({"Down"});
  app.SendText("2");
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("RX frequency is out of range [138-175] MHz")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("out of range")) << app.Dump();
  EXPECT_FALSE(app.ScreenContains("Copy from CHANNEL")) << app.Dump();
  ExitWithOk(app);
}

}  // namespace
}  // namespace rk570::e2e
