// Programs the simulated radio 100 passes through a pseudo-terminal with the
// real port and the monotonic clock, and prints the sending time against the
// line's minimum (84,000 bytes x 1.25 ms = 105 s), whether any byte left
// before its deadline, and the CPU time the program's side used for the radio.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "simulator/pty_radio_server.h"
#include "support/headless_terminal.h"
#include "support/printer_memory.h"
#include "transfer/data_check.h"
#include "transfer/program_radio.h"

namespace rk570::transfer {
namespace {

using simulator::PtyRadioServer;

using Steady = std::chrono::steady_clock;

// The real port with the time each byte was handed to it.
class TimedPort final : public pc::SerialPort {
 public:
  explicit TimedPort(std::unique_ptr<pc::SerialPort> inner) : inner_(std::move(inner)) {}
  Result<void> Configure(const pc::SerialSettings& s) override { return inner_->Configure(s); }
  Result<void> SetControlLines(bool dtr, bool rts) override {
    return inner_->SetControlLines(dtr, rts);
  }
  Result<void> WriteByte(std::uint8_t byte) override { return WriteBytes(&byte, 1); }
  Result<void> WriteBytes(const std::uint8_t* bytes, std::size_t count) override {
    if (timing) writes.insert(writes.end(), count, Steady::now());
    Result<void> written = inner_->WriteBytes(bytes, count);
    if (onWrite) onWrite(writes.size() - count, writes.size());
    return written;
  }
  Result<std::uint8_t> ReadByte(pc::Clock& c, pc::TimePoint d) override {
    return inner_->ReadByte(c, d);
  }
  Result<void> DiscardInput() override { return inner_->DiscardInput(); }
  Result<void> Drain() override { return inner_->Drain(); }

  bool timing = false;
  std::vector<Steady::time_point> writes;
  // The byte count before and after each write.
  std::function<void(std::size_t, std::size_t)> onWrite;

 private:
  std::unique_ptr<pc::SerialPort> inner_;
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int Run() {
  PtyRadioServer::Options options;
  auto opened = PtyRadioServer::Open(options);
  const Result<void> started = opened ? (*opened)->StartThread() : tl::unexpected(opened.error());
  if (!started) {
    std::fprintf(stderr, "bench_transfer: %s\n", started.error().Reason.c_str());
    return 1;
  }
  std::unique_ptr<PtyRadioServer>& server = *opened;
  std::string error;

  data::ProgramState state;
  data::ResetProgrammingData(state);
  for (int c = 1; c <= 16; ++c) {
    state.Data.Channel(c).RxFrequency = 450.0 + 0.0125 * c;
    state.Data.Channel(c).TxFrequency = 455.0 + 0.0125 * c;
  }
  state.ReferenceFrequency = SearchReferenceFrequency(state.Data).referenceFrequency;

  ui::HeadlessTerminal term;
  ui::Toolkit ui(term);
  ui.InitWindowTables();
  pc::SteadyClock clock;
  pc::DirectoryFileSystem files(".");
  pc::MemoryPrinterConnector printer;
  auto opener = pc::MakeSerialOpener();
  Session session{state, ui, files, clock, printer, *opener};

  auto realPort = opener->Open(server->DevicePath());
  if (!realPort) {
    std::fprintf(stderr, "bench_transfer: %s\n", realPort.error().Reason.c_str());
    return 1;
  }
  auto timed = std::make_unique<TimedPort>(std::move(*realPort));
  TimedPort& port = *timed;
  RadioLink link(std::move(timed), server->DevicePath(), clock);
  if (const Result<void> prepared = link.PrepareForRadio(); !prepared) {
    std::fprintf(stderr, "bench_transfer: %s\n", prepared.error().Reason.c_str());
    return 1;
  }
  constexpr std::size_t PromptAfter = 350;
  port.timing = true;
  // The start of the run each byte was paced from: its deadline is counted
  // from there.
  std::vector<pc::TimePoint> origins;
  port.onWrite = [&](std::size_t before, std::size_t after) {
    origins.insert(origins.end(), after - before, link.PacingOrigin());
    if (before < PromptAfter && after >= PromptAfter) term.Key(ui::keys::Enter);  // "OK"
  };

  std::printf("programming the simulated radio, 100 passes (about 105 s)...\n");
  std::fflush(stdout);
  const double cpuBefore = ThreadCpuSeconds();
  const auto wallBefore = Steady::now();
  try {
    ProgramRadio(session, link);
  } catch (const ui::ScriptExhausted&) {
    // The result box waits for a key nobody presses: the run is over.
  }
  const double wall = std::chrono::duration<double>(Steady::now() - wallBefore).count();
  const double cpu = ThreadCpuSeconds() - cpuBefore;
  if (const Result<void> stopped = server->Stop(); !stopped) {
    std::fprintf(stderr, "bench_transfer: %s\n", stopped.error().Reason.c_str());
    return 1;
  }

  const auto& w = port.writes;
  const double pacing = std::chrono::duration<double>(BytePacing).count();
  double sending = 0.0;
  long early = 0;
  double latest = 0.0;
  // Two runs of paced bytes: before the prompt and after it. Each byte's
  // deadline is counted from the start of its run (a first byte that left
  // late lets the next ones catch up, so the first byte's own time is no
  // measure).
  for (const auto& [first, last] :
       {std::pair{std::size_t{0}, PromptAfter}, std::pair{PromptAfter, w.size()}}) {
    if (last <= first) continue;
    for (std::size_t k = first; k < last; ++k) {
      const double offset = std::chrono::duration<double>(w[k] - origins[first]).count();
      const double due = static_cast<double>(k - first) * pacing;
      if (offset < due) ++early;
      latest = std::max(latest, offset - due);
    }
    // From the start of the run to the end of its last byte.
    sending += std::chrono::duration<double>(w[last - 1] - origins[first]).count() + pacing;
  }
  const double minimum = 84000 * pacing;
  const double ratio = sending / minimum;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  const auto& sim = server->Simulator();
  std::printf("bytes sent:            %zu\n", w.size());
  std::printf("sending time:          %.3f s against %.3f s: %.4f of the minimum (limit 1.02) %s\n",
              sending, minimum, ratio, ratio <= 1.02 ? "ok" : "TOO SLOW");
  std::printf("bytes before deadline: %ld %s\n", early, early == 0 ? "ok" : "EARLY");
  std::printf("latest byte:           %.3f ms after its deadline\n", latest * 1e3);
  std::printf("wall time:             %.3f s\n", wall);
  std::printf("CPU per radio:         %.3f s (%.2f%% of the wall time; limit 0.5) %s\n", cpu,
              100.0 * cpu / wall, cpu <= 0.5 ? "ok" : "TOO MUCH");
  std::printf("process CPU time:      %.3f s user, %.3f s system (with the simulator)\n",
              seconds(usage.ru_utime), seconds(usage.ru_stime));
  std::printf("simulator:             %d passes complete, %s, %d framing errors\n",
              sim.CompletedPasses(), sim.PassesAgree() ? "all alike" : "NOT all alike",
              sim.FramingErrors());
  return ratio <= 1.02 && early == 0 && cpu <= 0.5 && sim.CompletedPasses() == 100 ? 0 : 1;
}

}  // namespace
}  // namespace rk570::transfer

int main() { return rk570::transfer::Run(); }
