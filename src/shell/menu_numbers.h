#pragma once
// The numbers of the menu bar's menus and entries: the menu bar, the
// dispatch and the band and port marks all use these names.

#include "ui/toolkit.h"

namespace rk570::shell {

// The menus, left to right; entry 0 of each is its title.
namespace menus {
constexpr ui::i16 File = 1;
constexpr ui::i16 FreqBand = 2;
constexpr ui::i16 Data = 3;
constexpr ui::i16 Transfer = 4;
constexpr ui::i16 Port = 5;
constexpr ui::i16 MenuHint = 6;  // "Alt= Menu": a title only
constexpr ui::i16 Version = 7;   // the program's name and version: a title only
}  // namespace menus

namespace file_entries {
constexpr ui::i16 Load = 1;
constexpr ui::i16 Save = 2;
constexpr ui::i16 Delete = 3;
constexpr ui::i16 Print = 4;
constexpr ui::i16 Separator = 5;
constexpr ui::i16 Help = 6;
constexpr ui::i16 Exit = 7;
}  // namespace file_entries

namespace band_entries {
constexpr ui::i16 Uhf = 1;
constexpr ui::i16 Vhf = 2;
}  // namespace band_entries

namespace data_entries {
constexpr ui::i16 Copy = 1;
constexpr ui::i16 Clear = 2;
constexpr ui::i16 ChannelData = 3;
constexpr ui::i16 CommonData = 4;
}  // namespace data_entries

namespace transfer_entries {
constexpr ui::i16 Program = 1;
constexpr ui::i16 Read = 2;
}  // namespace transfer_entries

namespace port_entries {
constexpr ui::i16 Com1 = 1;
constexpr ui::i16 Com2 = 2;
}  // namespace port_entries

// One number for a menu choice, for a switch over them.
constexpr int MenuChoice(ui::i16 menu, ui::i16 entry) { return menu * 100 + entry; }

}  // namespace rk570::shell
