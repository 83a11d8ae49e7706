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
  bool Stop(std::string& error) override { return server_->Stop(error); }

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
  if (!server || !server->StartThread(error)) return nullptr;
  return std::make_unique<ThreadedSimulatedRadio>(std::move(server));
}

}  // namespace rk570::simulator
