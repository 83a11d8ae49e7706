/*
 * Converts between the 16-byte slices of the radio image and their 35-byte form on the line. The
 * high nibble of a sent byte marks its role and the low nibble carries the value, so decoding
 * masks with 0x0F. MakeTransferBlock builds a block for sending, while CutImageFromBuffer runs
 * DecodeTransferBlockData over a full receive buffer.
 */
#include "transfer/transfer_block.h"

#include <algorithm>
#include <cstddef>

namespace rk570::transfer {

TransferBlock MakeTransferBlock(const RadioImage& image, int block) {
  TransferBlock b{};
  // Block 1 has address 0x100 and starts 0x11 0x20 0x30, the header AwaitRadioHeader looks for.
  // Block 24 has 0x270 and starts 0x12 0x27 0x30.
  const int address = RadioImageBase + 16 * (block - 1);
  b[0] = static_cast<std::uint8_t>(0x10 | ((address >> 8) & 0x0F));
  b[1] = static_cast<std::uint8_t>(0x20 | ((address >> 4) & 0x0F));
  b[2] = static_cast<std::uint8_t>(0x30 | (address & 0x0F));
  for (int k = 0; k < 16; ++k) {
    const std::uint8_t data = image.at(static_cast<std::size_t>(16 * (block - 1) + k));
    // A data byte 0xA7 is sent as 0x4A 0x57.
    b[static_cast<std::size_t>(3 + 2 * k)] = static_cast<std::uint8_t>(0x40 | (data >> 4));
    b[static_cast<std::size_t>(4 + 2 * k)] = static_cast<std::uint8_t>(0x50 | (data & 0x0F));
  }
  return b;
}

int TransferBlockAddress(const TransferBlock& block) {
  return (block[0] & 0x0F) << 8 | (block[1] & 0x0F) << 4 | (block[2] & 0x0F);
}

void DecodeTransferBlockData(const TransferBlock& block, std::uint8_t* data16) {
  for (std::size_t k = 0; k < 16; ++k) {
    const auto high = static_cast<unsigned>(block[3 + 2 * k] & 0x0F);
    const auto low = static_cast<unsigned>(block[4 + 2 * k] & 0x0F);
    data16[k] = static_cast<std::uint8_t>(high << 4 | low);
  }
}

RadioImage CutImageFromBuffer(const ReceiveBuffer& buffer) {
  RadioImage image{};
  // Position alone decides where data lands: the block at index 2 is taken from buffer offset 70
  // and fills the image from offset 32.
  for (std::size_t block = 0; block < BlocksPerImage; ++block) {
    TransferBlock received{};
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(TransferBlockSize * block),
                TransferBlockSize, received.begin());
    DecodeTransferBlockData(received, image.data() + 16 * block);
  }
  return image;
}

}  // namespace rk570::transfer
