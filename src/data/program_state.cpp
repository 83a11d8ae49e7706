/*
 * Restores the start-up defaults in the caller's state; the file name, ports and other run state
 * keep their values.
 */
#include "data/program_state.h"

namespace rk570::data {

void ResetProgrammingData(ProgramState& state) {
  state.Data.Band = Uhf;
  state.Data.Model = P1P2;
  state.CurrentChannel = 1;
  state.DisplayMode = Monochrome;
  state.Data.Common.TimeOutTime = 0.0;
  ClearAllChannels(state.Data, state.CurrentChannel);
}

}  // namespace rk570::data
