// The terminal's answers at start: read out of the bytes that come, keys
// typed meanwhile kept, and what they mean for colours and the cursor.
#include "terminal/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace rk570::terminal {
namespace {

TEST(TerminalAnswers, AreTakenOutOfTheBytesAndTheRestIsKept) {
  struct Case {
    const char* what;
    std::string bytes;
    // True once the device attributes, \033[?...c, have come, whatever else was answered.
    bool complete;
    // Empty when there was no such answer, which differs from an answer with empty text.
    std::optional<std::string> cursor;
    std::optional<std::string> rendition;
    std::string version;
    // What is no finished answer, in its order of arrival. The keys around two answers join up as
    // "a\rb", and an answer cut off stays whole from its \033 on.
    std::string rest;
  };
  const Case cases[] = {
      {"all answers",
       "\033P1$r2 q\033\\\033P1$r0;38:2::1:2:3m\033\\\033P>|XTerm(379)\033\\\033[?64;1;2c", true,
       "2", "0;38:2::1:2:3", "XTerm(379)", ""},
      {"keys typed between the answers",
       "a\033P1$r6 q\033\\\r\033[?1;2cb",
       true,
       "6",
       {},
       "",
       "a\rb"},
      {"an unknown question", "\033P0$r\033\\\033[?62c", true, {}, {}, "", ""},
      {"nothing yet", "", false, {}, {}, "", ""},
      {"only keys", "\033[A", false, {}, {}, "", "\033[A"},
      {"an answer cut off is left as it came", "x\033P1$r2 ", false, {}, {}, "", "x\033P1$r2 "},
      {"device attributes cut off", "\033[?64;1", false, {}, {}, "", "\033[?64;1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalAnswers answers;
    std::string rest;
    // Both outputs start empty for each case, so nothing found earlier can show up here.
    TakeTerminalAnswers(c.bytes, answers, rest);
    EXPECT_EQ(answers.complete, c.complete);
    EXPECT_EQ(answers.cursorStyle, c.cursor);
    EXPECT_EQ(answers.renditionSet, c.rendition);
    EXPECT_EQ(answers.version, c.version);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(TerminalAnswers, ColoursRiseToWhatTheTerminalShows) {
  // Builds a finished set of answers. A null rendition stands for no colour answer, unlike "0",
  // which is an answer without any colour.
  auto kept = [](const char* rendition, const char* version = "") {
    TerminalAnswers a;
    a.complete = true;
    if (rendition != nullptr) a.renditionSet = rendition;
    a.version = version;
    return a;
  };
  struct Case {
    const char* what;
    // The depth assumed before the answers. In these cases they raise it or leave it, and never
    // lower it.
    ColourDepth found;
    TerminalAnswers answers;
    ColourDepth expected;
  };
  // The colour looked for is 1, 2, 3, the one TerminalQuestions sets. The colon form may have an
  // empty colour space field, as in 38:2::1:2:3, or leave it out, so both must match. A 38;5
  // answer shows a palette of 256.
  const Case cases[] = {
      {"the 24-bit colour kept, semicolons", ColourDepth::Eight, kept("0;38;2;1;2;3"),
       ColourDepth::TrueColour},
      {"the 24-bit colour kept, colons", ColourDepth::Eight, kept("0;38:2::1:2:3"),
       ColourDepth::TrueColour},
      {"the 24-bit colour kept, colons without the colour space", ColourDepth::Eight,
       kept("38:2:1:2:3"), ColourDepth::TrueColour},
      {"a palette colour in its place", ColourDepth::Eight, kept("0;38;5;16"),
       ColourDepth::Palette256},
      {"a palette colour does not lower 256", ColourDepth::Palette256, kept("0;38;5;16"),
       ColourDepth::Palette256},
      {"the colour dropped", ColourDepth::Sixteen, kept("0"), ColourDepth::Sixteen},
      {"another 24-bit colour is not the one asked", ColourDepth::Eight, kept("0;38;2;9;9;9"),
       ColourDepth::Eight},
      {"no colour answer, xterm by name", ColourDepth::Eight, kept(nullptr, "XTerm(379)"),
       ColourDepth::TrueColour},
      {"no colour answer, an unknown name", ColourDepth::Eight, kept(nullptr, "tmux 3.3a"),
       ColourDepth::Eight},
      {"no answers", ColourDepth::Eight, TerminalAnswers{}, ColourDepth::Eight},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DepthFromAnswers(c.found, c.answers), c.expected) << c.what;
  }
}

TEST(TerminalAnswers, TheCursorShapeGivenBack) {
  TerminalAnswers steadyBar;
  steadyBar.cursorStyle = "6";
  TerminalAnswers garbled;
  // Put into the sequence unchecked, this text would carry a command that clears the screen.
  garbled.cursorStyle = "2;\033[2J";
  EXPECT_EQ(CursorShapeRestore(steadyBar, "\033[2 q"), "\033[6 q") << "the answer wins";
  EXPECT_EQ(CursorShapeRestore(TerminalAnswers{}, "\033[2 q"), "\033[2 q") << "else Se";
  EXPECT_EQ(CursorShapeRestore(TerminalAnswers{}, ""), "\033[0 q") << "else the default";
  EXPECT_EQ(CursorShapeRestore(garbled, ""), "\033[0 q") << "an answer that is no number";
}

// The device attributes are asked last because terminals answer in order: once that answer is
// there, an earlier one still absent will not come.
TEST(TerminalAnswers, TheQuestions) {
  EXPECT_EQ(TerminalQuestions(false, true), "\033P$q q\033\\\033[c");
  // The colour is set, asked about and then reset, so that it does not tint later output.
  EXPECT_EQ(TerminalQuestions(true, false),
            "\033[0;38;2;1;2;3m\033P$qm\033\\\033[0m\033[>0q\033[c");
}

}  // namespace
}  // namespace rk570::terminal
