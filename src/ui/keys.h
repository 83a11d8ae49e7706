#pragma once
// Keys as the PC keyboard reports them: 1 to 255 a character, 0x100 plus the
// scan code an extended key (the two-byte key string character 0, scan code).

#include <string>

namespace rk570::ui {

using Key = int;

namespace keys {
constexpr Key None = 0;
constexpr Key CtrlC = 3;
constexpr Key Backspace = 8;
constexpr Key Tab = 9;
constexpr Key Enter = 13;
constexpr Key CtrlX = 24;
constexpr Key CtrlZ = 26;
constexpr Key Escape = 27;
constexpr Key Space = 32;

constexpr Key Extended(int scanCode) { return 0x100 + scanCode; }
constexpr bool IsExtended(Key key) { return key >= 0x100; }
constexpr int ScanCodeOf(Key key) { return key - 0x100; }

constexpr Key ShiftTab = Extended(15);
constexpr Key F1 = Extended(59);
constexpr Key F2 = Extended(60);
constexpr Key F3 = Extended(61);
constexpr Key F4 = Extended(62);
constexpr Key F5 = Extended(63);
constexpr Key F6 = Extended(64);
constexpr Key F7 = Extended(65);
constexpr Key F8 = Extended(66);
constexpr Key F9 = Extended(67);
constexpr Key F10 = Extended(68);
constexpr Key Home = Extended(71);
constexpr Key Up = Extended(72);
constexpr Key PageUp = Extended(73);
constexpr Key Left = Extended(75);
constexpr Key Right = Extended(77);
constexpr Key End = Extended(79);
constexpr Key Down = Extended(80);
constexpr Key PageDown = Extended(81);
constexpr Key Insert = Extended(82);
constexpr Key Delete = Extended(83);

// Alt+letter as the PC keyboard reports it (Alt+F is scan code 33); 0 for a
// character that has no Alt form. AltLetterOf gives the letter back, upper case.
Key AltOf(char letter);
char AltLetterOf(Key key);

}  // namespace keys

}  // namespace rk570::ui
