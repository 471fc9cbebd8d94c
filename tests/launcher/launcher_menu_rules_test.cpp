// The launcher's small rules: its command line, the highlight square's place and size from the pulse,
// and the rotating put it draws with, pixel for pixel against the formula written out plainly.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "launcher/launcher.h"
#include "platform/harness_internal.h"
#include "platform/kit.h"

namespace {

TEST(LauncherRules, TheCommandLineSkipsLeadingBlanksUpperCasesAndKeepsTrailingBlanks) {
  const struct {
    const char* tail;
    const char* normalised;
  } cases[] = {
      {"nosfx", "NOSFX"},     {"   NoSfx", "NOSFX"}, {"NOSFX ", "NOSFX "}, {"-nosfx", "-NOSFX"},
      {"nosfx now", "NOSFX NOW"}, {"", ""},          {"é1", "é1"},
  };
  for (const auto& c : cases) EXPECT_EQ(LauncherCommandLine(c.tail), c.normalised) << "[" << c.tail << "]";
}

TEST(LauncherRules, TheHighlightRoundsSinglePrecisionProductsHalvesUp) {
  // 0.3f, 0.15f and 0.05f lie just above their decimals, so the products that end in .5 round up.
  const struct {
    int16_t zoom, x, y1, y2, size;
  } cases[] = {
      {100, 80, 33, 63, 105},  // 65 + 15, 25 + 7.5, 55 + 7.5, 100 + 5
      {99, 80, 32, 62, 104},   // 79.7, 32.35, 62.35, 103.95
      {55, 67, 26, 56, 58},    // 66.5 up, 25.75, 55.75, 57.75
      {60, 68, 27, 57, 63},    // 68.0, 26.5 up, 56.5 up, 63.0
      {50, 65, 25, 55, 53},    // 65, 25, 55, 52.5 up
      {70, 71, 28, 58, 74},    // 71.0, 28.0, 58.0, 73.5 up
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HighlightX(c.zoom), c.x) << "zoom " << c.zoom;
    EXPECT_EQ(HighlightY(c.zoom, 25), c.y1) << "zoom " << c.zoom;
    EXPECT_EQ(HighlightY(c.zoom, 55), c.y2) << "zoom " << c.zoom;
    EXPECT_EQ(HighlightZoom(c.zoom), c.size) << "zoom " << c.zoom;
  }
}

// The rotating put as its rule reads, one box pixel at a time, with nothing shared with the kit.
void PlainRotoZoom(std::vector<uint8_t>& layer, int x, int y, const std::vector<uint8_t>& pixels, int w, int h,
                   int angle, int zoom) {
  auto t = [](int k) {
    return static_cast<long>(std::nearbyint(256.0 * std::cos(2.0 * std::numbers::pi * (k % 256) / 256.0)));
  };
  const long cy = t(angle), cx = t(angle + 64);
  const long dY = cy * 100 / zoom, dX = cx * 100 / zoom;
  const long hw = w / 2, hh = h / 2;
  for (long i = 0; i < h; ++i) {
    for (long j = 0; j < w; ++j) {
      const long u = 256 * hw + (j - hw) * dY - (i - hh) * dX;
      const long v = 256 * hh + (j - hw) * dX + (i - hh) * dY;
      // Floor division by 256, rounding toward minus infinity.
      const long col = (u >= 0 ? u : u - 255) / 256, row = (v >= 0 ? v : v - 255) / 256;
      if (col < 0 || row < 0 || col >= w || row >= h) continue;
      const uint8_t c = pixels[static_cast<size_t>(row * w + col)];
      const long sx = x + j, sy = y + i;
      if (c == 0 || sx < 0 || sy < 0 || sx >= 320 || sy >= 200) continue;
      layer[static_cast<size_t>(sy * 320 + sx)] = c;
    }
  }
}

TEST(LauncherRules, PutBlockRotoZoomIsItsFormulaPixelForPixel) {
  setenv("BRASK_VIDEO", "headless", 1);
  unsetenv("BRASK_SCRIPT");
  HarnessReset();
  ASSERT_EQ(InitKit(2, 0, 0), 0);
  std::fesetround(FE_TONEAREST);
  // A 63x63 picture with a hole pattern of colour 0, and an odd 17x10 one.
  struct Shape {
    int w, h;
  };
  for (const Shape shape : {Shape{63, 63}, Shape{17, 10}}) {
    std::vector<uint8_t> pixels(static_cast<size_t>(shape.w * shape.h));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 11 == 0 ? 0 : 1 + i % 230);
    std::vector<uint8_t> block(4 + pixels.size());
    block[0] = static_cast<uint8_t>(shape.w * 8);
    block[1] = static_cast<uint8_t>((shape.w * 8) >> 8);
    block[2] = static_cast<uint8_t>(shape.h);
    std::memcpy(block.data() + 4, pixels.data(), pixels.size());
    for (const int angle : {0, 4, 37, 64, 100, 128, 200, 252, 300}) {
      for (const int zoom : {50, 51, 77, 99, 100, 105, 150}) {
        for (const auto& [x, y] : {std::pair{60, 20}, std::pair{-25, 170}, std::pair{290, -30}}) {
          FillBox(1, 0, 0, 319, 199, 250);
          std::vector<uint8_t> expected(LayerPixels(1), LayerPixels(1) + kLayerBytes);
          PutBlockRotoZoom(1, static_cast<int16_t>(x), static_cast<int16_t>(y), block, static_cast<int16_t>(angle),
                           static_cast<int16_t>(zoom));
          PlainRotoZoom(expected, x, y, pixels, shape.w, shape.h, angle, zoom);
          ASSERT_EQ(0, std::memcmp(LayerPixels(1), expected.data(), kLayerBytes))
              << shape.w << "x" << shape.h << " angle " << angle << " zoom " << zoom << " at " << x << "," << y;
        }
      }
    }
  }
  CloseKit();
}

}  // namespace
