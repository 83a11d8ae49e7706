// The command-line radio commands as a technician's script runs them: the
// real binary against the standalone simulator on a pseudo-terminal, the
// answers to its prompts on standard input.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backups_folder_listing.h"
#include "child_process.h"
#include "command_process.h"
#include "data/program_state.h"
#include "files/data_file_format.h"
#include "simulator/radio_simulator.h"
#include "simulator_process.h"
#include "support/stalled_fifo.h"
#include "support/wait_until.h"
#include "tmux_harness.h"
#include "transfer/radio_image.h"

namespace rk570::e2e {
namespace {

TEST(BatchEndToEnd, ReadAnswersThePromptsWritesTheFileABackupAndATrace) {
  SimulatorProcess sim({"--auto-read"});
  const std::string device = sim.Device();
  TempDirectory work;
  CommandProcess read(work.path(), {"read", "--model", "P1P2", "--port", device, "-o", "RADIO.DAT",
                                    "--trace", "trace.txt"});
  ASSERT_TRUE(read.WaitForError(DeactivateLine)) << read.Error();
  EXPECT_FALSE(read.Error().find(ReadSwitchOn) != std::string::npos);  // waits for Enter
  read.Type("\n");
  ASSERT_TRUE(read.WaitForError(ReadSwitchOn)) << read.Error();
  read.Type("\n");
  ASSERT_EQ(read.Wait(), 0) << read.Error();

  // The demonstration data of the simulated radio: its image decoded into a
  // cleared data file of model P1/P2.
  data::ProgramState demo;
  data::ResetProgrammingData(demo);
  transfer::DecodeRadioImage(simulator::DemoRadioImage(), demo.Data, demo.CurrentChannel);
  const std::string data = work.ReadFile("RADIO.DAT");
  EXPECT_EQ(data, files::DataFileText(demo.Data));
  const std::vector<std::string> backups = BackupFiles(work / "backups");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].rfind("READ-", 0), 0u);
  EXPECT_EQ(work.ReadFile("backups/" + backups[0]), data);
  EXPECT_EQ(JobResults(work / "backups"), std::vector<std::string>{"read read"});

