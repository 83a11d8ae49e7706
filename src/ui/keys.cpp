/*
 * Converts between a character and its Alt key code in both directions through the same four
 * strings, where a character's index plus the row's first scan code gives the scan code.
 */
#include "ui/keys.h"

#include <cctype>
#include <string_view>

namespace rk570::ui::keys {

namespace {
// Scan codes of the PC keyboard's letter and digit keys, as Alt reports them.
constexpr std::string_view Row1 = "QWERTYUIOP";    // 16..25
constexpr std::string_view Row2 = "ASDFGHJKL";     // 30..38
constexpr std::string_view Row3 = "ZXCVBNM";       // 44..50
// The 0 stands last, as on the keyboard, so Alt+0 is 129 and not 120.
constexpr std::string_view Digits = "1234567890";  // Alt+digit: 120..129
}  // namespace

// Either case gives the same key: 'f' is at index 3 of Row2, so 30 + 3 = 33.
Key AltOf(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (auto p = Row1.find(upper); p != std::string_view::npos)
    return Extended(16 + static_cast<int>(p));
  if (auto p = Row2.find(upper); p != std::string_view::npos)
    return Extended(30 + static_cast<int>(p));
  if (auto p = Row3.find(upper); p != std::string_view::npos)
    return Extended(44 + static_cast<int>(p));
  if (auto p = Digits.find(upper); p != std::string_view::npos)
    return Extended(120 + static_cast<int>(p));
  return None;
}

char AltLetterOf(Key key) {
  if (!IsExtended(key)) return 0;
  const int scan = ScanCodeOf(key);
  // The bounds must match the string's length, because indexing a string_view is unchecked.
  if (scan >= 16 && scan <= 25) return Row1[static_cast<std::size_t>(scan - 16)];
  if (scan >= 30 && scan <= 38) return Row2[static_cast<std::size_t>(scan - 30)];
  if (scan >= 44 && scan <= 50) return Row3[static_cast<std::size_t>(scan - 44)];
  if (scan >= 120 && scan <= 129) return Digits[static_cast<std::size_t>(scan - 120)];
  return 0;
}

}  // namespace rk570::ui::keys
