// Terminal bytes to keys and mouse events, for the key strings of several
// terminal descriptions.
#include "terminal/input_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rk570::terminal {
namespace {

using ui::InputEvent;
using ui::Key;
namespace keys = ui::keys;

using namespace std::chrono_literals;
using Events = std::vector<InputEvent>;

// Key strings as the terminal descriptions of these terminals give them.
const std::map<std::string, std::string> Vt100 = {
    {"kf1", "\033OP"},   {"kf2", "\033OQ"},   {"kf3", "\033OR"},   {"kf4", "\033OS"},
    {"kf5", "\033Ot"},   {"kf6", "\033Ou"},   {"kf7", "\033Ov"},   {"kf8", "\033Ol"},
    {"kf9", "\033Ow"},   {"kf10", "\033Ox"},  {"kcuu1", "\033OA"}, {"kcud1", "\033OB"},
    {"kcub1", "\033OD"}, {"kcuf1", "\033OC"}, {"kbs", "\b"},       {"kent", "\033OM"},
};
// Holds no kf8 and only the ESC O form of Up, so cases such as \033[19~ for F8 or \033[A for Up
// must be met from elsewhere than this map. kf13 is what Shift-F1 sends, and the cases below
// expect no key from it.
const std::map<std::string, std::string> Xterm = {
    {"kf1", "\033OP"},   {"kf2", "\033OQ"},   {"kf3", "\033OR"},    {"kf4", "\033OS"},
    {"kf5", "\033[15~"}, {"kf6", "\033[17~"}, {"kf10", "\033[21~"}, {"kf13", "\033[1;2P"},
    {"kcuu1", "\033OA"}, {"khome", "\033OH"}, {"kend", "\033OF"},   {"kdch1", "\033[3~"},
    {"kbs", "\177"},     {"kcbt", "\033[Z"},
};
// F1 and F5 have a second [ after the first, so a parser that took \033[[ as finished would leave
// the last letter behind as typed text. kf3 is absent here, yet \033[[C is expected to give F3.
const std::map<std::string, std::string> LinuxConsole = {
    {"kf1", "\033[[A"},   {"kf5", "\033[[E"},  {"kf6", "\033[17~"},
    {"khome", "\033[1~"}, {"kend", "\033[4~"}, {"kbs", "\177"},
};

// Joins the key strings looked up in one map with the extra ones. The same bytes can mean
// different keys under different maps: \033Ot is F5 with Vt100 but keypad 4 with Xterm.
InputParser ParserFor(const std::map<std::string, std::string>& description) {
  return InputParser(TerminfoKeyStrings([&](const char* name) {
                       const auto it = description.find(name);
                       // A name the map lacks is answered with an empty string, so a map need not
                       // list every key that is asked for.
                       return it == description.end() ? std::string() : it->second;
                     }),
                     ExtraKeyStrings());
}

// The clock's epoch. The tests hand the times to the parser themselves, so delays are tried
// without sleeping and do not depend on how fast the machine is.
const InputClock::time_point Start{};

// Everything the bytes give once the Escape delay is over.
Events ParseAll(InputParser& parser, const std::string& bytes, InputClock::time_point at = Start) {
  // The bytes arrive at `at` but are read as of one EscapeDelay later, so a sequence left
  // unfinished at the end is decided instead of held back: \033O comes out as Alt+O. The parser is
  // the caller's and keeps its state between calls, which the double-click test relies on.
  parser.Feed(bytes, at);
  Events events;
  while (auto e = parser.Next(at + InputParser::EscapeDelay)) events.push_back(*e);
  return events;
}

// Turns events into text so that a failed comparison shows both lists readably. Only the fields
// that belong to an event's type are written, so the others take no part in the comparison. A
// press of 'a' reads "key 97", and an empty list gives an empty string.
std::string Describe(const Events& events) {
  std::string text;
  for (const auto& e : events) {
    if (!text.empty()) text += ", ";
    switch (e.type) {
      case InputEvent::Type::KeyPress:
        text += "key " + std::to_string(e.key);
        break;
      case InputEvent::Type::Click:
        // Row comes before column, the reverse of the order in a mouse report: \033[<0;12;5M reads
        // "click 5,12 x1".
        text += "click " + std::to_string(e.row) + "," + std::to_string(e.column) + " x" +
                std::to_string(e.clicks);
        break;
      case InputEvent::Type::Drag:
        text += "drag " + std::to_string(e.row) + "," + std::to_string(e.column);
        break;
      case InputEvent::Type::Wheel:
        text += "wheel " + std::to_string(e.row) + "," + std::to_string(e.column) + " " +
                std::to_string(e.lines);
        break;
      case InputEvent::Type::None:
        text += "none";
        break;
    }
  }
  return text;
}

Events Keys(std::initializer_list<Key> keyList) {
  Events events;
  for (Key k : keyList) events.push_back(InputEvent::OfKey(k));
  return events;
}

// One row of a table: the bytes are parsed with the keys of `description`, and an empty `expected`
// means that they must give no event at all.
struct Case {
  const char* what;
  const std::map<std::string, std::string>* description;
  std::string bytes;
  Events expected;
};

// In the sequences with a modifier, the number after the semicolon is 2 for Shift, 3 for Alt, 4
// for both and 5 for Ctrl. Only 3 gives keys, as Escape and then the plain key, and only if the
// program uses that key: \033[19;3~ is Escape, F8, while \033[23;3~ is nothing.
TEST(InputParser, KeySequencesOfEachTerminal) {
  // Meta adds 0x80 to the letter: 0xE4 less 0x80 is 0x64, 'd', hence Alt+D, and U+00E6 gives 'f'
  // in the same way. The byte 0xE6 could also begin a three-byte UTF-8 character, but the 'x'
  // after it cannot continue one, so it stands alone. \xE4\xB8\x80 is a whole character and must
  // not be read as Alt+D. The trailing 'x', 'a' or 'b' in many rows shows that swallowing stops
  // exactly at the end of the sequence.
  const Case cases[] = {
      // The terminal's own strings win over the keypad's ESC O letters.
      {"vt100 F5 is ESC O t, not keypad 4", &Vt100, "\033Ot", Keys({keys::F5})},
      {"vt100 F6 to F10", &Vt100, "\033Ou\033Ov\033Ol\033Ow\033Ox",
       Keys({keys::F6, keys::F7, keys::F8, keys::F9, keys::F10})},
      {"vt100 keypad 1 where no F-key is", &Vt100, "\033Oq", Keys({'1'})},
      {"vt100 Backspace is ^H", &Vt100, "\b", Keys({keys::Backspace})},
      {"xterm keypad 4 and minus", &Xterm, "\033Ot\033Om", Keys({'4', '-'})},
      {"xterm F5 F6 F10", &Xterm, "\033[15~\033[17~\033[21~",
       Keys({keys::F5, keys::F6, keys::F10})},
      {"xterm Shift-F1 is swallowed", &Xterm, "\033[1;2Pa", Keys({'a'})},
      {"an unknown sequence is swallowed whole", &Xterm, "\033[1;5Ab", Keys({'b'})},
      {"xterm Delete and Shift-Tab", &Xterm, "\033[3~\033[Z", Keys({keys::Delete, keys::ShiftTab})},
      {"tmux Home and End on xterm's description", &Xterm, "\033[1~\033[4~",
       Keys({keys::Home, keys::End})},
      {"arrows in both cursor modes", &Xterm, "\033[A\033OA", Keys({keys::Up, keys::Up})},
      {"Linux console F1 and F5", &LinuxConsole, "\033[[A\033[[E", Keys({keys::F1, keys::F5})},
      {"rxvt F1 on the Linux console's description", &LinuxConsole, "\033[11~", Keys({keys::F1})},
      // Alt: Escape-prefixed, the 8-bit Meta byte and its UTF-8 spelling.
      {"Escape then f is Alt+F", &Xterm, "\033f", Keys({keys::AltOf('F')})},
      {"Escape then D is Alt+D", &Xterm, "\033D", Keys({keys::AltOf('D')})},
      {"xterm's UTF-8 Alt+F (U+00E6)", &Xterm, "\xC3\xA6", Keys({keys::AltOf('F')})},
      {"xterm's UTF-8 Alt+P (U+00F0)", &Xterm, "\xC3\xB0", Keys({keys::AltOf('P')})},
      {"xterm's UTF-8 Alt+T, Alt+R", &Xterm, "\xC3\xB4\xC3\xB2",
       Keys({keys::AltOf('T'), keys::AltOf('R')})},
      {"8-bit Alt+D byte", &Xterm, "\xE4", Keys({keys::AltOf('D')})},
      {"8-bit byte followed by ASCII", &Xterm, "\xE6x", Keys({keys::AltOf('F'), 'x'})},
      {"other typed text is the PC character", &Xterm, "\xC2\xA3", Keys({0x9C})},
      {"a character without a PC glyph is dropped", &Xterm, "\xE4\xB8\x80z", Keys({'z'})},
      // Control keys.
      {"Enter, Tab, Ctrl-X, Ctrl-C, Ctrl-Z", &Xterm, "\r\n\t\x18\x03\x1A",
       Keys({keys::Enter, keys::Enter, keys::Tab, keys::CtrlX, keys::CtrlC, keys::CtrlZ})},
      {"Escape Escape", &Xterm, "\033\033", Keys({keys::Escape, keys::Escape})},
      {"Escape then a blank", &Xterm, "\033 ", Keys({keys::Escape, ' '})},
      {"Escape then O alone is Alt+O", &Xterm, "\033O", Keys({keys::AltOf('O')})},
      {"Escape then [ alone", &Xterm, "\033[", Keys({keys::Escape, '['})},
      // Escape followed at once by a function or cursor key (tmux's escape
      // time joins them): Escape, then the key.
      {"Escape and F8 as two sequences", &Xterm, "\033\033[19~", Keys({keys::Escape, keys::F8})},
      {"Escape and F8 as Alt+F8", &Xterm, "\033[19;3~", Keys({keys::Escape, keys::F8})},
      {"Escape and F1 as Alt+F1", &Xterm, "\033[1;3P", Keys({keys::Escape, keys::F1})},
      {"Escape and Up as Alt+Up", &Xterm, "\033[1;3A", Keys({keys::Escape, keys::Up})},
      {"Escape and Home as Alt+Home", &Xterm, "\033[1;3H", Keys({keys::Escape, keys::Home})},
      {"Escape and Up in application mode", &Vt100, "\033\033OA", Keys({keys::Escape, keys::Up})},
      {"Escape and Linux console F3", &LinuxConsole, "\033\033[[C", Keys({keys::Escape, keys::F3})},
      {"Escape and Page Down, then a key", &Xterm, "\033[6;3~x",
       Keys({keys::Escape, keys::PageDown, 'x'})},
      // Answers of the terminal that come after the program stopped waiting.
      {"a late cursor-shape answer is swallowed", &Xterm, "\033P1$r2 q\033\\x", Keys({'x'})},
      {"a late colour answer is swallowed", &Xterm, "\033P1$r0;38:2::1:2:3m\033\\x", Keys({'x'})},
      {"a late version answer is swallowed", &Xterm, "\033P>|XTerm(379)\033\\x", Keys({'x'})},
      {"an unknown-question answer is swallowed", &Xterm, "\033P0$r\033\\x", Keys({'x'})},
      {"late device attributes are swallowed", &Xterm, "\033[?64;1;2;22cx", Keys({'x'})},
      {"Alt+P is still Alt+P", &Xterm, "\033P", Keys({keys::AltOf('P')})},
      {"Alt+P then a digit", &Xterm, "\033P1", Keys({keys::AltOf('P'), '1'})},
      {"Ctrl+F8 is no key", &Xterm, "\033[19;5~x", Keys({'x'})},
      {"Alt with a key the program does not use (F11)", &Xterm, "\033[23;3~x", Keys({'x'})},
      {"Alt and Shift+F1 is no key", &Xterm, "\033[1;4Px", Keys({'x'})},
  };
  for (const auto& c : cases) {
    // A new parser for each case, so that no pending bytes pass from one case to the next.
    InputParser parser = ParserFor(*c.description);
    EXPECT_EQ(Describe(ParseAll(parser, c.bytes)), Describe(c.expected)) << c.what;
  }
}

// An SGR report gives button, column and row as decimal numbers and ends in M for a press or m for
// a release. An X10 report has one byte for each, raised by 32: in \033[M !& the blank is button
// 0, '!' (33) column 1 and '&' (38) row 6. The 'a' (97) of the wheel case is 65, wheel down.
TEST(InputParser, MouseReports) {
  // Button 32 is the left button's 0 plus the motion flag 32. It counts as a drag only between
  // press and release, so the last report of the drag case gives nothing. The garbled report ends
  // at its 'x', and the 'q' after it is a key again.
  const Case cases[] = {
      {"SGR press and release", &Xterm, "\033[<0;12;5M\033[<0;12;5m", {InputEvent::OfClick(5, 12)}},
      {"X10 press", &Xterm, "\033[M !&", {InputEvent::OfClick(6, 1)}},
      {"SGR wheel up and down",
       &Xterm,
       "\033[<64;10;7M\033[<65;10;7M",
       {InputEvent::OfWheel(7, 10, -1), InputEvent::OfWheel(7, 10, 1)}},
      {"X10 wheel down", &Xterm, "\033[Ma!!", {InputEvent::OfWheel(1, 1, 1)}},
      {"drag while held, none after release",
       &Xterm,
       "\033[<0;3;4M\033[<32;3;6M\033[<0;3;6m\033[<32;3;8M",
       {InputEvent::OfClick(4, 3), InputEvent::OfDrag(6, 3)}},
      {"right button ignored", &Xterm, "\033[<2;3;4M\033[<2;3;4m", {}},
      {"a garbled report is swallowed", &Xterm, "\033[<0;3xq", Keys({'q'})},
  };
  for (const auto& c : cases) {
    InputParser parser = ParserFor(*c.description);
    EXPECT_EQ(Describe(ParseAll(parser, c.bytes)), Describe(c.expected)) << c.what;
  }
}

TEST(InputParser, DoubleClickIsTwoPressesOnOneRowWithinHalfASecond) {
  // Each string is a press and its release on row 8. The columns, 10 here and 14 in the next,
  // differ to show that only the row has to match.
  const std::string press1 = "\033[<0;10;8M\033[<0;10;8m";
  const std::string press2 = "\033[<0;14;8M\033[<0;14;8m";
  struct Timing {
    const char* what;
    // Measured from the first press, which comes at Start.
    std::chrono::milliseconds gap;
    std::string second;
    int clicks;
  };
  const Timing cases[] = {
      {"same row, 300 ms", 300ms, press2, 2},
      {"same row, 600 ms", 600ms, press2, 1},
      {"other row, 100 ms", 100ms, "\033[<0;10;9M", 1},
  };
  for (const auto& c : cases) {
    InputParser parser = ParserFor(Xterm);
    // Its events are not looked at; the call leaves the first press in the parser for the second
    // to be counted against.
    ParseAll(parser, press1);
    const Events second = ParseAll(parser, c.second, Start + c.gap);
    // Exactly one event also shows that the release gives none, and it must hold before second[0]
    // is read.
    ASSERT_EQ(second.size(), 1u) << c.what;
    EXPECT_EQ(second[0].clicks, c.clicks) << c.what;
  }
  // A third press starts a new count.
  InputParser parser = ParserFor(Xterm);
  // All three presses lie on one row within 200 ms, so time and place alone would let the third
  // pair with the second. It must count 1 because the second has already completed a double click.
  ParseAll(parser, press1);
  ParseAll(parser, press1, Start + 100ms);
  EXPECT_EQ(ParseAll(parser, press1, Start + 200ms).at(0).clicks, 1);
}

TEST(InputParser, EscapeWaitsForTheRestOfASequence) {
  InputParser parser = ParserFor(Xterm);
  parser.Feed("\033", Start);
  EXPECT_FALSE(parser.Next(Start + 10ms)) << "a lone Escape may begin a sequence";
  // The deadline counts from the arrival of the Escape, not from the call of Next at 10 ms.
  EXPECT_EQ(parser.Deadline(), Start + InputParser::EscapeDelay);
  parser.Feed("[15", Start + 12ms);
  EXPECT_FALSE(parser.Next(Start + 12ms));
  parser.Feed("~", Start + 14ms);
  // The final ~ completes F5, so the key comes at once, without waiting for the delay.
  EXPECT_EQ(Describe(Events{*parser.Next(Start + 14ms)}), Describe(Keys({keys::F5})));

  // Alone past the delay it is Escape; the bytes after it have their own time.
  parser.Feed("\033", Start + 100ms);
  // This read comes 25 ms after the Escape, and the first one above came after 10 ms, so the test
  // holds only for an EscapeDelay above 10 and up to 25 ms.
  EXPECT_EQ(Describe(Events{*parser.Next(Start + 125ms)}), Describe(Keys({keys::Escape})));
  parser.Feed("a\033", Start + 200ms);
  // The 'a' is given at once although an undecided Escape follows it in the same read.
  EXPECT_EQ(parser.Next(Start + 200ms)->key, 'a');
  EXPECT_FALSE(parser.Next(Start + 210ms)) << "the second Escape came at 200 ms";
  EXPECT_EQ(parser.Next(Start + 225ms)->key, keys::Escape);

  // A UTF-8 character split over two reads is one key.
  parser.Feed("\xC3", Start + 300ms);
  // \xC3 is the first byte of a two-byte character, so no key may come before the second.
  EXPECT_FALSE(parser.Next(Start + 300ms));
  parser.Feed("\xA6", Start + 301ms);
  EXPECT_EQ(parser.Next(Start + 301ms)->key, keys::AltOf('F'));
  // With nothing pending there is no time to wait for.
  EXPECT_FALSE(parser.Deadline());
}

TEST(InputParser, ClearForgetsTypeAhead) {
  InputParser parser = ParserFor(Xterm);
  // Three finished keys and an Escape still undecided, so both kinds of leftover are tried.
  parser.Feed("\rab\033", Start);
  parser.Clear();
  // A second is far past the delay, so an Escape that survived Clear would show here.
  EXPECT_FALSE(parser.Next(Start + 1s));
  EXPECT_EQ(ParseAll(parser, "c", Start + 2s).size(), 1u);
}

}  // namespace
}  // namespace rk570::terminal