  const std::vector<std::string> trace = Lines(work.ReadFile("trace.txt"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "0.000 SET 4800 8N1");
  std::size_t received = 0, sent = 0, sets = 0;
  for (const std::string& line : trace) {
    received += line.find(" RX ") != std::string::npos;
    sent += line.find(" TX ") != std::string::npos;
    sets += line.find(" SET ") != std::string::npos;
  }
  EXPECT_EQ(received, 840u);
  EXPECT_EQ(sent, 38u);
  EXPECT_EQ(sets, 2u);
}

// A trace on a FIFO that nothing reads is refused at the start instead of
// holding it; on one whose reader has stopped the read goes on as ever, and
// the lines left out (every one: two settings, 38 bytes out, 840 in) are
// told at the end.
TEST(BatchEndToEnd, ATraceThatTakesNothingNeverHoldsTheRead) {
  SimulatorProcess sim({"--auto-read"});
  TempDirectory work;
  ASSERT_EQ(::mkfifo((work / "unread.fifo").c_str(), 0600), 0);
  {
    CommandProcess read(work.path(), {"read", "--model", "P1P2", "--port", sim.Device(), "-o",
                                      "RADIO.DAT", "--no-backup", "--trace", "unread.fifo"});
    EXPECT_EQ(read.Wait(), 1);
    EXPECT_NE(read.Error().find("rk570: unread.fifo: nothing reads from the FIFO"),
              std::string::npos)
        << read.Error();
    EXPECT_FALSE(work.Exists("RADIO.DAT"));
  }
  rk570::testing::StalledFifo fifo(work / "stalled.fifo");
  ASSERT_TRUE(fifo.ok());
  CommandProcess read(work.path(), {"read", "--model", "P1P2", "--port", sim.Device(), "-o",
                                    "RADIO.DAT", "--no-backup", "--trace", "stalled.fifo"});
  read.Type("\n\n");
  ASSERT_EQ(read.Wait(), 0) << read.Error();
  EXPECT_TRUE(work.Exists("RADIO.DAT"));
  EXPECT_NE(read.Error().find(
                "rk570: stalled.fifo: the trace could not be written in full: 880 lines left out"),
            std::string::npos)
      << read.Error();
}

// The names a successful read and verify print ("Written:", "The radio
// holds") are shown escaped, as the failures' are.
TEST(BatchEndToEnd, AHostileFileNameIsShownEscapedOnSuccessToo) {
  const std::string hostile = "X\033]0;PWNED\a.DAT";
  const std::string shown = "X\\033]0;PWNED\\a.DAT";
  SimulatorProcess sim({"--auto-read"});
  TempDirectory work;
  CommandProcess read(work.path(), {"read", "--model", "P1P2", "--port", sim.Device(), "-o",
                                    hostile, "--no-backup"});
  read.Type("\n\n");
  ASSERT_EQ(read.Wait(), 0) << read.Error();
  EXPECT_NE(read.Error().find("Written: " + shown + "\n"), std::string::npos) << read.Error();
  EXPECT_EQ(read.Error().find_first_of("\033\a"), std::string::npos) << read.Error();
  CommandProcess verify(work.path(), {"verify", hostile, "--port", sim.Device(), "--no-backup"});
  verify.Type("\n\n");
  ASSERT_EQ(verify.Wait(), 0) << verify.Error();
  EXPECT_EQ(verify.Output(), "The radio holds " + shown + "\n");
}

// A data file given as "-" is read from the standard input, and every
// message of verify and program names it "standard input", never "-".
TEST(BatchEndToEnd, ADataFileFromStandardInputIsNamedSo) {
  TempDirectory work;
  std::string radioText;
  {
    SimulatorProcess sim({"--auto-read"});
    CommandProcess read(work.path(), {"read", "--model", "P1P2", "--port", sim.Device(), "-o",
                                      "RADIO.DAT", "--no-backup"});
    read.Type("\n\n");
    ASSERT_EQ(read.Wait(), 0) << read.Error();
    radioText = ReadFile(work.path() + "/RADIO.DAT");
  }
  data::ProgramState other;
  data::ResetProgrammingData(other);
  other.Data.Channel(1).RxFrequency = 450.0125;
  other.Data.Channel(1).TxFrequency = 450.0125;
  data::ProgramState empty;
  data::ResetProgrammingData(empty);
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // before the ports
    int ports;
    std::string input;
    int status;
    std::string output;  // with PORTn for the label of the nth port
    std::string error;   // a part of it
  };
  const Case cases[] = {
      {"verify, the same",
       {"verify", "-"},
       1,
       radioText,
       0,
       "The radio holds standard input\n",
       ""},
      {"verify, another",
       {"verify", "-"},
       1,
       files::DataFileText(other.Data),
       1,
       " bytes differ between standard input and the radio\n",
       ""},
      {"verify, two radios",
       {"verify", "-"},
       2,
       radioText,
       0,
       "PORT1: holds standard input\nPORT2: holds standard input\n",
       ""},
      {"program, refused",
       {"program", "-"},
       1,
       files::DataFileText(empty.Data),
       1,
       "",
       "rk570: standard input: no channel is programmed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<SimulatorProcess>> sims;
    std::vector<std::string> arguments = c.arguments;
    std::string output = c.output;
    for (int i = 1; i <= c.ports; ++i) {
      sims.push_back(std::make_unique<SimulatorProcess>(std::vector<std::string>{"--auto-read"}));
      arguments.insert(arguments.end(), {"--port", sims.back()->Device()});
      const std::string mark = "PORT" + std::to_string(i);
      for (auto at = output.find(mark); at != std::string::npos; at = output.find(mark)) {
        output.replace(at, mark.size(), PtyLabel(i, sims.back()->Device()));
      }
    }
    arguments.insert(arguments.end(), {"--yes", "--no-backup"});
    CommandProcess run(work.path(), arguments);
    run.Type(c.input);
    run.CloseInput();
    EXPECT_EQ(run.Wait(), c.status) << run.Error();
    if (c.output.rfind(" ", 0) == 0) {
      EXPECT_NE(run.Output().find(output), std::string::npos) << run.Output();
    } else {
      EXPECT_EQ(run.Output(), output) << run.Error();
    }
    EXPECT_NE(run.Error().find(c.error), std::string::npos) << run.Error();
    EXPECT_EQ(run.Output().find(" - "), std::string::npos) << run.Output();
    EXPECT_EQ(run.Error().find("rk570: -:"), std::string::npos) << run.Error();
  }
}

// A P3 radio (programmed here as one) read as a P1/P2: the frequencies come
// back below the band. The read says so and exits 1 and still writes the
// file and the backup; with --model P3 it reads clean; without --model it
// does not start.
TEST(BatchEndToEnd, AReadForTheWrongModelSaysSoAndLosesNothing) {
  SimulatorProcess sim;
  TempDirectory work;
  data::ProgramState plan;
  data::ResetProgrammingData(plan);
  plan.Data.Model = data::P3;
  plan.Data.Channel(1).RxFrequency = 403.0125;
  plan.Data.Channel(1).TxFrequency = 403.0125;
  WriteFile(work / "P3.DAT", files::DataFileText(plan.Data));
  {
    CommandProcess program(work.path(),
                           {"program", "P3.DAT", "--port", sim.Device(), "--no-backup"});
    program.Type("\n\n");
    ASSERT_TRUE(program.WaitForError(ProgramSwitchOn)) << program.Error();
    program.Type("\n");
    ASSERT_TRUE(
        testing::WaitUntil([&] { return sim.Reported(": stored"); }, std::chrono::seconds(20)))
        << sim.Dump();
    program.Signal(SIGINT);
    ASSERT_NE(program.Wait(), -1);
  }

  const auto readAs = [&](const std::string& model, const std::string& output) {
    // The runs share the folder: the prompts waited for are this run's.
    std::filesystem::remove(work / "stderr.txt");
    auto read = std::make_unique<CommandProcess>(
        work.path(),
        std::vector<std::string>{"read", "--port", sim.Device(), "--model", model, "-o", output});
    read->Type("\n");
    EXPECT_TRUE(read->WaitForError(ReadSwitchOn)) << read->Error();
    read->Type("\n");
    sim.Tell("read");
    return read;
  };
  auto wrong = readAs("p1/p2", "WRONG.DAT");
  EXPECT_EQ(wrong->Wait(), 1) << wrong->Error();
  EXPECT_NE(wrong->Error().find("rk570: " + sim.Device() +
                                ": channel 1: RX 379.8625 MHz is outside the UHF band "
                                "[402-512] as model P1/P2; is the radio a P3? (--model P3)\n"),
            std::string::npos)
      << wrong->Error();
  const std::string kept = work.ReadFile("WRONG.DAT");
  EXPECT_NE(kept.find(" 379.8625 "), std::string::npos) << kept;
  const std::vector<std::string> backups = BackupFiles(work / "backups");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(work.ReadFile("backups/" + backups[0]), kept);

  auto right = readAs("P3", "RIGHT.DAT");
  EXPECT_EQ(right->Wait(), 0) << right->Error();
  EXPECT_EQ(right->Error().find("outside"), std::string::npos) << right->Error();
  EXPECT_EQ(work.ReadFile("RIGHT.DAT"), files::DataFileText(plan.Data));

  CommandProcess unnamed(work.path(), {"read", "--port", sim.Device(), "-o", "NONE.DAT"});
  EXPECT_EQ(unnamed.Wait(), 2);
  EXPECT_EQ(
      unnamed.Error().rfind("rk570: read needs --model P1P2 or --model P3\nusage: rk570 read ", 0),
      0u)
      << unnamed.Error();
  EXPECT_FALSE(std::filesystem::exists(work / "NONE.DAT"));
}

TEST(BatchEndToEnd, AReadCutShortFailsAndWritesNothing) {
  SimulatorProcess sim({"--auto-read", "--cut", "100"});
  TempDirectory work;
  CommandProcess read(work.path(),
                      {"read", "--model", "P1P2", "--port", sim.Device(), "-o", "RADIO.DAT"});
  read.Type("\n\n");
  // The missing bytes time out after about 5.5 s.
  EXPECT_EQ(read.Wait(40), 1) << read.Error();
  EXPECT_NE(read.Error().find("rk570: the read was cut short after 100 of 840 bytes\n"),
            std::string::npos)
      << read.Error();
  EXPECT_FALSE(std::filesystem::exists(work / "RADIO.DAT"));
  // No copy kept; the job record says the read failed.
  EXPECT_TRUE(BackupFiles(work / "backups").empty());
  EXPECT_EQ(JobResults(work / "backups"), std::vector<std::string>{"read failed"});
}

// read with several radios as a technician runs it: files that cannot be
// written refuse the run before any radio is asked; with --skip-bad-ports
// the radios that can be reached are read, the port left out is named and
// the run exits 1; each job line names the file it wrote.
TEST(BatchEndToEnd, AReadOfSeveralRadiosChecksItsFilesAndSkipsBadPortsWhenAsked) {
  SimulatorProcess first({"--auto-read"});
  SimulatorProcess second({"--auto-read"});
  TempDirectory work;
  const std::string one = PtyLabel(1, first.Device());
  const std::string three = PtyLabel(3, second.Device());
  const std::vector<std::string> ports = {"--port",      first.Device(), "--port",
                                          work / "gone", "--port",       second.Device()};
  std::vector<std::string> arguments = {"read", "--model", "P1P2", "-o", "OUT/R-{port}.DAT"};
  arguments.insert(arguments.end(), ports.begin(), ports.end());

  CommandProcess refused(work.path(), arguments);
  refused.CloseInput();
  EXPECT_EQ(refused.Wait(), 1) << refused.Error();
  std::string said;
  for (const std::string& label : {one, std::string("2 gone"), three}) {
    said += "rk570: OUT/R-" + label + ".DAT: cannot be written: the folder OUT does not exist\n";
  }
  EXPECT_EQ(refused.Error(), said + "rk570: 3 of 3 files cannot be written; nothing was read\n");
  EXPECT_FALSE(std::filesystem::exists(work / "backups"));

  std::filesystem::create_directory(work / "OUT");
  arguments.push_back("--skip-bad-ports");
  CommandProcess read(work.path(), arguments);
  read.Type("\n\n");
  EXPECT_EQ(read.Wait(60), 1) << read.Error();
  EXPECT_EQ(read.Output(), one + ": read into OUT/R-" + one + ".DAT\n" +
                               "2 gone: not used: no such device\n" + three + ": read into OUT/R-" +
                               three + ".DAT\n")
      << read.Error();
  EXPECT_TRUE(std::filesystem::exists(work / ("OUT/R-" + one + ".DAT")));
  const files::JobRecordContents record =
      files::ReadJobRecord(ReadFile(work / ("backups/" + std::string(files::JobRecordName))));
  ASSERT_EQ(record.Rows.size(), 2u);
  EXPECT_EQ(record.Rows[0].File, "OUT/R-" + one + ".DAT");
  EXPECT_EQ(record.Rows[1].File, "OUT/R-" + three + ".DAT");
}

// Ctrl-C, SIGTERM and SIGHUP alike: every port stops at a block boundary,
// the summary is printed, and the run exits 130.
TEST(BatchEndToEnd, ProgramStopsOnCtrlCSigtermOrSighupAtABlockBoundaryAndSaysSo) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    SimulatorProcess sim;
    TempDirectory work;
    ReadDemoPlan(work);
    CommandProcess program(work.path(), {"program", "PLAN.DAT", "--port", sim.Device()});
    program.Type("\n\n");
    ASSERT_TRUE(program.WaitForError(ProgramSwitchOn)) << program.Error();
    program.Type("\n");
    ASSERT_TRUE(program.WaitForError(": pass 2 of 100 sent")) << program.Error();
    program.Signal(signalNumber);
    EXPECT_EQ(program.Wait(), 130) << program.Error();
    const std::string name = signalNumber == SIGINT    ? "Ctrl-C"
                             : signalNumber == SIGTERM ? "SIGTERM"
                                                       : "SIGHUP";
    EXPECT_NE(
        program.Output().find(PtyLabel(1, sim.Device()) + ": stopped by " + name + " after pass "),
        std::string::npos)
        << program.Output();
    EXPECT_NE(program.Error().find("If the LED is blinking"), std::string::npos);
    ASSERT_TRUE(sim.Quit());
    EXPECT_TRUE(sim.Reported("framing errors 0")) << sim.Dump();
    // What was sent is kept; the read with --no-backup kept nothing.
    const std::vector<std::string> backups = BackupFiles(work / "backups");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].rfind("PROG-", 0), 0u);
    EXPECT_EQ(work.ReadFile("backups/" + backups[0]), work.ReadFile("PLAN.DAT"));
    EXPECT_EQ(JobResults(work / "backups"), std::vector<std::string>{"program stopped"});
  }
}

