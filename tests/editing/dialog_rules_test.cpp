// Rules of the editing dialogs that need no screen: the channel entry and
// the help boxes' room.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editing/channel_dialogs.h"
#include "editing/help_screens.h"

namespace rk570::editing {
namespace {

TEST(ReadChannelEntry, TrimsRoundsAndChecksTheRange) {
  struct Case {
    const char* text;
    ChannelEntryCheck check;
    std::int16_t channel;
  };
  // Blanks alone are InvalidInput, while a number outside 1 to 16, and also "_", is
  // InvalidChannel. "016" shows that a leading zero does not matter.
  const Case cases[] = {
      {"16 ", ChannelEntryCheck::Valid, 16},         {"  7", ChannelEntryCheck::Valid, 7},
      {" 1 ", ChannelEntryCheck::Valid, 1},          {"016", ChannelEntryCheck::Valid, 16},
      {"1 6", ChannelEntryCheck::Valid, 1},  // a blank ends the number
      {"   ", ChannelEntryCheck::InvalidInput, 0},   {"", ChannelEntryCheck::InvalidInput, 0},
      {"0  ", ChannelEntryCheck::InvalidChannel, 0}, {"000", ChannelEntryCheck::InvalidChannel, 0},
      {"17 ", ChannelEntryCheck::InvalidChannel, 0}, {"99 ", ChannelEntryCheck::InvalidChannel, 0},
      {"999", ChannelEntryCheck::InvalidChannel, 0}, {"_", ChannelEntryCheck::InvalidChannel, 0},
  };
  for (const Case& c : cases) {
    std::int16_t channel = 0;
    EXPECT_EQ(ReadChannelEntry(c.text, channel), c.check) << '"' << c.text << '"';
    // For a refused entry the content of channel is left open.
    if (c.check == ChannelEntryCheck::Valid) {
      EXPECT_EQ(channel, c.channel) << c.text;
    }
  }
}

// Splits at "|" as a line end, not as a separator: "a||b|" gives "a", "" and "b", so empty lines
// count towards the height. Text after the last bar is not returned and fails the expectation at
// the end.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t bar = text.find('|'); bar != std::string_view::npos;
       bar = text.find('|', start)) {
    lines.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  EXPECT_EQ(start, text.size()) << "every line ends with |";
  return lines;
}

// Every line is shown whole: the text, a rule and the button row fit the box.
TEST(HelpScreens, EveryTextFitsItsBox) {
  for (const ui::i16 topic : std::initializer_list<ui::i16>{1, 2, 3, 7}) {
    SCOPED_TRACE(topic);
    const HelpScreen* help = FindHelpScreen(topic);
    // Stops the test here, as the lines below read through the pointer.
    ASSERT_NE(help, nullptr);
    const std::vector<std::string> lines = LinesOf(help->Text);
    // Two rows go to the rule and the buttons. Edges are inclusive: Top 5 and Bottom 20 make 16
    // rows, room for 14 lines.
    EXPECT_LE(static_cast<int>(lines.size()) + 2, help->Bottom - help->Top + 1);
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), help->Right - help->Left + 1) << line;
    }
  }
  // Numbers in the gap from 4 to 6 and next to both ends have no help, which a null pointer
  // reports.
  for (const ui::i16 topic : std::initializer_list<ui::i16>{0, 4, 5, 6, 8})
    EXPECT_EQ(FindHelpScreen(topic), nullptr) << topic;
}

}  // namespace
}  // namespace rk570::editing
