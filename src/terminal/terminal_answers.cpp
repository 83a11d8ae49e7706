#include "terminal/terminal_answers.h"

#include <algorithm>
#include <array>

namespace rk570::terminal {

namespace {

constexpr char Esc = '\033';
// The 24-bit colour set before the question; unlikely to be anyone's palette.
constexpr std::string_view AskedColour = "38;2;1;2;3";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// One device control string's text (between ESC P and the string terminator).
void TakeControlString(std::string_view body, TerminalAnswers& answers) {
  if (StartsWith(body, ">|")) {
    answers.version = std::string(body.substr(2));
    return;
  }
  if (!StartsWith(body, "1$r")) return;  // "0$r": the terminal did not know the question
  const std::string_view setting = body.substr(3);
  if (setting.size() >= 2 && setting.substr(setting.size() - 2) == " q") {
    answers.cursorStyle = std::string(setting.substr(0, setting.size() - 2));
  } else if (!setting.empty() && setting.back() == 'm') {
    answers.renditionSet = std::string(setting.substr(0, setting.size() - 1));
  }
}

}  // namespace

std::string TerminalQuestions(bool colours, bool cursor) {
  std::string ask;
  if (cursor) ask += "\033P$q q\033\\";
  if (colours) {
    ask += "\033[0;" + std::string(AskedColour) + "m\033P$qm\033\\\033[0m";
    ask += "\033[>0q";
  }
  return ask + "\033[c";
}

void TakeTerminalAnswers(std::string_view bytes, TerminalAnswers& answers, std::string& rest) {
  std::size_t k = 0;
  while (k < bytes.size()) {
    if (bytes[k] == Esc && k + 1 < bytes.size() && bytes[k + 1] == 'P') {
      const std::size_t end = bytes.find("\033\\", k + 2);
      if (end == std::string_view::npos) break;  // cut off: left as it is
      TakeControlString(bytes.substr(k + 2, end - k - 2), answers);
      k = end + 2;
      continue;
    }
    if (StartsWith(bytes.substr(k), "\033[?")) {
      std::size_t end = k + 3;
      while (end < bytes.size() &&
             ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
        ++end;
      }
      if (end == bytes.size()) break;
      if (bytes[end] == 'c') {
        answers.complete = true;
        k = end + 1;
        continue;
      }
    }
    rest += bytes[k];
    ++k;
  }
  rest.append(bytes.substr(k));
}

ColourDepth DepthFromAnswers(ColourDepth found, const TerminalAnswers& answers) {
  if (found == ColourDepth::TrueColour) return found;
  if (answers.renditionSet) {
    std::string set = *answers.renditionSet;
    std::replace(set.begin(), set.end(), ':', ';');
    // The colon form has an empty colour-space field: 38:2::1:2:3.
    if (set.find(AskedColour) != std::string::npos ||
        set.find("38;2;;1;2;3") != std::string::npos) {
      return ColourDepth::TrueColour;
    }
    if (set.find("38;5;") != std::string::npos) return std::max(found, ColourDepth::Palette256);
  }
  // Terminals that show 24-bit colour and name themselves, in case the
  // colour question went unanswered.
  for (const char* name : {"XTerm(", "kitty(", "WezTerm", "foot("}) {
    if (StartsWith(answers.version, name)) return ColourDepth::TrueColour;
  }
  return found;
}

std::string CursorShapeRestore(const TerminalAnswers& answers, const std::string& se) {
  if (answers.cursorStyle && !answers.cursorStyle->empty() &&
      answers.cursorStyle->find_first_not_of("0123456789") == std::string::npos) {
    return "\033[" + *answers.cursorStyle + " q";
  }
  if (!se.empty()) return se;
  return "\033[0 q";
}

}  // namespace rk570::terminal
