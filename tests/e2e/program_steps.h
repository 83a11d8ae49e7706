#pragma once
// The steps at both ends of most end-to-end runs: through the two start-up
// questions (display and model) to the main menu, and out through the exit
// box with "OK"; and the options of a run that finds no serial port.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tmux_harness.h"

namespace rk570::e2e {

// COM1 and COM2 named after devices that do not exist.
inline const std::vector<std::string> NoPorts = {"--com1", "/nonexistent/com1", "--com2",
                                                 "/nonexistent/com2"};

// A run without serial ports, in `directory` ("" = a fresh temporary one).
inline TmuxOptions WithoutPorts(const std::string& directory = "") {
  TmuxOptions options;
  options.arguments = NoPorts;
  options.workingDirectory = directory;
  return options;
}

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
