/*
 * Finds the largest candidate step that divides the receive and transmit frequencies of the filled
 * channels exactly, and tells the user when there is none. SearchReferenceFrequency works on the
 * data alone: it tries the candidates through TestReferenceCandidate, which asks
 * FrequencyFitsCandidate about each filled frequency. CheckProgrammingData wraps that search in
 * its boxes and is the one function here that writes to the session state.
 */
#include "transfer/data_check.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "ui/dialog_helpers.h"

namespace rk570::transfer {

bool FrequencyFitsCandidate(double frequency, double candidate) {
  const double x = frequency * 1000.0;  // kHz
  // 450.0125 MHz is 450012.5 kHz: against 50 the quotient 9000.25 is cut to 9000 and 12.5 kHz
  // remain, so it does not fit; against 12.5 the quotient is exactly 36001 and nothing remains.
  const double quotient = std::trunc(x / candidate);
  // A quotient that a float cannot hold (a frequency from a file far beyond
  // any band, or not a number) fits no candidate.
  if (!(std::fabs(quotient) <= FLT_MAX)) return false;
  const float m = static_cast<float>(quotient);
  const double r = std::fabs(x - static_cast<double>(m) * candidate);
  return r <= 0.0;
}

CandidateTest TestReferenceCandidate(const data::ProgrammingData& data, int k) {
  const double candidate = ReferenceCandidates.at(static_cast<std::size_t>(k - 1));
  CandidateTest test;
  for (int c = 1; c <= data::ChannelCount; ++c) {
    const data::ChannelEntry& channel = data.Channel(c);
    bool rxFits = true;
    bool txFits = true;
    // Transmit is tested only when receive is filled, so a transmit value in an otherwise empty
    // channel cannot spoil a candidate. An empty transmit field beside a filled receive field
    // counts as a fit.
    if (channel.RxFrequency > data::EmptyFrequencyLimit) {
      rxFits = FrequencyFitsCandidate(channel.RxFrequency, candidate);
      if (channel.TxFrequency > data::EmptyFrequencyLimit) {
        txFits = FrequencyFitsCandidate(channel.TxFrequency, candidate);
      }
    }
    const int position = 2 * c - 1;
    for (const auto& [fits, p] : {std::pair{rxFits, position}, std::pair{txFits, position + 1}}) {
      if (fits) {
        ++test.fitCount;
      } else if (test.firstMisfit == 0) {
        test.firstMisfit = static_cast<std::int16_t>(p);
      }
    }
  }
  return test;
}

ReferenceSearch SearchReferenceFrequency(const data::ProgrammingData& data) {
  ReferenceSearch search;
  bool anyProgrammed = false;
  for (int c = 1; c <= data::ChannelCount; ++c) {
    if (data::IsChannelProgrammed(data, c)) anyProgrammed = true;
  }
  if (!anyProgrammed) {
    search.result = NoChannelProgrammed;
    search.faultChannel = 1;
    return search;
  }

  CandidateTest best;
  for (int k = 1; k <= static_cast<int>(ReferenceCandidates.size()); ++k) {
    const CandidateTest test = TestReferenceCandidate(data, k);
    // Candidates run from the largest down, so the first full fit is the largest common one;
    // result keeps its default CheckPassed.
    if (test.allFit()) {
      search.referenceFrequency = ReferenceCandidates[static_cast<std::size_t>(k - 1)];
      return search;
    }
    // Strictly higher: among equal counts the earlier candidate stays best.
    if (k == 1 || test.fitCount > best.fitCount) best = test;
  }
  search.result = NoReferenceFound;
  const int p = best.firstMisfit;
  // Position 7 gives (7 + 1) / 2 = 4 and position 8 gives 8 / 2 = 4, the two sides of channel 4. p
  // is at least 1 here, since a candidate without a misfit has already returned.
  search.faultChannel = static_cast<std::int16_t>(p % 2 == 1 ? (p + 1) / 2 : p / 2);
  return search;
}

std::string_view CheckMessage(std::int16_t result) {
  // A passed check would get the no-reference text too, so call this with a failure code.
  return result == NoChannelProgrammed ? NoChannelMessage : NoReferenceMessage;
}

std::string CheckFailureLine(const ReferenceSearch& search) {
  if (search.result == NoChannelProgrammed) return "no channel is programmed";
  return "channel " + std::to_string(search.faultChannel) + ": no common reference frequency";
}

std::int16_t CheckProgrammingData(Session& session) {
  data::ProgramState& state = session.state;
  ui::Toolkit& toolkit = session.ui;
  ui::Window checking =
      ui::ShowStatusBox(toolkit, "....Checking Programming Data....", "Please Wait", "");
  const ReferenceSearch search = SearchReferenceFrequency(state.Data);
  checking.Close();
  switch (search.result) {
    case NoChannelProgrammed:
      toolkit.ShowAlertBox(ui::print::Centred, NoChannelMessage, {10, 17, 13, 62}, "", "", "");
      // ReferenceFrequency keeps its earlier value in this case, while the next one sets it to 0.
      state.CurrentChannel = search.faultChannel;
      break;
    case NoReferenceFound:
      state.ReferenceFrequency = 0.0;
      toolkit.ShowAlertBox(ui::print::Centred, NoReferenceMessage, {10, 15, 14, 64}, "", "", "");
      state.CurrentChannel = search.faultChannel;
      break;
    default:
      state.ReferenceFrequency = search.referenceFrequency;
      break;
  }
  return search.result;
}

}  // namespace rk570::transfer
