#pragma once
// The four fixed help texts and the boxes they are shown in.

#include <string_view>

#include "ui/toolkit.h"

namespace rk570::editing {

struct HelpScreen {
  ui::i16 Topic;                     // a data::HelpTopicValue
  ui::i16 Top, Left, Bottom, Right;  // box interior, screen coordinates
  std::string_view Text;             // lines ended by "|"
};

// The help screen of a topic; null for a topic that has none.
const HelpScreen* FindHelpScreen(ui::i16 topic);

}  // namespace rk570::editing