// On a terminal an Enter typed before a prompt is shown does not answer it, so
// that no instruction goes by unseen; a script's line ends answer in turn.
TEST(BatchEndToEnd, OnATerminalAnEnterTypedAheadDoesNotAnswerTheNextPrompt) {
  SimulatorProcess sim;
  TempDirectory work;
  ReadDemoPlan(work);
  TmuxOptions options;
  options.arguments = {"program", "PLAN.DAT", "--port", sim.Device(), "--no-backup"};
  options.workingDirectory = work.path();
  TmuxSession app(options);
  ASSERT_TRUE(app.WaitForText("2. Turn On  the Q7700 programmer.")) << app.Dump();
  app.SendKeys({"Enter", "Enter"});  // the second is typed while the box lines go out
  ASSERT_TRUE(app.WaitForText("Press Enter to continue programming the radio")) << app.Dump();
  app.SendKeys({"C-c"});
  ASSERT_TRUE(app.WaitForExit()) << app.Dump();
  EXPECT_EQ(app.ExitStatus(), 130);
  EXPECT_TRUE(app.ScreenContains(
      "rk570: stopped by Ctrl-C; the interface boxes are set up, nothing was sent"))
      << app.Dump();
  EXPECT_FALSE(app.ScreenContains("Pass 1 of 100")) << app.Dump();
}

