#pragma once
// The channel data editor: one window in which the 16 channels are edited
// one at a time (RunChannelEditor in editing/commands.h is its entry).

#include "editing/commands.h"
#include "ui/focus_ring.h"

namespace rk570::editing {

// The editor's buttons: OK, Cancel and six actions.
constexpr ui::i16 EditorButtonCount = 8;

// What one run of the editor keeps between events. The copy dialog moves the
// focus to the row of a value it refuses.
struct ChannelEditorState {
  ui::i16 EditChannel = 1;     // the channel on screen when an action starts
  ui::i16 RxTonePosition = 0;  // CTCSS positions 0 to 38 of the two selectors
  ui::i16 TxTonePosition = 0;
  double LoadedTxFrequency = 0.0;  // as loaded, or as set by the automatic fill
  // field: 1 RX frequency, 2 RX tone, 3 TX frequency, 4 TX tone; button 1 to
  // 8, 0 while a row has the focus.
  ui::FocusRing Focus{1, 0, EditorButtonCount};
  ui::i16 PendingShortcutButton = 0;  // button of the last shortcut key, until the next Tab
  bool EmptyCommit = false;           // the receive frequency was not above 0
  bool LeaveEditor = false;
};

}  // namespace rk570::editing
