// Placeholder until the simulated radio lands.
#include "transfer/simulation.h"

namespace rk570::transfer {

std::unique_ptr<SimulatedRadio> StartSimulatedRadio(std::string& error) {
  error = "the simulated radio is not available in this build";
  return nullptr;
}

}  // namespace rk570::transfer
