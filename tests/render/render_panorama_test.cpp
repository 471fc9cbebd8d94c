// ScrollPanorama: the 640-column sky made of two layers that swap at both ends, Right Shift doubling the
// scroll, the vertical shift with the horizon, and the four bands copied without colour 0 over layer 3.
#include <gtest/gtest.h>

#include "render/panorama.h"
#include "game_test_support.h"
#include "platform/kit.h"
#include "state/game_state.h"

namespace gameplay_test {
namespace {

struct ScrollCase {
  int16_t column, count, direction;
  bool shift;
  int16_t expectedColumn;
  bool swapped;
};

TEST_F(GameplayTest, TheColumnWrapsAndTheHalvesSwapAtBothEnds) {
  const ScrollCase cases[] = {
      {2, 4, -1, false, 318, true},  {318, 4, +1, false, 2, true}, {0, 4, +1, true, 8, false},
      {100, 1, 0, false, 100, false}, {319, 1, +1, false, 0, true}, {0, 1, -1, false, 319, true},
      {5, 18, +1, true, 41, false},   {300, 18, +1, true, 16, true}, {10, 4, -1, true, 2, false},
  };
  for (const ScrollCase& s : cases) {
    FreshState(10, 10);
    game.panoramaColumn = s.column;
    if (s.shift) Hold({kRightShift});
    ScrollPanorama(s.count, s.direction);
    EXPECT_EQ(game.panoramaColumn, s.expectedColumn) << "from " << s.column;
    EXPECT_EQ(game.panoramaLayers[0], s.swapped ? 5 : 4) << "from " << s.column;
    EXPECT_EQ(game.panoramaLayers[1], s.swapped ? 4 : 5) << "from " << s.column;
    LetGoAll();
  }
}

// Every pixel of the two halves tells where it came from: layer 4 in colours 1..100, layer 5 in 101..200.
uint8_t Half(int16_t layer, int x, int y) {
  return static_cast<uint8_t>((layer == 4 ? 1 : 101) + (x * 7 + y * 13) % 100);
}

void PaintHalves() {
  for (int16_t layer : {int16_t{4}, int16_t{5}}) {
    for (int16_t y = 0; y < kLayerHeight; ++y) {
      for (int16_t x = 0; x < kLayerWidth; ++x) SetPixel(layer, x, y, Half(layer, x, y));
    }
  }
}

struct BandCase {
  int16_t horizon;
  int16_t dy;  // round(horizon / 7 - 30)
};

TEST_F(GameplayTest, TheBandsFollowTheHorizon) {
  const BandCase cases[] = {{100, -16}, {20, -27}, {180, -4}, {105, -15}, {110, -14}};
  for (const BandCase& b : cases) {
    FreshState(10, 10);
    PaintHalves();
    FillLayer(3, 250);
    game.horizonRow = b.horizon;
    game.panoramaColumn = 10;
    ScrollPanorama(1, 0);
    // Row y of the sky shows row y - dy of the halves: the first half from column 10 on, then the second.
    for (int16_t y : {int16_t{0}, int16_t{49}, int16_t{120}}) {
      const int src = y - b.dy;
      EXPECT_EQ(GetPixel(3, 0, y), Half(4, 10, src)) << "horizon " << b.horizon << " row " << y;
      EXPECT_EQ(GetPixel(3, 308, y), Half(4, 318, src)) << "horizon " << b.horizon << " row " << y;
      EXPECT_EQ(GetPixel(3, 309, y), Half(5, 0, src)) << "horizon " << b.horizon << " row " << y;
      EXPECT_EQ(GetPixel(3, 319, y), Half(5, 10, src)) << "horizon " << b.horizon << " row " << y;
    }
    // The bands end at row 199 + dy: below that layer 3 keeps what it had.
    EXPECT_EQ(GetPixel(3, 0, static_cast<int16_t>(199 + b.dy)), Half(4, 10, 199)) << "horizon " << b.horizon;
    EXPECT_EQ(GetPixel(3, 0, static_cast<int16_t>(200 + b.dy)), 250) << "horizon " << b.horizon;
    EXPECT_EQ(GetPixel(3, 160, 199), 250) << "horizon " << b.horizon;
  }
}

TEST_F(GameplayTest, TransparentSkyKeepsWhatLayerThreeHad) {
  PaintHalves();
  SetPixel(4, 20, 40, 0);
  FillLayer(3, 250);
  game.horizonRow = 210;  // dy = 0: rows land where they are
  game.panoramaColumn = 0;
  ScrollPanorama(1, 0);
  EXPECT_EQ(GetPixel(3, 20, 40), 250);
  EXPECT_EQ(GetPixel(3, 21, 40), Half(4, 21, 40));
  // With column 0 the second half gives only its column 0, at x = 319.
  EXPECT_EQ(GetPixel(3, 318, 40), Half(4, 318, 40));
  EXPECT_EQ(GetPixel(3, 319, 40), Half(5, 0, 40));
}

}  // namespace
}  // namespace gameplay_test
