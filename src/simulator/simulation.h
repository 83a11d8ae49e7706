#pragma once
// `rk570 --simulate`: a simulated interface box and radio on a pseudo-terminal
// that stands in for COM1 for the whole run.

#include <memory>
#include <string>

#include "data/result.h"

namespace rk570::simulator {

class SimulatedRadio {
 public:
  virtual ~SimulatedRadio() = default;
  // The pseudo-terminal device the program opens as COM1.
  virtual std::string DevicePath() const = 0;
  // Ends the simulation; fails with the failure of its own that had ended it
  // before, if one did (the program then found no radio on COM1).
  virtual Result<void> Stop() = 0;
};

// The simulation running, or why it cannot be started.
Result<std::unique_ptr<SimulatedRadio>> StartSimulatedRadio();

}  // namespace rk570::simulator
