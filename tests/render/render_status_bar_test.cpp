// The status bar in layer 6 (tiles, icons, numbers, the face by health, the keys) and the frame-rate text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arith.h"
#include "platform/clock.h"
#include "render/status_bar.h"
#include "render_fixture.h"

namespace {

using render_test::Pixel;

struct Rect {
  int16_t x1, y1, x2, y2;
};

// The sheet (layer 11) holds each picture of the bar as one plain colour, the tile as a pattern.
constexpr Rect kFaces[6] = {{}, {170, 120, 194, 152}, {130, 140, 154, 172}, {170, 160, 194, 192},
                            {200, 60, 224, 92}, {230, 60, 254, 92}};
constexpr Rect kKeys[4] = {{}, {100, 180, 116, 196}, {120, 180, 136, 196}, {140, 180, 156, 196}};
constexpr Rect kHealthIcon{60, 100, 92, 124};
constexpr Rect kTile{260, 141, 319, 199};

class RenderStatusBar : public render_test::RenderTest {
 protected:
  void SetUp() override {
    render_test::RenderTest::SetUp();
    for (int k = 1; k <= 5; ++k) Paint(kFaces[k], static_cast<uint8_t>(50 + k));
    for (int k = 1; k <= 3; ++k) Paint(kKeys[k], static_cast<uint8_t>(90 + k));
    Paint(kHealthIcon, 80);
    render_test::FillLayer(6, 3);
  }
  static void Paint(Rect r, uint8_t c) {
    FillBox(11, r.x1, r.y1, r.x2, r.y2, c);
  }
};

TEST_F(RenderStatusBar, FaceByHealth) {
  struct Case {
    int16_t health;
    int face;  // 0: none
  };
  constexpr Case kCases[] = {{100, 1}, {81, 1}, {80, 2}, {61, 2}, {60, 3}, {41, 3}, {40, 4}, {21, 4},
                             {20, 5},  {0, 5},  {-10, 5}, {-11, 5}, {-32768, 5}, {101, 0}};
  for (const Case& c : kCases) {
    SetUp();
    game.health = c.health;
    DrawStatusBar();
    // Row 168 is the face's top row, above everything else on the bar; 92 is between the digits.
    const uint8_t expected = c.face == 0 ? 0 : static_cast<uint8_t>(50 + c.face);
    EXPECT_EQ(Pixel(6, 80, 168), expected) << "health " << c.health;
    EXPECT_EQ(Pixel(6, 104, 169), expected) << "health " << c.health;
    EXPECT_EQ(Pixel(6, 105, 169), 0) << "health " << c.health;
  }
}

TEST_F(RenderStatusBar, KeysHeldInColourOthersAsSilhouettes) {
  game.keyHeld = {0, 1, 0, 1};
  DrawStatusBar();
  EXPECT_EQ(Pixel(6, 230, 175), 91);
  EXPECT_EQ(Pixel(6, 246, 191), 91);
  EXPECT_EQ(Pixel(6, 255, 175), 208);
  EXPECT_EQ(Pixel(6, 271, 191), 208);
  EXPECT_EQ(Pixel(6, 280, 175), 93);
  EXPECT_EQ(Pixel(6, 296, 191), 93);
  EXPECT_EQ(Pixel(6, 297, 191), 0);
}

TEST_F(RenderStatusBar, TilesAndHealthIcon) {
  for (int y = kTile.y1; y <= kTile.y2; ++y) {
    for (int x = kTile.x1; x <= kTile.x2; ++x) {
      SetPixel(11, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(1 + (x * 3 + y) % 9));
    }
  }
  game.health = 101;  // above every face: no face over the tiles
  DrawStatusBar();
  EXPECT_EQ(Pixel(6, 0, 0), 0) << "the layer is cleared first";
  for (int x = 0; x < 320; ++x) EXPECT_EQ(Pixel(6, x, 169), 0) << "row 169, column " << x;

  // Eleven tiles of 30 x 30 from x = 0, the last one clipped at column 319; the icon 30 x 25 at (5, 170).
  std::vector<uint8_t> block(kStagingBytes);
  GetBlock(11, kTile.x1, kTile.y1, kTile.x2, kTile.y2, block);
  for (int16_t x = 0; x <= 300; x = static_cast<int16_t>(x + 30)) PutBlockScaled(12, x, 170, block, 30, 30);
  for (int y = 170; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool icon = x >= 5 && x <= 34 && y <= 194;
      const bool textOrKeys = y >= 175 && y <= 194 && x >= 35;
      if (icon) {
        ASSERT_EQ(Pixel(6, x, y), 80) << x << ", " << y;
      } else if (!textOrKeys) {
        ASSERT_EQ(Pixel(6, x, y), Pixel(12, x, y)) << x << ", " << y;
      }
    }
  }
}

