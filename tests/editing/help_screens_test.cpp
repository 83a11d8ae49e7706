// The help boxes on the screen.
#include "editing/help_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "editing/commands.h"
#include "support/test_session.h"

namespace rk570::editing {
namespace {

using rk570::testing::RowWith;
using rk570::testing::SessionTest;
namespace keys = ui::keys;

// For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps round to 0, so the
// whole text is erased; the check of the empty row 20 needs that.
std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Adds nothing; it gives these tests a suite name of their own.
class ShowHelpBox : public SessionTest {};

TEST_F(ShowHelpBox, MainMenuTextFillsFifteenLines) {
  state.HelpTopic = 1;
  term.Then([&] {
    const ui::Screen& s = screen();
    EXPECT_EQ(s.At(4, 2).Character, 0xDA) << "top-left corner of the box";
    EXPECT_EQ(s.At(4, 78).Character, 0xBF) << "top-right corner of the box";
    // Each line from the box's left edge, blank to its right edge.
    const auto textOf = [&](int row) { return TrimmedRight(s.Text(row, 3, 77)); };
    // The text starts on the row below the frame at row 4, so its 15 lines take rows 5 to 19.
    EXPECT_EQ(textOf(5), " File       : Load    - Loads a programming data file from disk.");
    EXPECT_EQ(textOf(11),
              " Freq.Band  : UHF, VHF- Selects frequency band [402-512] or [138-175] MHz.");
    EXPECT_EQ(textOf(19), " MOUSE      : Only use the left mouse button.");
    EXPECT_EQ(textOf(20), "") << "nothing after the 15th line";
    EXPECT_EQ(RowWith(s, "< OK >", 22, 22, 3, 77), 22);
  });
  term.Key(keys::Enter);
  // The 1 tells that a box was shown; an unknown topic gives 0.
  EXPECT_EQ(ShowHelp(session()), 1);
}

TEST_F(ShowHelpBox, EditorHelpsStartWithTheirHeading) {
  struct Case {
    ui::i16 topic;
    int top, left, right;
    int blanks;  // before the heading
    const char* firstItem;
  };
  const Case cases[] = {
      {2, 5, 26, 78, 19, " +            : Increase Tone Value."},
      {3, 8, 29, 78, 19, " +            : Increase value of Time Out Time."},
      {7, 11, 29, 75, 16, " OK     : Save all of currently edited data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    state.HelpTopic = c.topic;
    // A copy taken before the box opens, to compare with the screen it leaves behind.
    const ui::Screen before = screenAfter();
    term.Then([&] {
      const ui::Screen& s = screen();
      const std::string heading =
          std::string(static_cast<std::size_t>(c.blanks), ' ') + "HELP FILE";
      // Takes one column more than the heading has, so that nothing may follow it directly: for
      // topic 2 the 19 blanks and the 9 characters of the title make 28, and columns 26 to 54 are
      // 29.
      EXPECT_EQ(s.Text(c.top, c.left, c.left + static_cast<int>(heading.size())), heading + " ");
      const std::string empty(static_cast<std::size_t>(c.right - c.left + 1), ' ');
      EXPECT_EQ(s.Text(c.top + 1, c.left, c.right), empty) << "an empty line";
      const std::string item = c.firstItem;
      EXPECT_EQ(s.Text(c.top + 2, c.left, c.left + static_cast<int>(item.size()) - 1), item);
      EXPECT_EQ(s.At(c.top - 1, c.left - 1).Character, 0xDA);
    });
    term.Key(keys::Escape);
    ShowHelp(session());
    EXPECT_EQ(screenAfter(), before) << "the screen under the box is restored";
    EXPECT_TRUE(term.ScriptEmpty());
  }
}

TEST_F(ShowHelpBox, UnknownTopicShowsNothing) {
  state.HelpTopic = 5;
  // No key is queued, because without a box nothing waits for one.
  EXPECT_EQ(ShowHelp(session()), 0);
  EXPECT_EQ(RowWith(screenAfter(), "HELP FILE"), 0);
}

}  // namespace
}  // namespace rk570::editing
