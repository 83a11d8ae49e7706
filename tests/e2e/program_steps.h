#pragma once
// The steps at both ends of most end-to-end runs: through the two start-up
// questions (display and model) to the main menu, and out through the exit
// box with "OK".

#include <gtest/gtest.h>

#include "tmux_harness.h"

namespace rk570::e2e {

// Answers both start-up boxes with their first buttons and waits for the menu.
inline void PassStartUpBoxes(const TmuxSession& app) {
  ASSERT_TRUE(app.WaitForText("Running this software on")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("Select Model: RK570 P1/P2 or RK570 P3")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("Select Model")) << app.Dump();
}

// Ctrl-X and "OK": the program ends with status 0.
inline void ExitWithOk(const TmuxSession& app) {
  app.SendKeys({"C-x"});
  ASSERT_TRUE(app.WaitForText("Do you really want to go back to DOS ?")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
  EXPECT_EQ(app.ExitStatus(), 0);
}

}  // namespace rk570::e2e