TEST(BatchEndToEnd, ARadioPortThatVanishesEndsTheRunWithTheReason) {
  auto sim = std::make_unique<SimulatorProcess>();
  const std::string device = sim->Device();
  TempDirectory work;
  ReadDemoPlan(work);
  CommandProcess program(work.path(), {"program", "PLAN.DAT", "--port", device, "--no-backup"});
  program.Type("\n\n");
  ASSERT_TRUE(program.WaitForError(ProgramSwitchOn)) << program.Error();
  program.Type("\n");
  ASSERT_TRUE(program.WaitForError(": pass 1 of 100 sent")) << program.Error();
  sim.reset();  // the device goes away under the program
  EXPECT_EQ(program.Wait(), 1) << program.Error();
  EXPECT_NE(program.Output().find(PtyLabel(1, device) + ": failed after "), std::string::npos)
      << program.Output() << program.Error();
  EXPECT_FALSE(std::filesystem::exists(work / "backups"));
}

TEST(BatchEndToEnd, PortsTellsWhatOpensAndABusyPortIsRefused) {
  SimulatorProcess sim;
  const std::string device = sim.Device();
  TempDirectory work;
  CommandProcess free(work.path(), {"ports", device});
  ASSERT_EQ(free.Wait(), 0) << free.Error();
  EXPECT_NE(free.Output().find(device + ": pseudo-terminal, ok\n"), std::string::npos)
      << free.Output();
  // A file is no serial device of any kind.
  CommandProcess file(work.path(), {"ports", "/etc/passwd"});
  ASSERT_EQ(file.Wait(), 1) << file.Error();
  EXPECT_NE(("\n" + file.Output()).find("\n/etc/passwd: not a serial device\n"), std::string::npos)
      << file.Output();

  // Another program holds the device for exclusive use.
  const int holder = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(ioctl(holder, TIOCEXCL), 0);
  CommandProcess busy(work.path(), {"ports", device});
  ASSERT_EQ(busy.Wait(), 1) << busy.Error();  // a named device that cannot be used
  EXPECT_NE(busy.Output().find(device + ": pseudo-terminal, busy\n"), std::string::npos)
      << busy.Output();
  CommandProcess read(work.path(), {"read", "--model", "P1P2", "--port", device});
  read.Type("\n");
  EXPECT_EQ(read.Wait(), 1);
  EXPECT_NE(read.Error().find("rk570: " + device + ": in use by another program\n"),
            std::string::npos)
      << read.Error();
  ioctl(holder, TIOCNXCL);
  close(holder);
}

