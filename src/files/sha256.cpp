/*
 * Hashes the bytes in one pass through nettle's init, update and digest calls, then spells the
 * digest as text.
 */
#include "files/sha256.h"

#include <nettle/sha2.h>

namespace rk570::files {

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
  sha256_ctx context{};
  sha256_init(&context);
  sha256_update(&context, bytes.size(), bytes.data());
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : digest) {
    // High nibble first, keeping leading zeros: 0x0A gives "0a".
    text += Hex[b >> 4];
    text += Hex[b & 0x0F];
  }
  return text;
}

}  // namespace rk570::files
