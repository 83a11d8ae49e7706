#include "simulator/simulation.h"

#include "simulator/pty_radio_server.h"

namespace rk570::simulator {

namespace {

// The simulated box and radio serve the pty from a thread of their own for
// the whole run; the object's end (the program's end) stops them.
class ThreadedSimulatedRadio final : public SimulatedRadio {
 public:
  explicit ThreadedSimulatedRadio(std::unique_ptr<PtyRadioServer> server)
      : server_(std::move(server)) {
    server_->StartThread();
  }
  std::string DevicePath() const override { return server_->DevicePath(); }

 private:
  std::unique_ptr<PtyRadioServer> server_;
};

}  // namespace

std::unique_ptr<SimulatedRadio> StartSimulatedRadio(std::string& error) {
  PtyRadioServer::Options options;
  // In the full-screen program nobody types "read": the radio answers when
  // the box has been set up and the program stays quiet.
  options.AutoRead = true;
  std::unique_ptr<PtyRadioServer> server = PtyRadioServer::Open(std::move(options), error);
  if (!server) return nullptr;
  return std::make_unique<ThreadedSimulatedRadio>(std::move(server));
}

}  // namespace rk570::simulator
