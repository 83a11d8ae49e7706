#pragma once
// `rk570 --simulate`: a simulated interface box and radio on a pseudo-terminal
// that stands in for COM1 for the whole run.

#include <memory>
#include <string>

namespace rk570::simulator {

class SimulatedRadio {
 public:
  virtual ~SimulatedRadio() = default;
  // The pseudo-terminal device the program opens as COM1.
  virtual std::string DevicePath() const = 0;
  // Ends the simulation; false with `error` set when it had ended before by
  // a failure of its own (the program then found no radio on COM1).
  virtual bool Stop(std::string& error) = 0;
};

// Null with `error` set when the simulation cannot be started.
std::unique_ptr<SimulatedRadio> StartSimulatedRadio(std::string& error);

}  // namespace rk570::simulator
