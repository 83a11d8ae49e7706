#pragma once
// The small dialogs that act on whole channels: clear, go to, copy.

#include <string>
#include <string_view>

#include "session.h"

namespace rk570::editing {

// Values of the channel in hand for the copy dialog.
struct ChannelInHand {
  std::int16_t RxToneKind = data::NoTone;
  std::int16_t TxToneKind = data::NoTone;
  std::string RxFrequencyText;
  std::string TxFrequencyText;
  std::int16_t RxToneIndex = 0;
  std::int16_t TxToneIndex = 0;
  std::int16_t HighPower = 0;
};

// A channel number typed into a three-character field: blanks at both ends
// are dropped; the rest must round (add 0.5, truncate) to 1..16.
enum class ChannelEntryCheck { Valid, InvalidInput, InvalidChannel };
ChannelEntryCheck ReadChannelEntry(std::string_view fieldText, std::int16_t& channel);

ui::i16 ConfirmAndClearChannel(Session& session);
ui::i16 GoToChannelDialog(Session& session);
// 0 copied or given up, 1 copied onto CurrentChannel, 2 refused because of the
// values in hand (then focusField is set to the row concerned).
ui::i16 CopyChannelDialog(Session& session, const ChannelInHand& inHand, ui::i16& focusField);

}  // namespace rk570::editing
