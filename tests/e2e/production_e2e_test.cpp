// Production runs as a dealer's script runs them: the real binary against
// standalone simulators on pseudo-terminals, eight radios programmed and read
// back at once, and runs at once keeping one job record.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "backups_folder_listing.h"
#include "command_process.h"

namespace rk570::e2e {
namespace {

// PLAN.DAT in `work`, other data than the simulators' demonstration.
void WritePlan(const TempDirectory& work) {
  work.WriteFile("PLAN.CSV", "Location,Frequency\n1,440.0125\n2,441.0\n3,442.5\n");
  CommandProcess import(work.path(), {"import", "PLAN.CSV", "-o", "PLAN.DAT"});
  ASSERT_EQ(import.Wait(), 0) << import.Error();
}

TEST(ProductionEndToEnd, EightRadiosAreProgrammedAndReadBackEachWithItsVerdict) {
  TempDirectory work;
  WritePlan(work);
  // Ports 1 to 5 keep what they are sent, 6 keeps its own data, 7 never
  // answers the read, 8 goes away during the passes.
  const std::vector<std::vector<std::string>> radios = {
      {"--read-after-programming"},
      {"--read-after-programming"},
      {"--read-after-programming"},
      {"--read-after-programming"},
      {"--read-after-programming"},
      {"--read-after-programming", "--keeps-demo"},
      {},
      {"--read-after-programming"}};
  std::vector<std::unique_ptr<SimulatorProcess>> sims;
  std::vector<std::string> arguments = {"program", "PLAN.DAT", "--verify"};
  for (const auto& options : radios) {
    sims.push_back(std::make_unique<SimulatorProcess>(options));
    arguments.push_back("--port");
    arguments.push_back(sims.back()->Device());
  }
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < sims.size(); ++i) {
    labels.push_back(PtyLabel(static_cast<int>(i + 1), sims[i]->Device()));
  }
  CommandProcess program(work.path(), arguments);
  program.Type("\n\n");
  ASSERT_TRUE(program.WaitForError(ProgramSwitchOn)) << program.Error();
  program.Type("\n");
  ASSERT_TRUE(program.WaitForError(labels[7] + ": pass 2 of 100 sent")) << program.Error();
  sims[7].reset();
  ASSERT_TRUE(program.WaitForError(ReadSwitchOn, 150)) << program.Error();
  program.Type("\n");
  // The silent radio's wait is about 27.5 s.
  EXPECT_EQ(program.Wait(90), 1) << program.Error();

  const std::vector<std::string> lines = Lines(program.Output());
  ASSERT_EQ(lines.size(), 8u) << program.Output() << program.Error();
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(lines[i], labels[i] + ": verified");
  EXPECT_EQ(lines[5].rfind(labels[5] + ": differs: ", 0), 0u) << lines[5];
  EXPECT_NE(lines[5].find(" in PLAN.DAT, "), std::string::npos) << lines[5];
  EXPECT_EQ(lines[6], labels[6] + ": no answer");
  EXPECT_EQ(lines[7].rfind(labels[7] + ": failed after ", 0), 0u) << lines[7];
  // The read instruction once for all the radios.
  std::size_t readInstructions = 0;
  for (const std::string& line : Lines(program.Error())) {
    readInstructions += line.find(ReadSwitchOn) != std::string::npos;
  }
  EXPECT_EQ(readInstructions, 1u);

  // The job record has a line per radio; what was sent is kept once, what
  // was read back once per radio heard.
  EXPECT_EQ(JobResults(work / "backups"),
            (std::vector<std::string>{"program verified", "program verified", "program verified",
                                      "program verified", "program verified", "program differs",
                                      "program no answer", "program failed"}));
  std::size_t kept = 0, read = 0;
  for (const std::string& name : BackupFiles(work / "backups")) {
    kept += name.rfind("PROG-", 0) == 0;
    read += name.rfind("READ-", 0) == 0;
  }
  EXPECT_EQ(kept, 1u);
  EXPECT_EQ(read, 6u);
}

TEST(ProductionEndToEnd, RunsAtOnceInOneFolderKeepOneRecordAndJobsShowsIt) {
  TempDirectory work;
  ReadDemoPlan(work);
  SimulatorProcess first({"--auto-read"}), second({"--auto-read"});
  CommandProcess one(work.path(), {"verify", "PLAN.DAT", "--port", first.Device()});
  CommandProcess two(work.path(), {"verify", "PLAN.DAT", "--port", second.Device()});
  one.Type("\n\n");
  two.Type("\n\n");
  EXPECT_EQ(one.Wait(), 0) << one.Error();
  EXPECT_EQ(two.Wait(), 0) << two.Error();
  EXPECT_EQ(JobResults(work / "backups"),
            (std::vector<std::string>{"verify holds", "verify holds"}));

  CommandProcess jobs(work.path(), {"jobs"});
  EXPECT_EQ(jobs.Wait(), 0) << jobs.Error();
  const std::vector<std::string> table = Lines(jobs.Output());
  ASSERT_GE(table.size(), 4u) << jobs.Output();
  EXPECT_EQ(table[0].rfind("time ", 0), 0u) << table[0];
  EXPECT_EQ(table.back(), "2 radios; verify: 2 holds");
  // A line per job under its day, by its time of day; its backup under it.
  const std::regex job(R"(\d\d:\d\d:\d\d  verify  .* holds .*)");
  const auto jobLines = std::count_if(table.begin(), table.end(), [&](const std::string& line) {
    return std::regex_match(line, job);
  });
  EXPECT_EQ(jobLines, 2) << jobs.Output();
  const auto backupLines = std::count_if(table.begin(), table.end(), [](const std::string& line) {
    return line.find(" backup READ-") != std::string::npos;
  });
  EXPECT_EQ(backupLines, 2) << jobs.Output();
  // None since tomorrow.
  const std::time_t tomorrow = std::time(nullptr) + 24 * 3600;
  std::tm local{};
  localtime_r(&tomorrow, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  CommandProcess since(work.path(), {"jobs", "--since", day});
  EXPECT_EQ(since.Wait(), 0) << since.Error();
  EXPECT_EQ(Lines(since.Output()).back(), "0 radios");
}

}  // namespace
}  // namespace rk570::e2e
