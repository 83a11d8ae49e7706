#pragma once
// Questions a terminal answers about itself, asked once at start: the shape
// of its cursor (DECRQSS " q"), whether it keeps a 24-bit colour (DECRQSS
// "m" after setting one), its name and version (XTVERSION), and last the
// primary device attributes, which every terminal answers, so that their
// answer says all earlier answers are in. Pure: the bytes read are given, so
// answers and their absence are tested without a terminal.

#include <optional>
#include <string>
#include <string_view>

#include "terminal/frame_output.h"

namespace rk570::terminal {

struct TerminalAnswers {
  bool complete = false;                    // the device attributes came
  std::optional<std::string> cursorStyle;   // the DECSCUSR number, e.g. "2"
  std::optional<std::string> renditionSet;  // the SGR the terminal says it holds
  std::string version;                      // e.g. "XTerm(379)"
};

// The bytes that ask; `colours` adds the colour and version questions,
// `cursor` the cursor's shape. The colour question leaves plain attributes.
std::string TerminalQuestions(bool colours, bool cursor);

// Reads the answers out of `bytes` into `answers`; every other byte (keys
// typed meanwhile) is appended to `rest`. An answer cut off at the end of
// the bytes is left in `rest` as well.
void TakeTerminalAnswers(std::string_view bytes, TerminalAnswers& answers, std::string& rest);

// `found` (from the environment and the terminal description), raised to
// what the answers show the terminal takes: 24-bit colour when it kept the
// 24-bit colour asked for, or names itself as a terminal that shows it; 256
// colours when it kept a palette colour in its place.
ColourDepth DepthFromAnswers(ColourDepth found, const TerminalAnswers& answers);

// What gives the cursor back its shape at the end: the shape the terminal
// reported, else the terminal description's own reset (`se`), else the
// terminal's default shape.
std::string CursorShapeRestore(const TerminalAnswers& answers, const std::string& se);

}  // namespace rk570::terminal
