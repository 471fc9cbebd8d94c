// The generator's building blocks: the palette's ramps, shading into them, and the sheet builder's guard
// against two pictures painting the same pixels.
#include <gtest/gtest.h>

#include "tools/data/art.h"
#include "tools/data/sprites.h"

namespace {

using namespace art;

TEST(DataPalette, RampsRunSteadilyFromDarkToLight) {
  // A Gouraud face interpolates indices, so each ramp must brighten (or, for fire, darken) step by step.
  const auto pal = BuildPalette();
  const int ramps[] = {kKhaki, kNight, kRed, kSkin, kFire, kBrick, kGreen, kWood,
                       kStone, kSteel, kSky, kAmber, kTeal, kViolet, kGrey};
  for (int r : ramps) {
    const int sign = r == kFire ? -1 : 1;
    // The two entries the programs reserve inside the ramps (map overlay, frame-rate text) are stepped over.
    for (int k = 0; k + 1 < RampLength(r); ++k) {
      auto lum = [&](int i) { return pal[size_t(3 * i)] * 3 + pal[size_t(3 * i + 1)] * 6 + pal[size_t(3 * i + 2)]; };
      if (Reserved(r + k)) continue;
      const int next = Reserved(r + k + 1) ? k + 2 : k + 1;
      if (next >= RampLength(r)) continue;
      EXPECT_GT(sign * (lum(r + next) - lum(r + k)), 0) << "ramp " << r << " step " << k;
    }
  }
}

TEST(DataPalette, ShadingNeverGivesTheTransparentColour) {
  for (int r : {kKhaki, kFire, kGrey, kSteel})
    for (double l = -1.0; l <= 2.0; l += 0.05)
      for (int x = 0; x < 4; ++x) EXPECT_NE(ShadeDither(r, l, x, x + 1), 0);
  EXPECT_EQ(Shade(kGrey, 1.0), kGrey + 31);
  EXPECT_EQ(Shade(kFire, 1.0), kFire);  // the fire ramp starts white-hot
}

TEST(DataPalette, ShadingPassesTheReservedEntriesBy) {
  // 201 (the map's blocked colour) and 222 (the frame-rate text) are not colours of any material.
  for (double l = 0.0; l <= 1.0; l += 0.01) {
    for (int x = 0; x < 4; ++x) {
      for (int r : {kTeal, kViolet}) {
        EXPECT_FALSE(Reserved(Shade(r, l))) << r << " " << l;
        EXPECT_FALSE(Reserved(ShadeDither(r, l, x, x + 2))) << r << " " << l;
      }
    }
  }
  EXPECT_EQ(Shade(kTeal, 9.4 / 15), kTeal + 10);  // nearer 201 but above it
  EXPECT_EQ(Shade(kTeal, 8.6 / 15), kTeal + 8);
}

TEST(DataSheet, RefusesPicturesThatPaintOverEachOther) {
  SheetBuilder sheet;
  sheet.name = "test";
  Canvas a(4, 4, 7), b(4, 4, 9);
  sheet.Place({0, 0, 3, 3}, a, "a");
  sheet.Place({3, 3, 6, 6}, b, "b");  // shares the corner pixel (3, 3)
  ASSERT_EQ(sheet.errors.size(), 1u);
  EXPECT_NE(sheet.errors[0].find("b paints over a"), std::string::npos) << sheet.errors[0];
  // Transparent pixels may share a rectangle's edge.
  SheetBuilder ok;
  Canvas c(4, 4, 0);
  c.At(0, 0) = 5;
  ok.Place({0, 0, 3, 3}, a, "a");
  ok.Place({3, 3, 6, 6}, Canvas(4, 4, 0), "empty");
  EXPECT_TRUE(ok.errors.empty());
  ok.Place({8, 8, 10, 10}, c, "too big");
  EXPECT_EQ(ok.errors.size(), 1u);
}

}  // namespace
