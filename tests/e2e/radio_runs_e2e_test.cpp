// The radio commands as a technician or a jig runs them, against simulated
// radios on pseudo-terminals: the ports checked before the first
// instruction, the run stopped by a signal wherever it waits, a port that
// dies told at once, two runs that want one port, and the progress lines of
// several ports on a terminal of 80 columns.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command_process.h"
#include "simulator_process.h"
#include "support/wait_until.h"
#include "tmux_harness.h"

namespace rk570::e2e {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A radio that does not answer: the read waits for its first block (27.5 s
// at most) until the signal ends the wait.
TEST(RadioRunsEndToEnd, ReadAndVerifyStopAtOnceWhileWaitingForTheRadio) {
  TempDirectory plan;
  ReadDemoPlan(plan);
  struct Case {
    std::vector<std::string> command;
    int signalNumber;
    const char* name;
  };
  const Case cases[] = {
      {{"read", "--model", "P1P2", "-o", "OUT.DAT"}, SIGINT, "Ctrl-C"},
      {{"read", "--model", "P1P2", "-o", "OUT.DAT"}, SIGTERM, "SIGTERM"},
      {{"verify", plan / "PLAN.DAT"}, SIGINT, "Ctrl-C"},
      {{"verify", plan / "PLAN.DAT"}, SIGHUP, "SIGHUP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.front() + " " + c.name);
    TempDirectory work;
    SimulatorProcess sim;  // answers no read by itself
    std::vector<std::string> arguments = c.command;
    arguments.insert(arguments.end(), {"--port", sim.Device()});
    CommandProcess run(work.path(), arguments);
    run.Type("\n\n");
    ASSERT_TRUE(run.WaitForError("Reading...")) << run.Error();
    run.Signal(c.signalNumber);
    EXPECT_EQ(run.Wait(3), 130) << run.Error();
    EXPECT_NE(run.Error().find(std::string("rk570: stopped by ") + c.name + "; nothing was read\n"),
              std::string::npos)
        << run.Error();
    EXPECT_FALSE(std::filesystem::exists(work / "OUT.DAT"));
    EXPECT_EQ(run.Output(), "");
  }
}

// A wrong path among four is found before the first instruction: nothing
// is asked and nothing sent. With --skip-bad-ports (and --yes, as a jig
// runs it) the other three are programmed and the summary names the fourth.
TEST(RadioRunsEndToEnd, ABadPortAmongFourIsNamedBeforeAnyPrompt) {
  TempDirectory work;
  ReadDemoPlan(work);
  std::vector<std::unique_ptr<SimulatorProcess>> sims;
  for (int i = 0; i < 3; ++i) sims.push_back(std::make_unique<SimulatorProcess>());
  const std::string missing = work / "ttyUSB9";
  const std::vector<std::string> ports = {sims[0]->Device(), missing, sims[1]->Device(),
                                          sims[2]->Device()};
  std::vector<std::string> arguments = {"program", work / "PLAN.DAT", "--no-backup"};
  for (const std::string& port : ports) arguments.insert(arguments.end(), {"--port", port});

  TempDirectory first, second;                      // each run's output and messages
  CommandProcess refused(first.path(), arguments);  // its input stays open: nothing is read
  EXPECT_EQ(refused.Wait(5), 1) << refused.Error();
  EXPECT_NE(refused.Error().find("rk570: " + missing + ": no such device\n"), std::string::npos)
      << refused.Error();
  EXPECT_NE(refused.Error().find("rk570: 1 of 4 ports cannot be used; nothing was sent"),
            std::string::npos)
      << refused.Error();
  EXPECT_EQ(refused.Error().find(DeactivateLine), std::string::npos) << refused.Error();

  arguments.insert(arguments.end(), {"--skip-bad-ports", "--yes"});
  CommandProcess skipping(second.path(), arguments);
  for (const int number : {1, 3, 4}) {
    ASSERT_TRUE(skipping.WaitForError(
        PtyLabel(number, ports[static_cast<std::size_t>(number - 1)]) + ": pass 1 of 100 sent"))
        << skipping.Error();
  }
  skipping.Signal(SIGTERM);
  EXPECT_EQ(skipping.Wait(), 130) << skipping.Error();
  EXPECT_EQ(Count(skipping.Error(), "[--yes: taken as done]\n"), 3u) << skipping.Error();
  EXPECT_NE(skipping.Output().find("2 ttyUSB9: not used: no such device\n"), std::string::npos)
      << skipping.Output();
  for (const int number : {1, 3, 4}) {
    EXPECT_NE(skipping.Output().find(PtyLabel(number, ports[static_cast<std::size_t>(number - 1)]) +
                                     ": stopped by SIGTERM"),
              std::string::npos)
        << skipping.Output();
  }
}

// Of two ports, one whose device goes away is told the moment it fails,
// while the other goes on sending.
TEST(RadioRunsEndToEnd, APortKilledMidRunIsToldAtOnce) {
  TempDirectory plan, work;
  ReadDemoPlan(plan);
  SimulatorProcess first;
  auto second = std::make_unique<SimulatorProcess>();
  const std::string gone = second->Device();
  CommandProcess program(work.path(), {"program", plan / "PLAN.DAT", "--port", first.Device(),
                                       "--port", gone, "--no-backup", "--yes"});
  ASSERT_TRUE(program.WaitForError(PtyLabel(2, gone) + ": pass 1 of 100 sent")) << program.Error();
  second.reset();
  ASSERT_TRUE(program.WaitForError("rk570: " + PtyLabel(2, gone) + ": failed after "))
      << program.Error();
  EXPECT_EQ(program.Wait(0), -1) << "the other port should still be sending";
  program.Signal(SIGINT);
  EXPECT_EQ(program.Wait(), 130) << program.Error();
  EXPECT_NE(program.Output().find(PtyLabel(1, first.Device()) + ": stopped by Ctrl-C after pass"),
            std::string::npos)
      << program.Output();
  EXPECT_NE(program.Output().find(PtyLabel(2, gone) + ": failed after "), std::string::npos)
      << program.Output();
}

// Two runs started together on one port: every time, one has it and the
// other is told that it is in use, before any instruction.
TEST(RadioRunsEndToEnd, TwoRunsStartedTogetherNeverShareAPort) {
  SimulatorProcess sim;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    TempDirectory first, second;  // each run's output and messages
    CommandProcess one(first.path(),
                       {"read", "--model", "P3", "--port", sim.Device(), "--no-backup"});
    CommandProcess two(second.path(),
                       {"read", "--model", "P3", "--port", sim.Device(), "--no-backup"});
    CommandProcess* runs[] = {&one, &two};
    int refused = 0;
    int waiting = 0;
    for (CommandProcess* run : runs) {
      // Each either gives its first instruction or is refused.
      testing::WaitUntil([&] {
        const std::string error = run->Error();
        return error.find(DeactivateLine) != std::string::npos ||
               error.find("in use by another program") != std::string::npos;
      });
      if (run->Error().find("rk570: " + sim.Device() + ": in use by another program\n") !=
          std::string::npos) {
        ++refused;
        EXPECT_EQ(run->Wait(5), 1);
      } else if (run->Error().find(DeactivateLine) != std::string::npos) {
        ++waiting;
      }
    }
    EXPECT_EQ(refused, 1) << one.Error() << "--\n" << two.Error();
    EXPECT_EQ(waiting, 1) << one.Error() << "--\n" << two.Error();
    for (CommandProcess* run : runs) run->CloseInput();
    for (CommandProcess* run : runs) run->Wait(5);
  }
}

// On a terminal of 80 columns, with device names far too long for a line,
// each port's line shows its label, the pass, the time left and the bytes;
// the names are listed once above. Made narrower, the lines are cut to fit.
TEST(RadioRunsEndToEnd, ProgressLinesShowEverythingAt80ColumnsWithLongNames) {
  TempDirectory work;
  ReadDemoPlan(work);
  SimulatorProcess first;
  SimulatorProcess second;
  const std::string longFirst = work / "usb-FTDI_FT232R_USB_UART_A10KXYZQ-if00-port0";
  const std::string longSecond =
      work / "usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0";
  std::filesystem::create_symlink(first.Device(), longFirst);
  std::filesystem::create_symlink(second.Device(), longSecond);
  TmuxOptions options;
  options.arguments = {"program", "PLAN.DAT", "--port",      longFirst,
                       "--port",  longSecond, "--no-backup", "--yes"};
  options.workingDirectory = work.path();
  TmuxSession app(options);
  const std::string firstLabel = PtyLabel(1, first.Device());
  const std::string secondLabel = PtyLabel(2, second.Device());
  ASSERT_TRUE(app.WaitForText("Pass 2 of 100", 10000ms)) << app.Dump();
  const auto barOf = [&](const std::string& label) {
    for (const std::string& row : app.Screen()) {
      if (row.rfind(label + " ", 0) == 0 && row.find(" [") != std::string::npos) return row;
    }
    return std::string();
  };
  for (const std::string& label : {firstLabel, secondLabel}) {
    const std::string bar = barOf(label);
    ASSERT_FALSE(bar.empty()) << app.Dump();
    EXPECT_NE(bar.find(" sending ["), std::string::npos) << bar;
    EXPECT_NE(bar.find(" left, "), std::string::npos) << bar;
    EXPECT_NE(bar.find(" bytes"), std::string::npos) << bar;
  }
  // The full names, once each, after the labels (as the terminal wraps them).
  const std::string screen = app.Dump();
  EXPECT_EQ(Count(screen, firstLabel + ": " + work.path()), 1u) << screen;
  EXPECT_EQ(Count(screen, secondLabel + ": " + work.path()), 1u) << screen;

  app.Resize(50, 25);
  // Redrawn at the new width: no bar wider than the terminal, and none left
  // over from before the resize (which the terminal wraps onto two rows).
  const auto barsFit = [&] {
    int bars = 0;
    for (const std::string& row : app.Screen()) {
      if (row.find("] Pass ") == std::string::npos) continue;
      if (row.find_last_not_of(' ') + 1 >= 50) return false;
      ++bars;
    }
    return bars == 2;
  };
  EXPECT_TRUE(app.WaitUntil(barsFit)) << app.Dump();
  app.SendKeys({"C-c"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
  EXPECT_EQ(app.ExitStatus(), 130);
}

}  // namespace
}  // namespace rk570::e2e
