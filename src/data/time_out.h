#pragma once
// The time-out time of the common data: OFF (0.0) or 0.5 to 8.5 minutes in
// steps of 0.5, as the common data editor steps through it and the import's
// --timeout takes it.

#include <string>

namespace rk570::data {

constexpr double TimeOutStep = 0.5;  // minutes
constexpr double MostTimeOut = 8.5;  // minutes
constexpr double TimeOutOff = 0.0;

// Whether `minutes` is one of the values: OFF or a step from 0.5 to 8.5.
bool IsTimeOutTime(double minutes);

enum class TimeOutStepKey { Up, Down };
// One step up or down; a step beyond either end wraps to the other end, and a
// value that lies outside 0.0..8.5 wraps on its first step.
double StepTimeOut(double minutes, TimeOutStepKey key);

// "OFF or 0.5 to 8.5 minutes in steps of 0.5", for a refusal.
std::string TimeOutValuesText();

}  // namespace rk570::data
