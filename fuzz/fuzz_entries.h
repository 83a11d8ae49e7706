#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer executables and by
// the tests that replay the committed corpus (fuzz_entries.cpp, and
// escape_controls_entry.cpp for the one that needs the data layer alone). Each returns "" when the
// input behaved, else what went wrong.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rk570::fuzz {

// Any bytes as a data file; a file that loads must save and load again to
// the same text.
std::string FuzzDataFileReader(const std::uint8_t* bytes, std::size_t size);

// Any bytes as text from outside: shown escaped, no byte of it may be a
// control (C0, DEL, C1) and the result must be valid UTF-8.
std::string FuzzEscapeControls(const std::uint8_t* bytes, std::size_t size);

// Any bytes as an image text, and their first 384 bytes as a raw image,
// decoded for both models; decoded data must build and save.
std::string FuzzImageDecoder(const std::uint8_t* bytes, std::size_t size);

// Any bytes as a channel CSV, with and without a band given; refusals name a
// line of the text, and what imports must export and import again to the
// same data file.
std::string FuzzChannelCsv(const std::uint8_t* bytes, std::size_t size);

}  // namespace rk570::fuzz
