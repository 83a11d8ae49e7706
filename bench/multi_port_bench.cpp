// Programs and verifies one simulated radio, then eight at once, each on a
// pseudo-terminal of its own, with the command line's program --verify, the
// real ports and the monotonic clock: the passes, then every radio read back
// (the simulators answer the read by themselves once the passes have ended).
// Prints both times and their ratio (eight ports should take no more than
// 1.05 times one) and the CPU time the program used for each run. The
// program runs in a child process, so that its CPU time is its own and not
// the simulators'.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/radio_commands.h"
#include "files/data_file_format.h"
#include "simulator/pty_radio_server.h"

namespace rk570::batch {
namespace {

using Steady = std::chrono::steady_clock;

constexpr int Ports = 8;

data::ProgrammingData SixteenChannels() {
  data::ProgrammingData data;
  for (int c = 1; c <= 16; ++c) {
    data.Channel(c).RxFrequency = 450.0 + 0.0125 * c;
    data.Channel(c).TxFrequency = 455.0 + 0.0125 * c;
  }
  return data;
}

struct Run {
  double seconds = 0.0;
  double cpuSeconds = 0.0;
  int status = 1;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Run Program(const std::string& file, const std::vector<std::string>& ports) {
  pc::SteadyClock clock;
  auto opener = pc::MakeSerialOpener();
  std::istringstream in("\n\n\n\n");
  std::ostringstream out, err;
  Streams streams{in, out, err};
  RadioSetup setup{*opener, clock};
  const auto start = Steady::now();
  const double cpuStart = CpuSeconds();
  Run run;
  RadioOptions options{file, ports, std::nullopt, ""};
  options.verify = true;
  run.status = RunProgramCommand(options, streams, setup);
  run.seconds = std::chrono::duration<double>(Steady::now() - start).count();
  run.cpuSeconds = CpuSeconds() - cpuStart;
  if (run.status != 0) std::fprintf(stderr, "%s", err.str().c_str());
  return run;
}

int Main() {
  char folder[] = "/tmp/rk570-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string file = std::string(folder) + "/PLAN.DAT";
  if (std::FILE* f = std::fopen(file.c_str(), "w")) {
    std::fputs(files::DataFileText(SixteenChannels()).c_str(), f);
    std::fclose(f);
  }
  // A radio of its own for the single run, so that each simulator sees one run of 100 passes.
  std::vector<std::unique_ptr<simulator::PtyRadioServer>> servers;
  std::vector<std::string> devices;
  for (int i = 0; i < 1 + Ports; ++i) {
    simulator::PtyRadioServer::Options simulated;
    simulated.ReadAfterProgramming = true;
    auto server = simulator::PtyRadioServer::Open(simulated);
    if (!server) {
      std::fprintf(stderr, "bench_multi_port: %s\n", server.error().Reason.c_str());
      return 1;
    }
    devices.push_back((*server)->DevicePath());
    servers.push_back(std::move(*server));
  }
  std::printf(
      "programming and verifying one simulated radio, then %d at once (about 2 x 110 s)...\n",
      Ports);
  std::fflush(stdout);

  // The child is forked before any thread exists and sends its two runs back.
  int results[2];
  if (pipe(results) != 0) return 1;
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(results[0]);
    const Run runs[2] = {Program(file, {devices[0]}),
                         Program(file, {devices.begin() + 1, devices.end()})};
    const bool sent = write(results[1], runs, sizeof runs) == static_cast<ssize_t>(sizeof runs);
    _exit(sent ? 0 : 1);
  }
  close(results[1]);
  for (auto& server : servers) {
    if (const Result<void> started = server->StartThread(); !started) {
      std::fprintf(stderr, "bench_multi_port: %s\n", started.error().Reason.c_str());
      return 1;
    }
  }
  Run runs[2];
  const bool received = read(results[0], runs, sizeof runs) == static_cast<ssize_t>(sizeof runs);
  close(results[0]);
  int childStatus = 0;
  waitpid(child, &childStatus, 0);
  for (auto& server : servers) {
    if (const Result<void> stopped = server->Stop(); !stopped) {
      std::fprintf(stderr, "bench_multi_port: %s\n", stopped.error().Reason.c_str());
    }
  }
  unlink(file.c_str());
  rmdir(folder);
  if (!received) {
    std::printf("the program's runs did not report\n");
    return 1;
  }
  const Run& one = runs[0];
  const Run& all = runs[1];

  bool allProgrammed = one.status == 0 && all.status == 0;
  std::printf("one port:     %.3f s, CPU %.3f s%s\n", one.seconds, one.cpuSeconds,
              one.status == 0 ? "" : " FAILED");
  std::printf("%d ports:      %.3f s, CPU %.3f s%s\n", Ports, all.seconds, all.cpuSeconds,
              all.status == 0 ? "" : " FAILED");
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const auto& sim = servers[i]->Simulator();
    allProgrammed = allProgrammed && sim.CompletedPasses() == 100 && sim.PassesAgree();
    std::printf("simulator %zu:  %d passes complete, %s, %d framing errors\n", i + 1,
                sim.CompletedPasses(), sim.PassesAgree() ? "all alike" : "NOT all alike",
                sim.FramingErrors());
  }
  const double ratio = all.seconds / one.seconds;
  const double cpuPerRadio = all.cpuSeconds / Ports;
  std::printf("ratio:        %.4f (limit 1.05) %s\n", ratio, ratio <= 1.05 ? "ok" : "TOO SLOW");
  std::printf("CPU per %d radios: %.3f s, per radio %.3f s (limit 0.5) %s\n", Ports, all.cpuSeconds,
              cpuPerRadio, cpuPerRadio <= 0.5 ? "ok" : "TOO MUCH");
  return ratio <= 1.05 && cpuPerRadio <= 0.5 && allProgrammed ? 0 : 1;
}

}  // namespace
}  // namespace rk570::batch

int main() { return rk570::batch::Main(); }
