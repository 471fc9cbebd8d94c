// Layer copies, regions, pixels, boxes and lines, and the flag that tells the machine the screen changed.
#include <random>
#include <utility>

#include "kit_fixture.h"

using KitDrawTest = KitTest;

TEST_F(KitDrawTest, LayersStartClearedAndUnknownLayersAreRefused) {
  for (int16_t l = 0; l <= 6; ++l) {
    ASSERT_NE(LayerPixels(l), nullptr);
    EXPECT_EQ(Px(l, 0, 0) + Px(l, 319, 199), 0);
  }
  EXPECT_EQ(LayerPixels(7), nullptr);
  EXPECT_EQ(LayerPixels(-1), nullptr);
  SetKitError(kErrNone);
  ClearLayer(7);
  EXPECT_EQ(KitLastError(), kErrLayer);
}

TEST_F(KitDrawTest, CopyRegionSkipsColourZeroAndClipsAtBothEnds) {
  FillBox(2, 0, 0, 319, 199, 9);   // destination background
  SetPixel(1, 10, 10, 5);
  SetPixel(1, 11, 10, 0);          // transparent: the 9 underneath stays
  SetPixel(1, 12, 12, 7);
  CopyRegion(1, 10, 10, 12, 12, 2, 100, 50);
  EXPECT_EQ(Px(2, 100, 50), 5);
  EXPECT_EQ(Px(2, 101, 50), 9);
  EXPECT_EQ(Px(2, 102, 52), 7);
  EXPECT_EQ(Px(2, 103, 52), 9);   // outside the inclusive rectangle

  struct Case {
    int16_t x1, y1, x2, y2, x, y;  // region of layer 1 and destination corner in layer 3
    int sx, sy, dx, dy;            // one source pixel and where it must land
  };
  const Case cases[] = {
      {300, 190, 319, 199, 310, 195, 305, 192, 315, 197},  // cut at the destination's right and bottom
      {0, 0, 19, 9, -5, -3, 7, 4, 2, 1},                   // cut at the destination's left and top
      {-4, -2, 5, 5, 20, 20, 0, 0, 24, 22},                // the source itself begins outside its layer
  };
  for (const Case& c : cases) {
    ClearLayer(1);
    ClearLayer(3);
    SetPixel(1, static_cast<int16_t>(c.sx), static_cast<int16_t>(c.sy), 44);
    CopyRegion(1, c.x1, c.y1, c.x2, c.y2, 3, c.x, c.y);
    EXPECT_EQ(Px(3, c.dx, c.dy), 44) << c.x1 << "," << c.y1;
    int count = 0;
    for (int i = 0; i < kLayerBytes; ++i) count += LayerPixels(3)[i] != 0;
    EXPECT_EQ(count, 1);
  }
  // Entirely off the destination: nothing happens, nothing breaks.
  CopyRegion(1, 0, 0, 50, 50, 3, 400, -300);
  CopyRegion(1, 0, 0, 50, 50, 3, -32768, 32767);
}

TEST_F(KitDrawTest, CopyRegionWithinOneLayerReadsTheOldPixels) {
  for (int16_t x = 0; x < 10; ++x) SetPixel(1, x, 0, static_cast<int16_t>(x + 1));
  CopyRegion(1, 0, 0, 9, 0, 1, 2, 0);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Px(1, x + 2, 0), x + 1);
}

TEST_F(KitDrawTest, WholeLayerCopies) {
  FillBox(1, 0, 0, 319, 199, 3);
  SetPixel(2, 5, 5, 8);
  CopyLayerTransparent(2, 1);
  EXPECT_EQ(Px(1, 5, 5), 8);
  EXPECT_EQ(Px(1, 6, 5), 3);
  CopyLayer(2, 1);
  EXPECT_EQ(Px(1, 6, 5), 0);
  CopyLayer(1, 1);  // same layer: nothing
  EXPECT_EQ(Px(1, 5, 5), 8);
}

TEST_F(KitDrawTest, TransparentCopiesMatchAPixelByPixelCopyOnRandomLayers) {
  std::mt19937 rng(99);
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < kLayerBytes; ++i) {
      LayerPixels(1)[i] = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(rng());
      LayerPixels(2)[i] = static_cast<uint8_t>(rng());
    }
    std::vector<uint8_t> expected(LayerPixels(2), LayerPixels(2) + kLayerBytes);
    for (int i = 0; i < kLayerBytes; ++i) {
      if (LayerPixels(1)[i] != 0) expected[i] = LayerPixels(1)[i];
    }
    CopyLayerTransparent(1, 2);
    ASSERT_EQ(0, std::memcmp(LayerPixels(2), expected.data(), kLayerBytes));
    // Regions of every odd width, at odd places.
    const int16_t x1 = static_cast<int16_t>(rng() % 300), w = static_cast<int16_t>(1 + rng() % 19);
    const int16_t x = static_cast<int16_t>(rng() % 319);
    std::vector<uint8_t> before(LayerPixels(3), LayerPixels(3) + kLayerBytes);
    CopyRegion(1, x1, 7, static_cast<int16_t>(x1 + w - 1), 9, 3, x, 100);
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < w && x + col < kLayerWidth; ++col) {
        const uint8_t src = Px(1, x1 + col, 7 + row);
        const uint8_t want = src != 0 ? src : before[(100 + row) * kLayerWidth + x + col];
        ASSERT_EQ(Px(3, x + col, 100 + row), want) << round << " " << row << " " << col;
      }
    }
  }
}

