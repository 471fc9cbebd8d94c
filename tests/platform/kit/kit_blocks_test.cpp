// Block buffers: taking and putting, the scaled mapping, fast and rotated puts, and buffers that are too small.
#include "kit_fixture.h"

using KitBlocksTest = KitTest;

TEST_F(KitBlocksTest, GetBlockWritesTheHeaderAndReadsZeroOffTheLayer) {
  EXPECT_EQ(BlockSize(1, 1, 63, 63), 63 * 63 + 4);
  SetPixel(1, 0, 0, 11);
  SetPixel(1, 1, 0, 12);
  std::vector<uint8_t> b(BlockSize(-1, -1, 1, 0), 0xEE);
  GetBlock(1, -1, -1, 1, 0, b);
  EXPECT_EQ(BlockWidth(b), 3);
  EXPECT_EQ(BlockHeight(b), 2);
  EXPECT_EQ(b[0], 24);
  const std::vector<uint8_t> pixels(b.begin() + 4, b.end());
  EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 0, 0, 0, 11, 12}));
}

TEST_F(KitBlocksTest, ABufferTooSmallIsLeftAloneAndReported) {
  std::vector<uint8_t> b(10, 0xEE);
  SetKitError(kErrNone);
  GetBlock(1, 0, 0, 9, 9, b);  // needs 104 bytes
  EXPECT_EQ(KitLastError(), kErrBlockBuffer);
  EXPECT_EQ(b, std::vector<uint8_t>(10, 0xEE));
  // A header claiming more pixels than the buffer holds: nothing is drawn.
  std::vector<uint8_t> lie = MakeBlock(2, 2, {1, 1, 1, 1});
  lie[2] = 50;
  SetKitError(kErrNone);
  PutBlock(1, 0, 0, lie);
  PutBlockFast(1, 0, 0, lie);
  PutBlockScaled(1, 0, 0, lie, 10, 10);
  PutBlockRotoZoom(1, 0, 0, lie, 0, 100);
  EXPECT_EQ(KitLastError(), kErrBlockBuffer);
  EXPECT_EQ(Px(1, 0, 0), 0);
}

TEST_F(KitBlocksTest, PutsClipAndSkipColourZeroAsEachOneShould) {
  const std::vector<uint8_t> b = MakeBlock(2, 2, {5, 0, 0, 6});
  FillBox(1, 0, 0, 319, 199, 9);
  PutBlock(1, 318, 198, b);      // all four on the layer at its corner
  EXPECT_EQ(Px(1, 318, 198), 5);
  EXPECT_EQ(Px(1, 319, 198), 9);  // colour 0 skipped
  EXPECT_EQ(Px(1, 319, 199), 6);
  PutBlock(1, -1, -1, b);        // only the last pixel lands
  EXPECT_EQ(Px(1, 0, 0), 6);
  PutBlockSolid(1, 10, 10, b, 77);
  EXPECT_EQ(Px(1, 10, 10), 77);
  EXPECT_EQ(Px(1, 11, 10), 9);
  EXPECT_EQ(Px(1, 11, 11), 77);
  PutBlockFast(1, 20, 20, b);    // every pixel, colour 0 included
  EXPECT_EQ(Px(1, 21, 20), 0);
  PutBlockFast(1, 319, -1, b);   // clipped
  EXPECT_EQ(Px(1, 319, 0), 0);
  EXPECT_EQ(Px(1, 318, 0), 9);
}

