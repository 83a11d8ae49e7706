#include "terminal/input_parser.h"

#include <algorithm>

#include "ui/cp437.h"

namespace rk570::terminal {

namespace {

constexpr char Esc = '\033';

// Alt and a character: none when the character has no Alt form.
std::optional<ui::InputEvent> AltKey(unsigned character) {
  const ui::Key alt =
      character < 0x80 ? ui::keys::AltOf(static_cast<char>(character)) : ui::keys::None;
  if (alt == ui::keys::None) return std::nullopt;
  return ui::InputEvent::OfKey(alt);
}

// The 8-bit Meta form of Alt: 0x80 | letter; none for other bytes.
std::optional<ui::InputEvent> MetaForm(unsigned byte) { return AltKey(byte & 0x7F); }

std::optional<ui::InputEvent> PlainByte(unsigned char byte) {
  switch (byte) {
    case 0:
      return std::nullopt;
    case 10:
    case 13:
      return ui::InputEvent::OfKey(ui::keys::Enter);
    case 8:
    case 127:
      return ui::InputEvent::OfKey(ui::keys::Backspace);
    default:
      return ui::InputEvent::OfKey(byte);
  }
}

// The forms without the modifier of a key sequence sent with Alt held
// (ESC [ 19 ; 3 ~ for F8, ESC [ 1 ; 3 A for Up): the sequence a terminal or
// tmux sends for Escape followed at once by that key. Empty for any other
// sequence.
std::vector<std::string> WithoutAlt(std::string_view sequence) {
  constexpr std::string_view AltModifier = ";3";
  if (sequence.size() < 6 || sequence.substr(0, 2) != "\033[") return {};
  const char final = sequence.back();
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  const std::size_t semicolon = parameters.find(';');
  if (semicolon == std::string_view::npos || parameters.substr(semicolon) != AltModifier) return {};
  const std::string_view number = parameters.substr(0, semicolon);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return {};
  if (final == '~') return {"\033[" + std::string(number) + "~"};
  if (number == "1" && final >= 'A' && final <= 'Z') {
    return {std::string{Esc, '[', final}, std::string{Esc, 'O', final}};
  }
  return {};
}

}  // namespace

std::vector<KeyString> ExtraKeyStrings() {
  std::vector<KeyString> extra;
  // Home and End: tmux sends ESC [1~ and ESC [4~, rxvt ESC [7~ and ESC [8~.
  for (const char* home : {"\033[1~", "\033[7~", "\033[H", "\033OH"})
    extra.emplace_back(home, ui::keys::Home);
  for (const char* end : {"\033[4~", "\033[8~", "\033[F", "\033OF"})
    extra.emplace_back(end, ui::keys::End);
  // The arrows in both cursor-key modes, for a terminal that does not switch.
  const std::pair<char, ui::Key> arrows[] = {
      {'A', ui::keys::Up}, {'B', ui::keys::Down}, {'C', ui::keys::Right}, {'D', ui::keys::Left}};
  for (const auto& [letter, key] : arrows) {
    extra.emplace_back(std::string{Esc, '[', letter}, key);
    extra.emplace_back(std::string{Esc, 'O', letter}, key);
  }
  // F1 to F10 in the xterm, rxvt and Linux console forms.
  const int numbered[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
  for (int k = 0; k < 10; ++k) {
    const ui::Key key = ui::keys::Extended(59 + k);
    extra.emplace_back("\033[" + std::to_string(numbered[k]) + "~", key);
    if (k < 4) extra.emplace_back(std::string{Esc, 'O', static_cast<char>('P' + k)}, key);
    if (k < 5) extra.emplace_back(std::string{Esc, '[', '[', static_cast<char>('A' + k)}, key);
  }
  for (const auto& [sequence, key] : std::vector<KeyString>{{"\033[2~", ui::keys::Insert},
                                                            {"\033[3~", ui::keys::Delete},
                                                            {"\033[5~", ui::keys::PageUp},
                                                            {"\033[6~", ui::keys::PageDown},
                                                            {"\033[Z", ui::keys::ShiftTab}}) {
    extra.emplace_back(sequence, key);
  }
  // The numeric keypad in application mode sends ESC O and a letter: its
  // characters, so that keypad "+" and "-" step tones and keypad digits type.
  for (const char* pair : {"j*", "k+", "l,", "m-", "n.", "o/", "p0", "q1", "r2", "s3", "t4", "u5",
                           "v6", "w7", "x8", "y9"}) {
    extra.emplace_back(std::string{Esc, 'O', pair[0]}, static_cast<unsigned char>(pair[1]));
  }
  extra.emplace_back("\033OM", ui::keys::Enter);
  return extra;
}

InputParser::InputParser(const std::vector<KeyString>& terminfoKeys,
                         const std::vector<KeyString>& extraKeys) {
  auto known = [&](const std::string& s) {
    return std::any_of(table_.begin(), table_.end(),
                       [&](const KeyString& k) { return k.first == s; });
  };
  for (const auto& entry : terminfoKeys) {
    if (!entry.first.empty() && !known(entry.first)) table_.push_back(entry);
  }
  for (const auto& entry : extraKeys) {
    if (!entry.first.empty() && !known(entry.first)) table_.push_back(entry);
  }
}

void InputParser::Feed(std::string_view bytes, InputClock::time_point now) {
  buffer_.append(bytes);
  arrivals_.insert(arrivals_.end(), bytes.size(), now);
}

void InputParser::Clear() {
  buffer_.clear();
  arrivals_.clear();
}

std::optional<InputClock::time_point> InputParser::Deadline() const {
  if (buffer_.empty()) return std::nullopt;
  return arrivals_.front() + EscapeDelay;
}

InputParser::Result InputParser::MatchTable(bool late) const {
  std::size_t best = 0;
  ui::Key bestKey = ui::keys::None;
  bool partial = false;
  for (const auto& [sequence, key] : table_) {
    if (sequence.size() <= buffer_.size()) {
      if (buffer_.compare(0, sequence.size(), sequence) == 0 && sequence.size() > best) {
        best = sequence.size();
        bestKey = key;
      }
    } else if (sequence.compare(0, buffer_.size(), buffer_) == 0) {
      partial = true;
    }
  }
  if (partial && !late) return {Match::Partial};
  if (best == 0) return {};
  Result r{Match::Complete, best};
  if (bestKey != ui::keys::None) r.event = ui::InputEvent::OfKey(bestKey);
  return r;
}

InputParser::Result InputParser::MatchMouse() {
  if (buffer_.size() < 3 || buffer_[0] != Esc || buffer_[1] != '[') {
    const std::string_view head = buffer_.size() >= 2 ? "\033[" : "\033";
    if (buffer_.size() < 3 && std::string_view(buffer_) == head.substr(0, buffer_.size())) {
      return {Match::Partial};
    }
    return {};
  }
  if (buffer_[2] == 'M') {  // X10: ESC [ M, then button, column, row, each plus 32
    if (buffer_.size() < 6) return {Match::Partial};
    const int button = static_cast<unsigned char>(buffer_[3]) - 32;
    const int column = static_cast<unsigned char>(buffer_[4]) - 32;
    const int row = static_cast<unsigned char>(buffer_[5]) - 32;
    const bool release = (button & 3) == 3 && (button & 64) == 0;
    return {Match::Complete, 6, Mouse(button, row, column, release)};
  }
  if (buffer_[2] != '<') return {};
  // SGR: ESC [ < button ; column ; row, then M (press) or m (release).
  int numbers[3] = {0, 0, 0};
  int field = 0;
  for (std::size_t k = 3; k < buffer_.size(); ++k) {
    const char c = buffer_[k];
    if (c >= '0' && c <= '9') {
      numbers[field] = std::min(numbers[field] * 10 + (c - '0'), 100000);
    } else if (c == ';' && field < 2) {
      ++field;
    } else if ((c == 'M' || c == 'm') && field == 2) {
      return {Match::Complete, k + 1, Mouse(numbers[0], numbers[2], numbers[1], c == 'm')};
    } else {
      // Garbled: swallowed up to here, with the byte that would end a sequence.
      return {Match::Complete, c >= 0x40 && c <= 0x7E ? k + 1 : k};
    }
  }
  return {Match::Partial};
}

std::optional<ui::InputEvent> InputParser::Mouse(int button, int row, int column, bool release) {
  if ((button & 64) != 0) {
    if (release) return std::nullopt;
    return ui::InputEvent::OfWheel(row, column, (button & 1) != 0 ? 1 : -1);
  }
  if ((button & 3) != 0 && !release) return std::nullopt;  // only the left button is used
  if (release) {
    leftHeld_ = false;
    return std::nullopt;
  }
  if ((button & 32) != 0) {
    if (!leftHeld_) return std::nullopt;
    return ui::InputEvent::OfDrag(row, column);
  }
  leftHeld_ = true;
  const bool second =
      lastPressClicks_ == 1 && row == lastPressRow_ && now_ - lastPress_ <= DoubleClickTime;
  lastPressClicks_ = second ? 2 : 1;
  lastPressRow_ = row;
  lastPress_ = now_;
  return ui::InputEvent::OfClick(row, column, lastPressClicks_);
}

void InputParser::SplitAltKey() {
  if (buffer_.size() < 6 || buffer_[0] != Esc || buffer_[1] != '[') return;
  std::size_t end = 2;
  while (end < buffer_.size() && buffer_[end] >= 0x20 && buffer_[end] <= 0x3F) ++end;
  if (end >= buffer_.size()) return;
  for (const std::string& plain : WithoutAlt(std::string_view(buffer_).substr(0, end + 1))) {
    const bool known = std::any_of(table_.begin(), table_.end(), [&](const KeyString& k) {
      return k.first == plain && k.second != ui::keys::None;
    });
    if (!known) continue;
    const std::string rewritten = Esc + plain;
    const InputClock::time_point at = arrivals_.front();
    buffer_.replace(0, end + 1, rewritten);
    arrivals_.erase(arrivals_.begin(), arrivals_.begin() + static_cast<std::ptrdiff_t>(end + 1));
    arrivals_.insert(arrivals_.begin(), rewritten.size(), at);
    return;
  }
  return;
}

InputParser::Result InputParser::MatchEscape(bool late) const {
  if (buffer_.size() == 1) {
    if (!late) return {Match::Partial};
    return {Match::Complete, 1, ui::InputEvent::OfKey(ui::keys::Escape)};
  }
  const unsigned char next = static_cast<unsigned char>(buffer_[1]);
  if (next == '[' || next == 'O') {
    // A key sequence the tables do not hold: swallowed whole, so that it
    // arrives neither as Escape (which closes a dialog) nor as stray characters.
    std::size_t k = 2;
    if (next == '[') {
      while (k < buffer_.size() && buffer_[k] >= 0x20 && buffer_[k] <= 0x3F) ++k;
    }
    if (k < buffer_.size()) {
      const char last = buffer_[k];
      if (last >= 0x40 && last <= 0x7E) return {Match::Complete, k + 1};
      return {Match::Complete, k};
    }
    if (!late) return {Match::Partial};
    if (k > 2) return {Match::Complete, k};
    // Escape and '[' or 'O' alone: Alt+O, or Escape followed by '['.
    if (next == 'O') return {Match::Complete, 2, ui::InputEvent::OfKey(ui::keys::AltOf('O'))};
    return {Match::Complete, 1, ui::InputEvent::OfKey(ui::keys::Escape)};
  }
  // A terminal's late answer to a question asked at start (a device control
  // string: ESC P 1 $ r ... ESC \, ESC P > | ... ESC \) is swallowed whole,
  // so that it does not arrive as Alt+P and typed text.
  if (next == 'P' && buffer_.size() >= 4) {
    const std::string_view head = std::string_view(buffer_).substr(2, 2);
    if (head == "1$" || head == "0$" || head == ">|") {
      const std::size_t end = buffer_.find("\033\\", 2);
      if (end != std::string::npos) return {Match::Complete, end + 2};
      if (!late) return {Match::Partial};
      return {Match::Complete, buffer_.size()};
    }
  }
  // Alt+letter arrives as Escape followed by the letter.
  if (auto alt = AltKey(next)) return {Match::Complete, 2, alt};
  return {Match::Complete, 1, ui::InputEvent::OfKey(ui::keys::Escape)};
}

InputParser::Result InputParser::MatchUtf8(bool late) const {
  const ui::Utf8Character c = ui::FirstUtf8Character(buffer_);
  if (c.length == 0 && !late) return {Match::Partial};
  if (!c.valid) return {Match::Complete, 1, MetaForm(static_cast<unsigned char>(buffer_[0]))};
  // U+00C0..U+00FF is how a UTF-8 terminal spells the 8-bit Meta form.
  if (c.code >= 0xC0 && c.code <= 0xFF) {
    if (auto alt = MetaForm(static_cast<unsigned>(c.code))) return {Match::Complete, c.length, alt};
  }
  const std::uint8_t pc = ui::UnicodeToCp437(c.code);
  if (pc == 0) return {Match::Complete, c.length};
  return {Match::Complete, c.length, ui::InputEvent::OfKey(pc)};
}

std::optional<ui::InputEvent> InputParser::Next(InputClock::time_point now) {
  now_ = now;
  while (!buffer_.empty()) {
    const bool late = now >= arrivals_.front() + EscapeDelay;
    SplitAltKey();
    Result r = MatchTable(late);
    if (r.match == Match::Partial) return std::nullopt;
    const auto first = static_cast<unsigned char>(buffer_[0]);
    if (r.match == Match::None && first == Esc) {
      r = MatchMouse();
      if (r.match == Match::Partial && !late) return std::nullopt;
      if (r.match != Match::Complete) r = MatchEscape(late);
    } else if (r.match == Match::None && first >= 0x80) {
      r = MatchUtf8(late);
    } else if (r.match == Match::None) {
      r = {Match::Complete, 1, PlainByte(first)};
    }
    if (r.match != Match::Complete) return std::nullopt;
    const std::size_t length = std::max<std::size_t>(r.length, 1);
    buffer_.erase(0, length);
    arrivals_.erase(arrivals_.begin(), arrivals_.begin() + static_cast<std::ptrdiff_t>(length));
    if (r.event) return r.event;
  }
  return std::nullopt;
}

}  // namespace rk570::terminal
