/*
 * Checks, steps and words the time-out time, all from the same three constants, so that the
 * refusal text matches what the check accepts.
 */
#include "data/time_out.h"

#include <charconv>
#include <cmath>

namespace rk570::data {

namespace {

// The shortest text that reads back as the value: "0.5", "8.5".
std::string ShortestText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

bool IsTimeOutTime(double minutes) {
  // Dividing by 0.5 is exact in binary: 8.5 gives 17.0 and passes, 0.7 gives about 1.4 and fails.
  const double steps = minutes / TimeOutStep;
  return minutes >= TimeOutOff && minutes <= MostTimeOut && steps == std::floor(steps);
}

double StepTimeOut(double minutes, TimeOutStepKey key) {
  double stepped = key == TimeOutStepKey::Up ? minutes + TimeOutStep : minutes - TimeOutStep;
  // Up from 8.5 gives 9.0 and wraps to 0.0; down from 0.0 gives -0.5 and wraps to 8.5.
  if (stepped < TimeOutOff) {
    stepped = MostTimeOut;
  } else if (stepped > MostTimeOut) {
    stepped = TimeOutOff;
  }
  return stepped;
}

std::string TimeOutValuesText() {
  return "OFF or " + ShortestText(TimeOutStep) + " to " + ShortestText(MostTimeOut) +
         " minutes in steps of " + ShortestText(TimeOutStep);
}

}  // namespace rk570::data
