#include "pc/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "pc/fatal_signals.h"
#include "pc/printer_backends.h"
#include "support/forked_child.h"
#include "support/printer_memory.h"
#include "support/stalled_fifo.h"
#include "support/temp_directory.h"

namespace rk570::pc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint8_t Paper = printer_status::OutOfPaper;
constexpr std::uint8_t Io = printer_status::IoError;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `body` in a child with an alarm clock, so that a wait that never ends
// fails the test instead of hanging it; `body` answers 0 when all went well.
void ExpectSucceedsInChild(const char* what, const std::function<int()>& body) {
  const int status = rk570::testing::WaitStatusOfChild([&] {
    ::alarm(20);
    return body();
  });
  ASSERT_TRUE(WIFEXITED(status)) << what << ": ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << what;
}

// The program's signal set-up: SIGPIPE ignored, so a reader that went away
// fails the write instead of ending the process.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override { InstallSignalHandlers(); }
  rk570::testing::TempDirectory temp_;
  fs::path dir_{temp_.path()};
};

// The raw status register: busy (0x80) is inverted by the port, so a set bit
// means ready; the error line (0x08) is active low; paper-out (0x20) and
// select (0x10) are active high. Only paper-out, error and off line are
// faults; the time-out bit never comes from the register.
TEST(PrinterStatus, RawPortBitsMapOntoTheFaultKinds) {
  const struct {
    int raw;
    std::uint8_t faults;
    const char* what;
  } cases[] = {
      {0xD8, 0, "ready: not busy, selected, no error"},
      {0x58, 0, "busy printing is no fault"},
      {0x98, 0, "acknowledge low is no fault"},
      {0xDF, 0, "the low bits (EPP time-out on some ports) are ignored"},
      {0xD0, Io, "error line low"},
      {0xC8, Io, "deselected: off line"},
      {0xF8, Paper, "paper out alone"},
      {0x70, Paper | Io, "paper out with the error line low, as most printers report it"},
      {0x7F, Paper, "nothing attached: lines float high"},
      {0x00, Io, "all lines low: off line with an error"},
      {0xFF, Paper, "all lines high"},
      {0x08, Io, "the error bit set alone means no error, but the printer is off line"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaultBitsOfPortStatus(c.raw), c.faults)
        << c.what << " (raw 0x" << std::hex << c.raw << ")";
  }
  // The bits are the lp driver's names for them.
  EXPECT_EQ(LP_POUTPA, 0x20);
  EXPECT_EQ(LP_PERRORP, 0x08);
  EXPECT_EQ(LP_PSELECD, 0x10);
}

TEST(PrinterStatus, WriteErrorsMapOntoTheFaultKinds) {
  EXPECT_EQ(FaultBitsOfErrno(ENOSPC), Paper);
  EXPECT_EQ(FaultBitsOfErrno(ETIMEDOUT), printer_status::TimeOut);
  EXPECT_EQ(FaultBitsOfErrno(EIO), Io);
  EXPECT_EQ(FaultBitsOfErrno(EPIPE), Io);
  EXPECT_EQ(FaultBitsOfErrno(ENOENT), Io);
}

TEST(PrinterCommandLine, SplitsOnBlanksWithoutQuoting) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitCommandLine("lp"), Words{"lp"});
  EXPECT_EQ(SplitCommandLine("  lp  -d\tdesk   -o raw "), (Words{"lp", "-d", "desk", "-o", "raw"}));
  EXPECT_EQ(SplitCommandLine("tee 'a b'"), (Words{"tee", "'a", "b'"}));
  EXPECT_TRUE(SplitCommandLine("").empty());
  EXPECT_TRUE(SplitCommandLine(" \t ").empty());
}

using FilePrinterTest = TempDir;

TEST_F(FilePrinterTest, EveryJobIsAppendedWithLfLineEnds) {
  const fs::path file = dir_ / "report.txt";
  auto connector = MakePrinterConnector(file.string());
  {
    auto job = connector->Open();
    EXPECT_EQ(job->LineEnd(), "\n");
    EXPECT_TRUE(job->PartsPagesByFormFeed());  // a file is printed on pages later
    EXPECT_TRUE(job->Write("first\n"));
    EXPECT_TRUE(job->Finish());
    EXPECT_EQ(job->Status(), 0);
  }
  {
    auto job = connector->Open();
    EXPECT_TRUE(job->Write("second"));
    EXPECT_TRUE(job->Write("\n"));
  }
  EXPECT_EQ(ReadAll(file), "first\nsecond\n");
}