// The quick listing for completion: each device's name on a line of its
// own, with no word of what it is or whether it opens.
TEST(BatchEndToEnd, PortsNamesListsTheDevicesWithoutTheirStatus) {
  SimulatorProcess sim;
  const std::string device = sim.Device();
  const std::string missing = "/dev/rk570-no-such-device";
  TempDirectory work;
  CommandProcess full(work.path(), {"ports", device, missing});
  ASSERT_EQ(full.Wait(), 1) << full.Error();  // the missing device fails the check
  CommandProcess names(work.path(), {"ports", "--names", device, missing});
  ASSERT_EQ(names.Wait(), 0) << names.Error();
  // The same devices in the same order, each line cut before its description.
  std::istringstream lines(full.Output());
  std::string expected;
  for (std::string line; std::getline(lines, line);) {
    expected += line.substr(0, line.find_first_of(" :")) + "\n";
  }
  EXPECT_EQ(names.Output(), expected);
  EXPECT_NE(names.Output().find(device + "\n" + missing + "\n"), std::string::npos)
      << names.Output();
}

// The hint names the group the device itself gives access to, or says
// that only root may open it.
TEST(BatchEndToEnd, APortWithoutPermissionNamesTheGroupThatMayOpenIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the command as another user";
  SimulatorProcess sim;
  const std::string device = sim.Device();
  TempDirectory work;
  chmod(work.path().c_str(), 0777);
  const struct {
    const char* group;
    mode_t mode;
    std::string hint;
  } cases[] = {
      {"dialout", 0660, "join the dialout group"},
      {"uucp", 0660, "join the uucp group"},
      {"dialout", 0600, "only root can open it"},
  };
  for (const auto& c : cases) {
    const group* owner = getgrnam(c.group);
    if (owner == nullptr) continue;  // a system without this group
    ASSERT_EQ(chown(device.c_str(), 0, owner->gr_gid), 0);
    ASSERT_EQ(chmod(device.c_str(), c.mode), 0);
    std::filesystem::remove(work / "stdout.txt");
    CommandProcess ports(work.path(), {"ports", device},
                         {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    EXPECT_EQ(ports.Wait(), 1) << ports.Error();
    EXPECT_NE(
        ports.Output().find(device + ": pseudo-terminal, permission denied (" + c.hint + ")\n"),
        std::string::npos)
        << c.group << " " << std::oct << c.mode << ": " << ports.Output() << ports.Error();
  }
}

// read, program and verify refused a port give the same hint as `ports`:
// the device's own group, by number when it has no name, or that only root
// can open it; before any instruction, with nothing written.
TEST(BatchEndToEnd, RadioCommandsRefusedAPortNameTheGroupThatMayOpenIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the command as another user";
  const gid_t unnamed = 4321;
  if (getgrgid(unnamed) != nullptr) GTEST_SKIP() << "gid 4321 has a name here";
  SimulatorProcess sim;
  const std::string device = sim.Device();
  TempDirectory work;
  chmod(work.path().c_str(), 0777);
  data::ProgramState plan;
  data::ResetProgrammingData(plan);
  plan.Data.Channel(1).RxFrequency = 450.0125;
  plan.Data.Channel(1).TxFrequency = 450.0125;
  WriteFile(work / "PLAN.DAT", files::DataFileText(plan.Data));
  const struct {
    const char* group;  // nullptr: the unnamed gid
    mode_t mode;
    std::string hint;
  } cases[] = {
      {"dialout", 0660, "join the dialout group"}, {"uucp", 0660, "join the uucp group"},
      {nullptr, 0660, "join the 4321 group"},      {"dialout", 0640, "only root can open it"},
      {"uucp", 0600, "only root can open it"},
  };
  // Each command with the status of a run that could not start (verify's
  // trouble is 2).
  const std::vector<std::pair<std::vector<std::string>, int>> commands = {
      {{"read", "--model", "P1P2", "-o", "R.DAT"}, 1},
      {{"program", "PLAN.DAT"}, 1},
      {{"verify", "PLAN.DAT"}, 2},
  };
  for (const auto& c : cases) {
    const group* owner = c.group == nullptr ? nullptr : getgrnam(c.group);
    if (c.group != nullptr && owner == nullptr) continue;  // a system without this group
    ASSERT_EQ(chown(device.c_str(), 0, owner == nullptr ? unnamed : owner->gr_gid), 0);
    ASSERT_EQ(chmod(device.c_str(), c.mode), 0);
    for (auto [arguments, status] : commands) {
      arguments.insert(arguments.end(), {"--port", device, "--yes", "--no-backup"});
      CommandProcess run(work.path(), arguments,
                         {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
      std::ostringstream shown;
      shown << arguments[0] << " " << std::oct << c.mode << " "
            << (c.group == nullptr ? "4321" : c.group);
      EXPECT_EQ(run.Wait(), status) << shown.str() << ": " << run.Error();
      EXPECT_NE(run.Error().find("rk570: " + device + ": permission denied (" + c.hint + ")\n"),
                std::string::npos)
          << shown.str() << ": " << run.Error();
      EXPECT_EQ(run.Error().find(DeactivateLine), std::string::npos)
          << shown.str() << ": " << run.Error();
      EXPECT_FALSE(std::filesystem::exists(work / "R.DAT")) << shown.str();
    }
  }
}

}  // namespace
}  // namespace rk570::e2e
