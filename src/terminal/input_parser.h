#pragma once
// The bytes a terminal sends, turned into the keys, clicks, wheel turns and
// drags the toolkit knows. Pure: it is given bytes and the time they arrived,
// and asked for events at a given time, so every key sequence is tested
// without a terminal.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/terminal.h"

namespace rk570::terminal {

using InputClock = std::chrono::steady_clock;

// A key string and the key it stands for.
using KeyString = std::pair<std::string, ui::Key>;

// The terminal description's own key strings (kf1..kf20, the arrows, Home,
// End, ...) as a list of strings and keys; a key the program does not use is
// keys::None, which still swallows the string. `read(name)` gives a
// capability's value, or an empty string when the terminal has none.
template <typename ReadCapability>
std::vector<KeyString> TerminfoKeyStrings(ReadCapability read);

// Forms that terminals and multiplexers send although the terminal
// description may not list them (tmux's Home and End, the rxvt and Linux
// console F-keys, both cursor-key modes, the keypad in application mode).
std::vector<KeyString> ExtraKeyStrings();

class InputParser final {
 public:
  // A lone Escape is reported this long after it arrived.
  static constexpr std::chrono::milliseconds EscapeDelay{25};
  // Two presses of the left button on one row within this time are a double click.
  static constexpr std::chrono::milliseconds DoubleClickTime{500};

  // `terminfoKeys` win over `extraKeys` where both hold a string.
  InputParser(const std::vector<KeyString>& terminfoKeys, const std::vector<KeyString>& extraKeys);

  void Feed(std::string_view bytes, InputClock::time_point now);
  // The next complete event, if any; bytes that may still begin a longer
  // sequence wait until EscapeDelay after they arrived.
  std::optional<ui::InputEvent> Next(InputClock::time_point now);
  // When Next will have an answer without more bytes (nullopt: not before
  // more bytes come).
  std::optional<InputClock::time_point> Deadline() const;
  // Forgets the bytes not yet taken (type-ahead).
  void Clear();

 private:
  enum class Match { None, Partial, Complete };
  struct Result {
    Result(Match m = Match::None, std::size_t n = 0, std::optional<ui::InputEvent> e = std::nullopt)
        : match(m), length(n), event(e) {}
    Match match;
    std::size_t length;
    std::optional<ui::InputEvent> event;  // none: the bytes are swallowed
  };
  // Escape followed at once by a function or cursor key can arrive as that
  // key with the Alt modifier (tmux, within its escape time): the buffer's
  // head is then rewritten as Escape and the key's own sequence.
  void SplitAltKey();
  Result MatchTable(bool late) const;
  Result MatchMouse();
  Result MatchEscape(bool late) const;
  Result MatchUtf8(bool late) const;
  std::optional<ui::InputEvent> Mouse(int button, int row, int column, bool release);

  std::vector<KeyString> table_;
  std::string buffer_;
  std::vector<InputClock::time_point> arrivals_;  // one for each byte of buffer_
  InputClock::time_point now_{};
  bool leftHeld_ = false;
  InputClock::time_point lastPress_{};
  int lastPressRow_ = 0;
  int lastPressClicks_ = 0;
};

template <typename ReadCapability>
std::vector<KeyString> TerminfoKeyStrings(ReadCapability read) {
  std::vector<KeyString> strings;
  auto add = [&](const char* name, ui::Key key) {
    std::string value = read(name);
    if (!value.empty()) strings.emplace_back(std::move(value), key);
  };
  for (int k = 1; k <= 20; ++k) {
    const std::string name = "kf" + std::to_string(k);
    add(name.c_str(), k <= 10 ? ui::keys::Extended(58 + k) : ui::keys::None);
  }
  const std::pair<const char*, ui::Key> named[] = {
      {"kcuu1", ui::keys::Up},     {"kcud1", ui::keys::Down},    {"kcub1", ui::keys::Left},
      {"kcuf1", ui::keys::Right},  {"khome", ui::keys::Home},    {"kend", ui::keys::End},
      {"kpp", ui::keys::PageUp},   {"knp", ui::keys::PageDown},  {"kich1", ui::keys::Insert},
      {"kdch1", ui::keys::Delete}, {"kcbt", ui::keys::ShiftTab}, {"kbs", ui::keys::Backspace},
      {"kent", ui::keys::Enter},
  };
  for (const auto& [name, key] : named) add(name, key);
  return strings;
}

}  // namespace rk570::terminal