TEST_F(FilePrinterTest, PathsThatCannotBeOpenedAreFaults) {
  const std::string paths[] = {(dir_ / "missing" / "report.txt").string(),  // no such folder
                               dir_.string(),                               // a folder
                               "/dev/rk570-no-such-printer",                // missing device
                               ""};
  for (const std::string& path : paths) {
    auto job = MakePrinterConnector(path)->Open();
    EXPECT_FALSE(job->Write("    \n")) << path;
    EXPECT_EQ(job->Status() & Io, Io) << path;
  }
  // A missing device is never created as a file.
  EXPECT_FALSE(fs::exists("/dev/rk570-no-such-printer"));
}

TEST_F(FilePrinterTest, AFifoWithoutReaderDoesNotHangTheOpen) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto job = MakePrinterConnector(fifo.string())->Open();
  EXPECT_FALSE(job->Write("x\n"));
  EXPECT_EQ(job->Status(), Io);
}

TEST_F(FilePrinterTest, AFifoWhoseReaderWentAwayIsAFaultAndTheProgramGoesOn) {
  const fs::path fifo = dir_ / "fifo";
  rk570::testing::StalledFifo reader(fifo.string());
  ASSERT_TRUE(reader.ok());
  auto job = MakePrinterConnector(fifo.string())->Open();
  reader.CloseReader();
  EXPECT_FALSE(job->Write("    \n"));
  EXPECT_EQ(job->Status(), Io);
}

TEST_F(FilePrinterTest, AFifoThatTakesNoDataTimesOut) {
  const fs::path fifo = dir_ / "fifo";
  rk570::testing::StalledFifo reader(fifo.string());
  ASSERT_TRUE(reader.ok());
  ExpectSucceedsInChild("a FIFO not read", [&] {
    auto job = OpenFilePrinter(fifo.string(), 100ms);
    if (job->Write("    \n")) return 3;
    return job->Status() == printer_status::TimeOut ? 0 : 4;
  });
}

// Escape ends each kind of wait on a printer at once, long before its limit,
// as a fault.
TEST_F(FilePrinterTest, EscapeEndsEveryWaitOnAPrinterAsAFault) {
  const fs::path fifo = dir_ / "fifo";
  rk570::testing::StalledFifo reader(fifo.string());
  ASSERT_TRUE(reader.ok());
  int master = -1;
  int slave = -1;
  char ptyName[256];
  ASSERT_EQ(::openpty(&master, &slave, ptyName, nullptr, nullptr), 0);
  const std::string big(1 << 20, 'x');
  const auto sleeper = [] { return StartCommandPrinter({"sleep", "3600"}, -1, 1h); };
  const struct {
    const char* what;
    std::function<std::unique_ptr<Printer>()> open;
    bool viaFinish;  // the wait is for the command to end
  } cases[] = {
      {"a FIFO not read", [&] { return OpenFilePrinter(fifo.string(), 1h); }, false},
      {"a device not read", [&] { return OpenDevicePrinter(ptyName, 1h); }, false},
      {"a command not reading", sleeper, false},
      {"a command not ending", sleeper, true},
  };
  for (const auto& c : cases) {
    ExpectSucceedsInChild(c.what, [&] {
      auto job = c.open();
      int asked = 0;
      job->SetAbortCheck([&] { return ++asked >= 3; });
      const bool waitFailed =
          c.viaFinish ? job->Write("    \n") && !job->Finish() : !job->Write(big);
      if (!waitFailed) return 3;
      if (asked != 3) return 4;
      return job->Status() != 0 ? 0 : 5;
    });
  }
  ::close(slave);
  ::close(master);
}

TEST(DevicePrinter, ACharacterDeviceGetsCrLfAndNoStatusFaultWithoutThePortIoctl) {
  auto job = MakePrinterConnector("/dev/null")->Open();
  EXPECT_EQ(job->LineEnd(), "\r\n");
  EXPECT_FALSE(job->PartsPagesByFormFeed());  // continuous paper keeps the page gap
  EXPECT_TRUE(job->Write("    \r\n"));
  EXPECT_EQ(job->Status(), 0);  // /dev/null has no LPGETSTATUS
}

