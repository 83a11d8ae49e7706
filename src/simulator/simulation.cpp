#include "simulator/simulation.h"

#include "simulator/pty_radio_server.h"

namespace rk570::simulator {

namespace {

// The simulated box and radio serve the pty from a thread of their own for
// the whole run; the object's end (the program's end) stops them.
class ThreadedSimulatedRadio final : public SimulatedRadio {
 public:
  // `server`'s thread has been started.
  explicit ThreadedSimulatedRadio(std::unique_ptr<PtyRadioServer> server)
      : server_(std::move(server)) {}
  std::string DevicePath() const override { return server_->DevicePath(); }
  Result<void> Stop() override { return server_->Stop(); }

 private:
  std::unique_ptr<PtyRadioServer> server_;
};

}  // namespace

Result<std::unique_ptr<SimulatedRadio>> StartSimulatedRadio() {
  PtyRadioServer::Options options;
  // In the full-screen program nobody types "read": the radio answers when
  // the box has been set up and the program stays quiet.
  options.AutoRead = true;
  auto server = PtyRadioServer::Open(std::move(options));
  if (!server) return tl::unexpected(std::move(server.error()));
  if (auto started = (*server)->StartThread(); !started) {
    return tl::unexpected(std::move(started.error()));
  }
  return std::make_unique<ThreadedSimulatedRadio>(std::move(*server));
}

}  // namespace rk570::simulator
