#pragma once
// SHA-256 of a run of bytes, as 64 lower-case hex digits: the job record
// names each image by it, so that two radios can be seen to hold the same.

#include <cstdint>
#include <span>
#include <string>

namespace rk570::files {

std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace rk570::files
