#pragma once
// The check before programming: a programmed channel is required, and the
// common reference frequency is searched over 50, 25, 12.5, 10 and 5 kHz.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/programming_data.h"
#include "session.h"

namespace rk570::transfer {

// kHz, in the order they are tried.
constexpr std::array<double, 5> ReferenceCandidates = {50.0, 25.0, 12.5, 10.0, 5.0};
constexpr int FrequencyPositions = 2 * data::ChannelCount;  // rx of c at 2c-1, tx at 2c

constexpr std::string_view NoChannelMessage = "At least one channel must be programmed|";
constexpr std::string_view NoReferenceMessage =
    "INVALID frequency|Common Reference Frequency could not be found|";

// True when f (MHz) is an exact multiple of the candidate c (kHz), tested as
// the radio tool always has: the quotient held in single precision, no
// tolerance.
bool FrequencyFitsCandidate(double frequency, double candidate);

struct CandidateTest {
  std::int16_t fitCount = 0;     // positions 1 to 32 that fit
  std::int16_t firstMisfit = 0;  // lowest position that does not fit; 0 when all fit
  bool allFit() const { return firstMisfit == 0; }
};
// Candidate k (1 to 5) against the 32 frequency positions; an empty channel
// (receive not above 100.0 MHz) fits on both of its positions.
CandidateTest TestReferenceCandidate(const data::ProgrammingData& data, int k);

// The result codes of the check.
enum CheckResult : std::int16_t { CheckPassed = 0, NoChannelProgrammed = 1, NoReferenceFound = 2 };

struct ReferenceSearch {
  std::int16_t result = CheckPassed;  // a CheckResult
  double referenceFrequency = 0.0;    // kHz, for CheckPassed
  // The channel the editor opens at after a failure: 1 when none is
  // programmed, else the channel of the best candidate's first misfit.
  std::int16_t faultChannel = 0;
};

// The pure part: no screen.
ReferenceSearch SearchReferenceFrequency(const data::ProgrammingData& data);

// The box text of a failed search, lines separated by "|".
std::string_view CheckMessage(std::int16_t result);

// The failed search as one sentence for the command line: "no channel is
// programmed", or "channel 4: no common reference frequency" naming the
// channel at fault. The boxes of the full-screen program keep their texts.
std::string CheckFailureLine(const ReferenceSearch& search);

// With its status box and its two alert boxes; sets ReferenceFrequency and,
// on failure, CurrentChannel. Returns the result code.
std::int16_t CheckProgrammingData(Session& session);

}  // namespace rk570::transfer