TEST_F(RenderStatusBar, Numbers) {
  struct Case {
    int16_t health, weapon, ammo;
    const char* healthText;
    const char* ammoText;
  };
  constexpr Case kCases[] = {{100, 1, 70, "100", "70"}, {-5, 2, 0, "-5", "0"}, {55, 0, 99, "55", ""},
                             {30, 3, 250, "30", "250"}};
  for (const Case& c : kCases) {
    SetUp();
    game.health = c.health;
    game.currentWeapon = c.weapon;
    game.ammo = {0, 0, 0, 0};
    if (c.weapon >= 1) game.ammo[static_cast<size_t>(c.weapon)] = c.ammo;
    game.ammo[1] = c.weapon == 1 ? c.ammo : 11;
    DrawStatusBar();
    ClearLayer(12);
    PrintText(12, c.healthText, 40, 182, 40);
    PrintText(12, "AMMO:", 120, 182, 110);
    PrintText(12, c.ammoText, 175, 182, 187);
    for (int y = 182; y < 190; ++y) {
      for (int x = 36; x < 230; ++x) {
        if (x >= 80 && x <= 104) continue;  // under the face
        ASSERT_EQ(Pixel(6, x, y), Pixel(12, x, y)) << "health " << c.health << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(RenderStatusBar, FpsTextKeepsTheBlankOfASignedNumber) {
  struct Case {
    int16_t shown;
    const char* text;
  };
  constexpr Case kCases[] = {{30, "FPS: 30"}, {0, "FPS: 0"}, {-5, "FPS:-5"}, {1000, "FPS: 1000"}};
  for (const Case& c : kCases) {
    SetUp();
    game.fpsShown = c.shown;
    game.fpsNextSecond = RoundHalfEven(ClockSeconds()) + 100;  // no second passes
    DrawFpsOverlay();
    EXPECT_EQ(game.fpsShown, c.shown);
    EXPECT_EQ(game.fpsFrameCount, 1);
    PrintText(12, c.text, 0, 0, 222);
    EXPECT_EQ(render_test::LayerDifference(1, 12), 0) << c.text;
  }
}

TEST_F(RenderStatusBar, FpsCatchesUpOneSecondAFrame) {
  const int32_t now = RoundHalfEven(ClockSeconds());
  game.fpsNextSecond = now - 3;  // the overlay was off for a while
  game.fpsFrameCount = 40;
  for (int f = 1; f <= 3; ++f) {
    DrawFpsOverlay();
    EXPECT_EQ(game.fpsNextSecond, now - 3 + f);
    EXPECT_EQ(game.fpsShown, f == 1 ? 41 : 1);
  }
  DrawFpsOverlay();
  EXPECT_EQ(game.fpsNextSecond, now);
  EXPECT_EQ(game.fpsFrameCount, 1);
}

TEST_F(RenderStatusBar, FpsChangesOncePerClockSecond) {
  // The virtual clock set to 36000.25 s, then ten frames a second: the count is taken when the rounded
  // time passes 36000 (at 36000.55, frame 3) and every ten frames after that.
  setenv("BRASK_CLOCK", "36000", 1);
  const double elapsed = static_cast<double>(ClockSeconds()) - 36000.0;
  setenv("BRASK_CLOCK", std::to_string(36000.25 - elapsed).c_str(), 1);
  game.fpsNextSecond = RoundHalfEven(ClockSeconds());
  ASSERT_EQ(game.fpsNextSecond, 36000);
  std::vector<int> updateFrames;
  std::vector<int16_t> shown;
  for (int frame = 0; frame < 60; ++frame) {
    const int32_t before = game.fpsNextSecond;
    DrawFpsOverlay();
    if (game.fpsNextSecond != before) {
      updateFrames.push_back(frame);
      shown.push_back(game.fpsShown);
    }
    WaitRetrace(7);  // a tenth of a second
  }
  unsetenv("BRASK_CLOCK");
  EXPECT_EQ(updateFrames, (std::vector<int>{3, 13, 23, 33, 43, 53}));
  EXPECT_EQ(shown, (std::vector<int16_t>{4, 10, 10, 10, 10, 10}));
  EXPECT_EQ(game.fpsNextSecond, 36006);
}

}  // namespace
