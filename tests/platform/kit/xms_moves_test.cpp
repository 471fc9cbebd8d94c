// Extended memory: zero-filled blocks, moves checked at both ends, conventional buffers and host moves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/xms.h"

namespace {

// Moves bytes between two extended memory blocks, registered conventional buffers and plain host
// memory, and checks both the bytes that arrive and the moves that must be refused. Each test gets
// fresh blocks, a of 1 KB and b of 2 KB. XmsMove takes the destination before the source, each as
// an offset and a handle; with handle 0 the offset is an address from XmsConventionalAddress.
class XmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(XmsInit(), 1);
    a = XmsAlloc(1);
    b = XmsAlloc(2);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    ASSERT_NE(a, b);
  }
  void TearDown() override {
    XmsFree(a);
    XmsFree(b);
  }
  int16_t a = 0, b = 0;
};

}  // namespace

TEST_F(XmsTest, BlocksStartZeroedAndHaveTheirSize) {
  uint32_t size = 0;
  const uint8_t* data = XmsBlockData(b, &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 2048u);
  for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(data[i], 0);
  EXPECT_EQ(XmsBlockData(0, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(XmsAlloc(-1), 0);
}

TEST_F(XmsTest, MovesInsideTheBlocksSucceed) {
  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(XmsFromHost(a, 1016, bytes, 8), 1);  // the last 8 bytes of 1 KB
  // Both ranges end exactly at their block's end, 2040 + 8 = 2048 and 1016 + 8 = 1024, so the
  // limit itself is allowed.
  ASSERT_EQ(XmsMove(2040, b, 1016, a, 8), 1);
  uint8_t back[8] = {};
  ASSERT_EQ(XmsToHost(back, b, 2040, 8), 1);
  EXPECT_EQ(0, std::memcmp(back, bytes, 8));
  EXPECT_EQ(XmsMove(0, a, 0, a, 0), 1);  // nothing to move is a success
}

TEST_F(XmsTest, MovesThatWouldCrossAnEndFailAndWriteNothing) {
  std::vector<uint8_t> host(64, 0xAB);
  const uint32_t conv = XmsConventionalAddress(host.data(), 64);
  ASSERT_NE(conv, 0u);
  struct Case {
    const char* what;
    uint32_t dstOffset;
    int16_t dstHandle;
    uint32_t srcOffset;
    int16_t srcHandle;
    uint32_t length;
  };
  const int16_t unknown = 60;
  // In 32 bits 0xFFFFFFF0 + 32 wraps to 16, which would look inside the block, so a plain sum is
  // not enough for the bounds check. The length 0xFFFFFFFE is even, so it must fail on size and
  // not as an odd length.
  const Case cases[] = {
      {"destination past the block's end", 1020, a, 0, b, 8},
      {"source past the block's end", 0, b, 1018, a, 8},
      {"offset far beyond", 0xFFFFFFF0u, a, 0, b, 32},
      {"length beyond everything", 0, b, 0, a, 0xFFFFFFFEu},
      {"odd length", 0, b, 0, a, 3},
      {"unknown destination", 0, unknown, 0, a, 2},
      {"unknown source", 0, b, 0, -3, 2},
      {"conventional buffer's end", 0, b, conv + 60, 0, 8},
      {"into the conventional buffer past its end", conv + 62, 0, 0, a, 4},
      {"conventional memory nobody registered", 0, b, 0x7F000000u, 0, 2},
  };
  uint8_t* da = XmsBlockData(a, nullptr);
  uint8_t* db = XmsBlockData(b, nullptr);
  // Block a, block b and the host buffer hold different fill bytes, so even a partial copy between
  // them would show in the loops below.
  std::memset(da, 0x11, 1024);
  std::memset(db, 0x22, 2048);
  for (const Case& c : cases) {
    EXPECT_EQ(XmsMove(c.dstOffset, c.dstHandle, c.srcOffset, c.srcHandle, c.length), 0) << c.what;
  }
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(da[i], 0x11);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(db[i], 0x22);
  for (uint8_t v : host) ASSERT_EQ(v, 0xAB);
  uint8_t small[4];
  EXPECT_EQ(XmsToHost(small, a, 1022, 4), 0);
  EXPECT_EQ(XmsFromHost(b, 2046, small, 4), 0);
  XmsFree(a);
  EXPECT_EQ(XmsMove(0, a, 0, b, 2), 0);  // a freed handle is unknown
  // Gives a a live handle again for TearDown to free.
  a = XmsAlloc(1);
}

TEST_F(XmsTest, ConventionalBuffersAreAddressedFromTheirStart) {
  std::vector<uint8_t> work(32);
  for (size_t i = 0; i < work.size(); ++i) work[i] = static_cast<uint8_t>(i);
  const uint32_t addr = XmsConventionalAddress(work.data(), 32);
  EXPECT_EQ(XmsConventionalAddress(work.data(), 32), addr);  // the same buffer, the same address
  // Source bytes 4 to 11 land at 100 to 107 of the block; the move back puts them at 24 to 31 of
  // the buffer, so work[24] becomes 4.
  ASSERT_EQ(XmsMove(100, a, addr + 4, 0, 8), 1);
  EXPECT_EQ(XmsBlockData(a, nullptr)[100], 4);
  EXPECT_EQ(XmsBlockData(a, nullptr)[107], 11);
  ASSERT_EQ(XmsMove(addr + 24, 0, 100, a, 8), 1);
  EXPECT_EQ(work[24], 4);
  std::vector<uint8_t> other(16, 9);
  const uint32_t addr2 = XmsConventionalAddress(other.data(), 16);
  EXPECT_NE(addr2, addr);
  // Both handles are 0, so this copies between two conventional buffers. The first 16 bytes of
  // work are still as filled, which makes other[15] 15.
  ASSERT_EQ(XmsMove(addr2, 0, addr, 0, 16), 1);
  EXPECT_EQ(other[15], 15);
}
