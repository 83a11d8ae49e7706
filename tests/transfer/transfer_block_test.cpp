// The 35-byte transfer block: its address and nibble bytes, and the image cut
// back out of the blocks received.
#include "transfer/transfer_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace rk570::transfer {
namespace {

RadioImage PatternImage() {
  RadioImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return image;
}

TEST(TransferBlock, AddressAndNibbleRoles) {
  RadioImage image{};
  image[0x170] = 0xA5;
  const TransferBlock first = MakeTransferBlock(image, 1);
  EXPECT_EQ(first[0], 0x11);
  EXPECT_EQ(first[1], 0x20);
  EXPECT_EQ(first[2], 0x30);
  const TransferBlock last = MakeTransferBlock(image, 24);
  EXPECT_EQ(last[0], 0x12);
  EXPECT_EQ(last[1], 0x27);
  EXPECT_EQ(last[2], 0x30);
  EXPECT_EQ(last[3], 0x4A);
  EXPECT_EQ(last[4], 0x55);
  const RadioImage pattern = PatternImage();
  for (int block = 1; block <= BlocksPerImage; ++block) {
    const TransferBlock b = MakeTransferBlock(pattern, block);
    EXPECT_EQ(TransferBlockAddress(b), RadioImageBase + 16 * (block - 1));
    for (std::size_t i = 0; i < b.size(); ++i) {
      const int role = i < 3 ? static_cast<int>(i) + 1 : (i % 2 == 1 ? 4 : 5);
      EXPECT_EQ(b[i] >> 4, role) << block << " " << i;
    }
  }
}

TEST(TransferBlock, ReceivedBlocksGiveTheImageBack) {
  const RadioImage image = PatternImage();
  ReceiveBuffer buffer{};
  for (int block = 1; block <= BlocksPerImage; ++block) {
    const TransferBlock b = MakeTransferBlock(image, block);
    std::copy(b.begin(), b.end(), buffer.begin() + TransferBlockSize * (block - 1));
  }
  EXPECT_EQ(CutImageFromBuffer(buffer), image);
  // Positions 36 to 38 (1-based) are the second block's address: skipped.
  EXPECT_EQ(buffer[35], 0x11);
  EXPECT_EQ(buffer[36], 0x21);
  EXPECT_EQ(buffer[37], 0x30);
  // Only the low nibbles count: prefixes and address bytes are not looked at.
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    buffer[i] = static_cast<std::uint8_t>((buffer[i] & 0x0F) | ((i * 7) & 0xF0));
  }
  EXPECT_EQ(CutImageFromBuffer(buffer), image);
}

}  // namespace
}  // namespace rk570::transfer
