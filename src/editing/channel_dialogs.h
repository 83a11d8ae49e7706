#pragma once
// The small dialogs that act on whole channels: clear, go to, copy.

#include <string>
#include <string_view>

#include "editing/commands.h"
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

// The rows of a channel, as the channel editor and the copy dialog number them.
constexpr ui::i16 RxFrequencyRow = 1;
constexpr ui::i16 RxToneRow = 2;
constexpr ui::i16 TxFrequencyRow = 3;
constexpr ui::i16 TxToneRow = 4;

// Refuses one row of a channel with its box: a frequency row whose text is out
// of the band, a tone row with a tone chosen while the frequency text of its
// side is zero. Any other row number (0: no row) refuses nothing. True when
// the row was refused (its box has been shown).
bool RefuseChannelRow(ui::Toolkit& ui, ui::i16 row, std::string_view frequencyText, bool toneChosen,
                      std::int16_t band);

ui::i16 ConfirmAndClearChannel(Session& session);
ui::i16 GoToChannelDialog(Session& session);
// InHandUnchanged when given up or copied elsewhere, InHandChanged when copied
// onto CurrentChannel, InHandRefused because of the values in hand (then
// focusField is set to the row concerned). The clear and go-to dialogs give
// InHandChanged when they cleared or moved.
ui::i16 CopyChannelDialog(Session& session, const ChannelInHand& inHand, ui::i16& focusField);

}  // namespace rk570::editing
