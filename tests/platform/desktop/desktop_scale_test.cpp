// The picture's place in the window for each scaling setting, the axes of the integer and smooth modes
// (nearest whole pixels, or blends everywhere), and the master volume over the mixer's samples.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine_internal.h"

namespace {

TEST(PictureLayout, EachModeAndAspectFitsTheWindowAsDocumented) {
  struct Case {
    int w, h;
    bool integer, aspect;
    Viewport want;
  };
  const Case cases[] = {
      {960, 720, false, true, {0, 0, 960, 720}},       // 4:3 fills a 4:3 window
      {1280, 1024, false, true, {0, 32, 1280, 960}},   // letterboxed
      {1920, 1080, false, true, {240, 0, 1440, 1080}}, // pillarboxed
      {1280, 1024, false, false, {0, 112, 1280, 800}}, // square pixels: 16:10
      {1200, 1000, true, true, {120, 140, 960, 720}},  // three whole times 320x240
      {1000, 700, true, false, {20, 50, 960, 600}},    // three whole times 320x200
      {1920, 1080, true, true, {320, 60, 1280, 960}},
      {319, 240, true, true, {0, 0, 319, 239}},        // no whole multiple fits: the plain fit
  };
  for (const Case& c : cases) {
    const Viewport v = FitPicture(c.w, c.h, c.integer, c.aspect);
    EXPECT_EQ(std::tie(v.x, v.y, v.w, v.h), std::tie(c.want.x, c.want.y, c.want.w, c.want.h))
        << c.w << "x" << c.h << " integer " << c.integer << " aspect " << c.aspect;
  }
  // The designed layout is the sharp 4:3 one.
  const Viewport a = FitScreen(1280, 1024);
  const Viewport b = FitPicture(1280, 1024, false, true);
  EXPECT_EQ(std::tie(a.x, a.y, a.w, a.h), std::tie(b.x, b.y, b.w, b.h));
}

TEST(PictureLayout, IntegerAxesRepeatWholePixelsAndSmoothOnesBlend) {
  const SharpAxis nearest = BuildNearestAxis(200, 720);  // 3.6 rows a source row, as 4:3 at three times
  ASSERT_EQ(nearest.first.size(), 720u);
  for (size_t i = 0; i < 720; ++i) {
    EXPECT_EQ(nearest.weight[i], 0);
    EXPECT_EQ(nearest.first[i], (2 * i + 1) * 200 / 1440);
  }
  EXPECT_EQ(nearest.first.back(), 199);
  const SharpAxis linear = BuildLinearAxis(320, 960);
  const SharpAxis sharp = BuildSharpAxis(320, 960);
  int blended = 0, sharpBlended = 0;
  for (size_t i = 0; i < 960; ++i) {
    blended += linear.weight[i] != 0;
    sharpBlended += sharp.weight[i] != 0;
  }
  EXPECT_EQ(sharpBlended, 0);          // a whole multiple needs no blend when sharp
  EXPECT_GT(blended, 960 / 2);         // smooth blends most pixels
}

TEST(MasterVolume, ScalesTheDistanceFromTheMiddleAndLeavesFullVolumeAlone) {
  const std::vector<uint8_t> mixed = {0, 1, 64, 127, 128, 129, 200, 255};
  struct Case {
    int volume;
    std::vector<uint8_t> want;
  };
  const Case cases[] = {
      {100, mixed},
      {50, {64, 65, 96, 128, 128, 128, 164, 191}},
      {30, {90, 90, 109, 128, 128, 128, 149, 166}},
      {0, {128, 128, 128, 128, 128, 128, 128, 128}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> samples = mixed;
    ApplyVolume(samples.data(), static_cast<int>(samples.size()), c.volume);
    EXPECT_EQ(samples, c.want) << "volume " << c.volume;
  }
}

}  // namespace
