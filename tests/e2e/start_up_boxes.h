#pragma once
// Answers the two start-up questions (display and model) with their first
// buttons, so that an end-to-end test starts at the main menu.

#include <gtest/gtest.h>

#include "tmux_harness.h"

namespace rk570::e2e {

inline void PassStartUpBoxes(const TmuxSession& app) {
  ASSERT_TRUE(app.WaitForText("Running this software on")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForText("Select Model: RK570 P1/P2 or RK570 P3")) << app.Dump();
  app.SendKeys({"Enter"});
  ASSERT_TRUE(app.WaitForTextGone("Select Model")) << app.Dump();
}

}  // namespace rk570::e2e
