// Programs one simulated radio, then four at once, each on a pseudo-terminal
// of its own, with the command line's program command, the real ports and
// the monotonic clock; prints both times and their ratio (four ports should
// take no more than 1.05 times one).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/radio_commands.h"
#include "files/data_file_format.h"
#include "transfer/pty_radio_server.h"

namespace rk570::batch {
namespace {

using Steady = std::chrono::steady_clock;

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
  int status = 1;
  std::string error;
};

Run Program(const std::string& file, const std::vector<std::string>& ports) {
  pc::SteadyClock clock;
  auto opener = pc::MakeSerialOpener();
  std::istringstream in("\n\n\n");
  std::ostringstream out, err;
  Streams streams{in, out, err};
  RadioSetup setup{*opener, clock};
  const auto start = Steady::now();
  Run run;
  run.status = RunProgramCommand({file, ports, std::nullopt, ""}, streams, setup);
  run.seconds = std::chrono::duration<double>(Steady::now() - start).count();
  run.error = err.str();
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
  std::vector<std::unique_ptr<transfer::PtyRadioServer>> servers;
  std::vector<std::string> devices;
  // A radio of its own for the single run, so that each simulator sees one run of 100 passes.
  for (int i = 0; i < 5; ++i) {
    std::string error;
    auto server = transfer::PtyRadioServer::Open({}, error);
    if (!server) {
      std::fprintf(stderr, "bench_multi_port: %s\n", error.c_str());
      return 1;
    }
    server->StartThread();
    devices.push_back(server->DevicePath());
    servers.push_back(std::move(server));
  }
  std::printf("programming one simulated radio, then four at once (about 2 x 107 s)...\n");
  std::fflush(stdout);
  const Run one = Program(file, {devices[0]});
  const Run four = Program(file, {devices.begin() + 1, devices.end()});
  for (auto& server : servers) server->Stop();
  unlink(file.c_str());
  rmdir(folder);

  bool allProgrammed = one.status == 0 && four.status == 0;
  std::printf("one port:    %.3f s%s\n", one.seconds, one.status == 0 ? "" : " FAILED");
  std::printf("four ports:  %.3f s%s\n", four.seconds, four.status == 0 ? "" : " FAILED");
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const auto& sim = servers[i]->Simulator();
    allProgrammed = allProgrammed && sim.CompletedPasses() == 100 && sim.PassesAgree();
    std::printf("simulator %zu: %d passes complete, %s, %d framing errors\n", i + 1,
                sim.CompletedPasses(), sim.PassesAgree() ? "all alike" : "NOT all alike",
                sim.FramingErrors());
  }
  const double ratio = four.seconds / one.seconds;
  std::printf("ratio:       %.4f (limit 1.05) %s\n", ratio, ratio <= 1.05 ? "ok" : "TOO SLOW");
  if (!allProgrammed) std::printf("%s%s", one.error.c_str(), four.error.c_str());
  return ratio <= 1.05 && allProgrammed ? 0 : 1;
}

}  // namespace
}  // namespace rk570::batch

int main() { return rk570::batch::Main(); }