TEST_F(KitDrawTest, PixelsBoxesAndLinesStayOnTheLayer) {
  SetPixel(1, -1, 0, 5);
  SetPixel(1, 320, 0, 5);
  SetPixel(1, 0, 200, 5);
  SetPixel(1, 319, 199, 6);
  EXPECT_EQ(GetPixel(1, 319, 199), 6);
  EXPECT_EQ(GetPixel(1, -1, 0), 0);
  EXPECT_EQ(GetPixel(1, 320, 10), 0);
  EXPECT_EQ(GetPixel(1, 10, 200), 0);

  FillBox(1, -10, -10, 2, 1, 4);      // clipped, the visible corner filled
  EXPECT_EQ(Px(1, 0, 0), 4);
  EXPECT_EQ(Px(1, 2, 1), 4);
  EXPECT_EQ(Px(1, 3, 1), 0);
  FillBox(1, 310, 190, 400, 300, 2);
  EXPECT_EQ(Px(1, 319, 199), 2);
  EXPECT_EQ(Px(1, 309, 199), 0);

  ClearLayer(1);
  DrawLine(1, 0, 0, 5, 2, 7);          // both end points drawn
  EXPECT_EQ(Px(1, 0, 0), 7);
  EXPECT_EQ(Px(1, 5, 2), 7);
  DrawLine(1, -5, 100, 400, 100, 3);   // each pixel clipped
  EXPECT_EQ(Px(1, 0, 100), 3);
  EXPECT_EQ(Px(1, 319, 100), 3);
  DrawLine(1, 50, 60, 50, 60, 9);      // a single point
  EXPECT_EQ(Px(1, 50, 60), 9);
}

TEST_F(KitDrawTest, LinesStepAlongTheLongerAxisRoundingHalfUp) {
  struct Case {
    int16_t x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;  // every pixel the line sets, in any order
  };
  const Case cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},  // the same pixels from either end
      {10, 10, 10, 13, {{10, 10}, {10, 11}, {10, 12}, {10, 13}}},
      {5, 5, 2, 6, {{5, 5}, {4, 5}, {3, 6}, {2, 6}}},
      {-3, 1, 2, 1, {{0, 1}, {1, 1}, {2, 1}}},
  };
  for (const Case& c : cases) {
    ClearLayer(1);
    DrawLine(1, c.x1, c.y1, c.x2, c.y2, 5);
    int count = 0;
    for (int i = 0; i < kLayerBytes; ++i) count += LayerPixels(1)[i] == 5;
    EXPECT_EQ(count, static_cast<int>(c.pixels.size())) << c.x1 << "," << c.y1;
    for (const auto& [x, y] : c.pixels) EXPECT_EQ(Px(1, x, y), 5) << x << "," << y;
  }
  // From far off the layer across it: the diagonal, and nothing else.
  ClearLayer(1);
  DrawLine(1, -30000, -30000, 30000, 30000, 9);
  int count = 0;
  for (int i = 0; i < kLayerBytes; ++i) count += LayerPixels(1)[i] == 9;
  EXPECT_EQ(count, 200);
  EXPECT_EQ(Px(1, 199, 199), 9);
  DrawLine(1, -32768, 32767, 32767, -32768, 9);  // the other diagonal: no overflow
  EXPECT_EQ(Px(1, 0, 0), 9);
}

// Boxes of every width from one pixel to a few words, at every alignment, fill their rectangle and no more.
TEST_F(KitDrawTest, BoxesOfEveryWidthFillExactlyTheirRectangle) {
  for (int16_t width = 1; width <= 40; ++width) {
    for (int16_t x = 0; x < 9; ++x) {
      FillBox(1, 0, 0, 319, 199, 6);
      FillBox(1, static_cast<int16_t>(300 - x - width), 7, static_cast<int16_t>(299 - x), 9, 200);
      for (int16_t px = 0; px < kLayerWidth; ++px) {
        for (int16_t py = 5; py <= 11; ++py) {
          const bool in = px >= 300 - x - width && px <= 299 - x && py >= 7 && py <= 9;
          ASSERT_EQ(Px(1, px, py), in ? 200 : 6) << "width " << width << " at " << px << ", " << py;
        }
      }
    }
  }
}

TEST_F(KitDrawTest, OnlyChangesOfLayerZeroOrTheDacMarkTheScreen) {
  KitTakeScreenChanged();
  FillBox(1, 0, 0, 10, 10, 1);
  EXPECT_FALSE(KitTakeScreenChanged());
  SetPixel(0, 1, 1, 1);
  EXPECT_TRUE(KitTakeScreenChanged());
  EXPECT_FALSE(KitTakeScreenChanged());  // taken once
  CopyLayer(1, 0);
  EXPECT_TRUE(KitTakeScreenChanged());
  SetDacEntry(3, 1, 2, 3);
  EXPECT_TRUE(KitTakeScreenChanged());
  MarkScreenChanged();
  EXPECT_TRUE(KitTakeScreenChanged());
}