TEST_F(KitBlocksTest, ScaledPutTakesColumnJTimesStepDiv128) {
  // A 5x1 block of colours 1..5; each destination column j shows source column (j * sx) div 128 with
  // sx = (5 * 128) div newWidth.
  const std::vector<uint8_t> b = MakeBlock(5, 1, {1, 2, 3, 4, 5});
  struct Case {
    int16_t newWidth;
    std::vector<uint8_t> row;
  };
  const Case cases[] = {
      {5, {1, 2, 3, 4, 5}},
      {2, {1, 3}},                           // sx = 320
      {3, {1, 2, 4}},                        // sx = 213
      {7, {1, 1, 2, 3, 3, 4, 5}},            // sx = 91
      {12, {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5}},  // sx = 53
      {1, {1}},
  };
  for (const Case& c : cases) {
    ClearLayer(1);
    PutBlockScaled(1, 10, 4, b, c.newWidth, 1);
    std::vector<uint8_t> got;
    for (int j = 0; j < c.newWidth; ++j) got.push_back(Px(1, 10 + j, 4));
    EXPECT_EQ(got, c.row) << "newWidth " << c.newWidth;
    EXPECT_EQ(Px(1, 10 + c.newWidth, 4), 0);
  }
  // Rows follow the same rule; colour 0 is not drawn.
  const std::vector<uint8_t> column = MakeBlock(1, 3, {7, 0, 8});
  FillBox(1, 0, 0, 5, 10, 9);
  PutBlockScaled(1, 0, 0, column, 1, 6);  // sy = 64: rows 0 0 1 1 2 2
  std::vector<uint8_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(Px(1, 0, i));
  EXPECT_EQ(got, (std::vector<uint8_t>{7, 7, 9, 9, 8, 8}));
}

TEST_F(KitBlocksTest, ScaledPutClipsAndSkipsSizesBelowOne) {
  const std::vector<uint8_t> b = MakeBlock(2, 2, {1, 2, 3, 4});
  PutBlockScaled(1, 5, 5, b, 0, 10);
  PutBlockScaled(1, 5, 5, b, 10, -3);
  for (int i = 0; i < kLayerBytes; ++i) ASSERT_EQ(LayerPixels(1)[i], 0);
  // A sprite right in front of the eye: far bigger than the layer, only the visible part is drawn.
  PutBlockScaled(1, -20000, -20000, b, 32767, 32767);
  EXPECT_NE(Px(1, 0, 0), 0);
  EXPECT_NE(Px(1, 319, 199), 0);
  ClearLayer(1);
  PutBlockScaled(1, 318, 198, b, 4, 4);  // sx = 64: columns 0 0 1 1
  EXPECT_EQ(Px(1, 318, 198), 1);
  EXPECT_EQ(Px(1, 319, 199), 1);
}

TEST_F(KitBlocksTest, RotoZoomAtAngleZeroAndFullSizeIsThePlainPut) {
  std::vector<uint8_t> pixels(16 * 12);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : i % 250 + 1);
  const std::vector<uint8_t> b = MakeBlock(16, 12, pixels);
  FillBox(1, 0, 0, 319, 199, 200);
  FillBox(2, 0, 0, 319, 199, 200);
  PutBlock(1, 40, 30, b);
  PutBlockRotoZoom(2, 40, 30, b, 0, 100);
  EXPECT_EQ(0, std::memcmp(LayerPixels(1), LayerPixels(2), kLayerBytes));
  // A full turn is 256 steps.
  PutBlockRotoZoom(3, 40, 30, b, 256, 100);
  PutBlockRotoZoom(4, 40, 30, b, 0, 100);
  EXPECT_EQ(0, std::memcmp(LayerPixels(3), LayerPixels(4), kLayerBytes));
}

TEST_F(KitBlocksTest, RotoZoomHalfTurnAndDoubleSize) {
  // 4x4 block, pixel value = 1 + row * 4 + column.
  std::vector<uint8_t> pixels(16);
  for (int i = 0; i < 16; ++i) pixels[i] = static_cast<uint8_t>(i + 1);
  const std::vector<uint8_t> b = MakeBlock(4, 4, pixels);
  // Angle 128: T = -256 for both sines: u = 512 - 256 (j - 2), the box is the block turned half way.
  PutBlockRotoZoom(1, 0, 0, b, 128, 100);
  EXPECT_EQ(Px(1, 1, 1), 16);  // u = 768, v = 768: column 3, row 3
  EXPECT_EQ(Px(1, 3, 3), 6);
  EXPECT_EQ(Px(1, 0, 0), 0);   // the source lies outside the block: left unchanged
  // Zoom 200 magnifies about the centre: dY = 128, box (0, 0) takes column 1, row 1.
  PutBlockRotoZoom(2, 0, 0, b, 0, 200);
  EXPECT_EQ(Px(2, 0, 0), 6);
  EXPECT_EQ(Px(2, 3, 3), 11);
  PutBlockRotoZoom(2, 0, 0, b, 0, 0);  // no magnification to divide by: nothing, no crash
}
