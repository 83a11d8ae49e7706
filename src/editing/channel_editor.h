#pragma once
// The channel data editor: one window in which the 16 channels are edited
// one at a time (RunChannelEditor in editing/commands.h is its entry).

#include "editing/commands.h"

namespace rk570::editing {

// What one run of the editor keeps between events. The focus pair is shared
// with the focus ring and with the copy dialog, which moves FocusField to the
// row of a value it refuses.
struct ChannelEditorState {
  ui::i16 EditChannel = 1;     // the channel on screen when an action starts
  ui::i16 RxTonePosition = 0;  // CTCSS positions 0 to 38 of the two selectors
  ui::i16 TxTonePosition = 0;
  double LoadedTxFrequency = 0.0;     // as loaded, or as set by the automatic fill
  ui::i16 FocusField = 1;             // 1 RX frequency, 2 RX tone, 3 TX frequency, 4 TX tone
  ui::i16 FocusButton = 0;            // 1 to 8; 0 while a row has the focus
  ui::i16 PendingShortcutButton = 0;  // button of the last shortcut key, until the next Tab
  bool EmptyCommit = false;           // the receive frequency was not above 0
  bool LeaveEditor = false;
};

}  // namespace rk570::editing
