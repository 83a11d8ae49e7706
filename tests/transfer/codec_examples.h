#pragma once
// The examples shared by the image command tests: the example data file and
// the image that `rk570 image` prints for it.

#include <iomanip>
#include <sstream>
#include <string>

namespace rk570::transfer::examples {

// The example data file: model P1/P2, UHF, time-out 2.5, channel 1 with
// 450.0125 / 455.5 MHz and receive CTCSS 5.
inline std::string ExampleFile() {
  std::string text =
      "RK570\r\n 1 \r\n 1 \r\n 2.5 \r\n"
      " 450.0125 \r\n 455.5 \r\n 5 \r\n 0 \r\n 2 \r\n 1 \r\n 0 \r\n";
  for (int c = 2; c <= 16; ++c) text += " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n";
  return text;
}

inline const char* const ZeroBytes = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n";

// The image of the example file: reference 12.5 kHz, step code 6, transmit
// count 72880 (0x011CB0), time-out code 5.
inline std::string ExampleImage() {
  std::string text = "0100: 42 19 01 06 05 00 B0 1C 01 06 00 00 00 00 00 00\n";
  for (int a = 0x110; a < 0x270; a += 0x10) {
    std::ostringstream address;
    address << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << a;
    text += address.str() + ":" + ZeroBytes;
  }
  return text + "0270: 00 00 05 01 00 00 44 01 23 00 00 00 00 00 00 00\n";
}

}  // namespace rk570::transfer::examples
