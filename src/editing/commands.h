#pragma once
// The editing commands that the menu reaches.

#include "session.h"

namespace rk570::editing {

// What the channel dialogs and questions give back to the channel editor: the
// channel in hand is unchanged (given up, or the change was elsewhere), it has
// changed (the editor shows it again), or the values in hand were refused.
enum InHandResult : ui::i16 { InHandUnchanged = 0, InHandChanged = 1, InHandRefused = 2 };

// The channel data editor at CurrentChannel.
void RunChannelEditor(Session& session);
// The common data (time-out time) editor.
void EditCommonData(Session& session);
// Data/Copy: the copy dialog with the stored values of CurrentChannel in hand.
void CopyCurrentChannel(Session& session);
// Data/Clear: clears all channels after the question; InHandChanged when cleared.
ui::i16 ConfirmAndClearAll(Session& session);
// The help text of HelpTopic; returns the box's answer.
ui::i16 ShowHelp(Session& session);

}  // namespace rk570::editing