// A pseudo-terminal stands in for a printer: its slave end is a character
// device whose writes stop when nobody reads the master end.
class PtyPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256];
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &raw), 0);
    path_ = name;
  }
  void TearDown() override {
    ::close(slave_);
    ::close(master_);
  }
  std::string ReadMaster(std::size_t count) {
    std::string text;
    char buffer[256];
    while (text.size() < count) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

TEST_F(PtyPrinter, BytesReachTheDeviceUnchanged) {
  auto job = OpenDevicePrinter(path_, 2000ms);
  ASSERT_TRUE(job->Write("    \r\nRK570\r\n"));
  EXPECT_EQ(ReadMaster(13), "    \r\nRK570\r\n");
  EXPECT_EQ(job->Status(), 0);
}

TEST_F(PtyPrinter, ADeviceThatTakesNoDataTimesOut) {
  ExpectSucceedsInChild("a device not read", [&] {
    auto job = OpenDevicePrinter(path_, 100ms);
    const std::string line(1000, 'x');
    bool written = true;
    for (int k = 0; k < 1000 && written; ++k) written = job->Write(line);
    if (written) return 3;
    return job->Status() == printer_status::TimeOut ? 0 : 4;
  });
}

using CommandPrinterTest = TempDir;

TEST_F(CommandPrinterTest, TeeWritesTheReportToItsFile) {
  const fs::path file = dir_ / "out.txt";
  auto job = MakePrinterConnector("|tee " + file.string())->Open();
  EXPECT_EQ(job->LineEnd(), "\n");
  EXPECT_TRUE(job->PartsPagesByFormFeed());  // a spooler's page printer
  EXPECT_TRUE(job->Write("    \n"));
  EXPECT_TRUE(job->Write("line two\n"));
  EXPECT_TRUE(job->Finish());
  EXPECT_EQ(job->Status(), 0);
  EXPECT_EQ(ReadAll(file), "    \nline two\n");
}

TEST_F(CommandPrinterTest, CatGetsTheReportOnItsStandardInput) {
  const fs::path file = dir_ / "cat.txt";
  const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  auto job = StartCommandPrinter({"cat"}, out, 5000ms);
  ::close(out);
  EXPECT_TRUE(job->Write("a\nb\n"));
  EXPECT_TRUE(job->Finish());
  EXPECT_EQ(ReadAll(file), "a\nb\n");
}

TEST_F(CommandPrinterTest, TheCommandGetsOnlyItsStandardFiles) {
  const fs::path file = dir_ / "fds.txt";
  const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  const int leaked = ::dup(out);  // no close-on-exec: as a descriptor of the program could be
  ASSERT_GE(leaked, 3);
  auto job = StartCommandPrinter({"sh", "-c", "ls /proc/$$/fd"}, out, 5000ms);
  ::close(out);
  ::close(leaked);
  EXPECT_TRUE(job->Finish());
  EXPECT_EQ(ReadAll(file), "0\n1\n2\n");
}

TEST_F(CommandPrinterTest, ACommandThatCannotBeStartedIsAFault) {
  for (const char* path : {"|rk570-no-such-command --x", "|", "|   "}) {
    auto job = MakePrinterConnector(path)->Open();
    EXPECT_FALSE(job->Write("    \n")) << path;
    EXPECT_EQ(job->Status(), Io) << path;
    EXPECT_FALSE(job->Finish()) << path;
  }
}

TEST_F(CommandPrinterTest, ACommandThatEndsEarlyFailsTheWriteWithoutEndingTheProgram) {
  // "true" reads nothing: once it has ended, writes meet a closed pipe
  // (EPIPE); the SIGPIPE that goes with it must not end this process.
  auto job = StartCommandPrinter({"true"}, -1, 5000ms);
  const std::string chunk(4096, 'x');
  bool written = true;
  for (int k = 0; k < 10000 && written; ++k) written = job->Write(chunk);
  EXPECT_FALSE(written);
  EXPECT_EQ(job->Status(), Io);
  job->Finish();
  EXPECT_EQ(job->Status(), Io);
}

// Whether the process is gone (or only a zombie waiting for its parent).
bool ProcessEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

TEST_F(CommandPrinterTest, ACommandThatIsStoppedTakesWhatItStartedWithIt) {
  // The script and its child ignore SIGTERM; the child would outlive a
  // stop aimed at the script alone.
  const fs::path pidFile = dir_ / "child.pid";
  ExpectSucceedsInChild("a script that ignores SIGTERM", [&] {
    auto job = StartCommandPrinter(
        {"sh", "-c", "trap '' TERM; sleep 1000 & echo $! > " + pidFile.string() + "; wait"}, -1,
        300ms);
    if (!job->Write("    \n")) return 3;
    return job->Finish() ? 4 : 0;
  });
  const std::string pidText = ReadAll(pidFile);
  ASSERT_FALSE(pidText.empty());
  const pid_t child = static_cast<pid_t>(std::stol(pidText));
  bool ended = false;
  for (int k = 0; k < 200 && !ended; ++k) {
    ended = ProcessEnded(child);
    if (!ended) ::poll(nullptr, 0, 10);
  }
  EXPECT_TRUE(ended) << "sleep " << child << " still runs";
  if (!ended) ::kill(child, SIGKILL);
}

// A signal that ends the program while a print command runs: the command
// and what it started end with the program instead of running on without it.
TEST_F(CommandPrinterTest, ASignalThatEndsTheProgramEndsThePrintCommandsGroup) {
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(::strsignal(signalNumber));
    const fs::path pidFile = dir_ / ("pids." + std::to_string(signalNumber));
    const std::string script = "sleep 1000 & echo $$ $! > " + pidFile.string() + ".new && mv " +
                               pidFile.string() + ".new " + pidFile.string() +
                               "; cat >/dev/null; wait";
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      ::alarm(20);  // no signal came: the child ends by this one
      auto job = StartCommandPrinter({"sh", "-c", script}, -1, 10s);
      if (!job->Write("    \n")) ::_exit(3);
      for (;;) ::pause();
    }
    for (int k = 0; k < 2000 && !fs::exists(pidFile); ++k) ::poll(nullptr, 0, 10);
    std::istringstream pids(ReadAll(pidFile));
    pid_t shell = 0;
    pid_t sleeper = 0;
    pids >> shell >> sleeper;
    ::kill(program, signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    ASSERT_GT(shell, 0) << "the print command did not start";
    ASSERT_GT(sleeper, 0);
    bool allEnded = true;
    for (const pid_t pid : {shell, sleeper}) {
      bool ended = false;
      for (int k = 0; k < 200 && !ended; ++k) {
        ended = ProcessEnded(pid);
        if (!ended) ::poll(nullptr, 0, 10);
      }
      EXPECT_TRUE(ended) << "process " << pid << " of the print command still runs";
      allEnded = allEnded && ended;
    }
    // While one of them runs the group is still theirs to end.
    if (!allEnded) ::kill(-shell, SIGKILL);
  }
}

