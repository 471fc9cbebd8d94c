// The screen in the window: the 4:3 rectangle, and the sharp scale (whole-number repeat, then linear).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/machine_internal.h"

namespace {

// The tighter side decides. 1280x720 is bound by its height: 720 * 4 / 3 = 960 wide, leaving (1280
// - 960) / 2 = 160 on the left. Fractions are dropped: 1000x700 gives 933 wide at x = 33. A window
// with no width gives an empty rectangle.
TEST(MachineScale, TheScreenIsTheLargestCentredFourByThree) {
  const struct {
    int w, h;
    Viewport v;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},   {320, 240, {0, 0, 320, 240}},     {1280, 720, {160, 0, 960, 720}},
      {800, 800, {0, 100, 800, 600}}, {1920, 1080, {240, 0, 1440, 1080}}, {1000, 700, {33, 0, 933, 700}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Viewport v = FitScreen(c.w, c.h);
    EXPECT_EQ(v.x, c.v.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.v.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.w, c.v.w) << c.w << "x" << c.h;
    EXPECT_EQ(v.h, c.v.h) << c.w << "x" << c.h;
  }
}

TEST(MachineScale, AWholeMultipleRepeatsEachPixelEvenly) {
  for (const auto& [source, destination] : {std::pair{320, 960}, std::pair{200, 600}, std::pair{320, 320}}) {
    const SharpAxis a = BuildSharpAxis(source, destination);
    ASSERT_EQ(a.first.size(), static_cast<size_t>(destination));
    const int k = destination / source;
    // With 320 to 960, k is 3 and destination pixels 0, 1 and 2 all show source pixel 0. Weight 0
    // means that no neighbour is mixed in.
    for (int i = 0; i < destination; ++i) {
      EXPECT_EQ(a.first[i], i / k) << source << "->" << destination << " at " << i;
      EXPECT_EQ(a.weight[i], 0) << source << "->" << destination << " at " << i;
    }
  }
}

TEST(MachineScale, OtherSizesBlendOnlyTheSeamsAndKeepPixelsEven) {
  for (const auto& [source, destination] :
       {std::pair{200, 240}, std::pair{200, 480}, std::pair{200, 720}, std::pair{320, 933}, std::pair{200, 1080},
        std::pair{320, 200}}) {
    const SharpAxis a = BuildSharpAxis(source, destination);
    ASSERT_EQ(a.first.size(), static_cast<size_t>(destination));
    // Counts, for each source pixel, the destination pixels that show it unblended.
    std::vector<int> pure(static_cast<size_t>(source), 0);
    for (int i = 0; i < destination; ++i) {
      ASSERT_LT(a.first[i], source);
      ASSERT_LT(a.weight[i], 256);
      if (a.weight[i] > 0) {
        ASSERT_LT(a.first[i] + 1, source);  // the blend partner exists
      }
      if (i > 0) {
        EXPECT_GE(a.first[i], a.first[i - 1]);
      }
      if (a.weight[i] == 0) ++pure[a.first[i]];
    }
    // Smaller scales are left out: at 320 to 200 there are fewer destination pixels than source
    // pixels, so some cannot show whole.
    if (destination >= 2 * source) {
      // Every source pixel shows whole in the window, and no pixel is wider than another by more than one.
      const auto [least, most] = std::minmax_element(pure.begin(), pure.end());
      EXPECT_GE(*least, 1) << source << "->" << destination;
      EXPECT_LE(*most - *least, 1) << source << "->" << destination;
    }
  }
}

TEST(MachineScale, ScalesTheFrameIntoTheWindow) {
  // Columns alternate two colours, rows alternate white and black in the left half.
  std::vector<uint32_t> frame(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // White and black have four equal bytes, so a blend of them has four equal bytes too and can
      // be checked as one channel.
      frame[y * kScreenWidth + x] = x < 160 ? (y % 2 ? 0u : 0xFFFFFFFFu) : (x % 2 ? 0x00FF0000u : 0x000000FFu);
    }
  }
  // pitch counts pixels, not bytes. The 60 spare pixels of each row keep their filler unless the
  // scaler writes past the width.
  const int w = 640, h = 480, pitch = 700;
  const SharpAxis columns = BuildSharpAxis(kScreenWidth, w);
  const SharpAxis rows = BuildSharpAxis(kScreenHeight, h);
  std::vector<uint32_t> window(static_cast<size_t>(pitch) * h, 0x12345678u);
  std::vector<uint32_t> cache;
  ScaleSharp(frame.data(), columns, rows, window.data(), pitch, cache);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t got = window[static_cast<size_t>(y) * pitch + x];
      if (x >= 320) {
        EXPECT_EQ(got, x / 2 % 2 ? 0x00FF0000u : 0x000000FFu) << x << "," << y;  // a whole multiple: exact
      } else {
        const uint32_t w8 = rows.weight[y];
        const uint32_t top = rows.first[y] % 2 ? 0u : 255u;
        // The next source row has the opposite colour, so only one term of the blend is not zero.
        // At weight 64 a white row gives 255 * 192 >> 8 = 191, a black one 255 * 64 >> 8 = 63.
        const uint32_t channel = w8 == 0 ? top : top == 255 ? (255 * (256 - w8)) >> 8 : (255 * w8) >> 8;
        EXPECT_EQ(got, channel * 0x01010101u) << x << "," << y;
      }
    }
    EXPECT_EQ(window[static_cast<size_t>(y) * pitch + w], 0x12345678u) << "past the row at " << y;
  }
}

}  // namespace
