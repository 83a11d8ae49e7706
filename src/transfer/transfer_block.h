#pragma once
// The 35-byte transfer block: one sixteenth of the radio image with its
// address, each byte sent as two nibble bytes, and the image cut back out of
// the 24 blocks received.

#include <array>
#include <cstdint>

#include "transfer/radio_image.h"

namespace rk570::transfer {

constexpr int TransferBlockSize = 35;
constexpr int BlocksPerImage = 24;
constexpr int ReceiveBufferSize = TransferBlockSize * BlocksPerImage;  // 840
using TransferBlock = std::array<std::uint8_t, TransferBlockSize>;
using ReceiveBuffer = std::array<std::uint8_t, ReceiveBufferSize>;

// Block `block` (1 to 24) of the image: address 0x100 + 16 * (block - 1) as
// three nibble bytes 0x1_, 0x2_, 0x3_, then each data byte as 0x4_ 0x5_.
TransferBlock MakeTransferBlock(const RadioImage& image, int block);
// What a block as received says: the address of its three address bytes, and
// its 16 data bytes from the low nibbles of the 32 bytes after them.
int TransferBlockAddress(const TransferBlock& block);
void DecodeTransferBlockData(const TransferBlock& block, std::uint8_t* data16);
// The image out of 24 received blocks; only the low nibbles of the data
// bytes count, address bytes and prefixes are not looked at.
RadioImage CutImageFromBuffer(const ReceiveBuffer& buffer);

}  // namespace rk570::transfer