TEST_F(CommandPrinterTest, ACommandThatFailsOrDoesNotEndIsAFaultAtTheEnd) {
  {
    auto job = StartCommandPrinter({"sh", "-c", "cat >/dev/null; exit 3"}, -1, 5000ms);
    EXPECT_TRUE(job->Write("    \n"));
    EXPECT_FALSE(job->Finish());
    EXPECT_EQ(job->Status(), Io);
  }
  {
    auto job = StartCommandPrinter({"sleep", "30"}, -1, 100ms);
    EXPECT_TRUE(job->Write("    \n"));
    EXPECT_FALSE(job->Finish());  // stopped, and reaped
    EXPECT_EQ(job->Status(), Io);
  }
}

TEST(MemoryPrinter, KeepsJobsAndRefusesWritesAsTold) {
  MemoryPrinterConnector printers;
  printers.RefuseWrites(2, Paper, 1);
  auto job = printers.Open();
  EXPECT_TRUE(job->Write("a"));
  EXPECT_FALSE(job->Write("b"));
  EXPECT_EQ(job->Status(), Paper);
  EXPECT_TRUE(job->Write("c"));
  EXPECT_TRUE(job->Finish());
  EXPECT_EQ(printers.LastJob(), "ac");
  EXPECT_EQ(printers.FinishedJobs(), 1);
}

}  // namespace
}  // namespace rk570::pc
