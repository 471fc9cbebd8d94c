// Intro animations. The logo: the studio's flame and name fade in, a glint runs over the letters, and it
// fades out. The title: the game's name in solid gold letters turns in from edge-on, rendered in perspective
// by our ray caster, and fades out. Fades are palette changes, frame by frame.
#include "tools/data/animations.h"

#include <algorithm>
#include <cmath>

#include "tools/data/art.h"
#include "tools/data/sculpt.h"
#include "tools/data/textures.h"

namespace art {
namespace {

std::array<uint8_t, 768> Faded(const std::array<uint8_t, 768>& pal, double f) {
  std::array<uint8_t, 768> out{};
  for (size_t i = 0; i < 768; ++i) out[i] = uint8_t(std::lround(pal[i] * std::clamp(f, 0.0, 1.0)));
  return out;
}

FliFrame MakeFrame(const Canvas& c, const std::array<uint8_t, 768>& pal) {
  FliFrame f;
  f.pixels = c.pixels;
  f.palette = pal;
  return f;
}

Canvas Backdrop(int ramp, double centreLevel) {
  Canvas c(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const double r = std::hypot(x - 160.0, (y - 100.0) * 1.4) / 190.0;
      c.At(x, y) = ShadeDither(ramp, centreLevel * (1 - r), x, y);
    }
  return c;
}

}  // namespace

std::vector<FliFrame> BuildLogoAnimation() {
  const auto pal = BuildPalette();
  Canvas base = Backdrop(kNight, 0.9);
  const Canvas flame = RenderShowcase("brazier", 70, 80);
  base.Blit(flame, 125, 22);
  const std::string name = "NORTHFIRE";
  const int nameX = 160 - TitleWidth(name, 3) / 2;
  DrawTitle(base, name, nameX, 112, 3, kFire, kNight + 1);
  const std::string sub = "SOFTWARE";
  DrawTitle(base, sub, 160 - TitleWidth(sub, 2) / 2, 144, 2, kGrey, kNight + 1);
  std::vector<FliFrame> frames;
  const int fadeIn = 14, hold = 22, fadeOut = 14;
  for (int i = 0; i < fadeIn + hold + fadeOut; ++i) {
    Canvas c = base;
    if (i >= fadeIn && i < fadeIn + hold) {
      // A glint sweeping across the name: the letters' pixels inside a slanted band are lit up.
      const double band = -40 + (i - fadeIn) * 340.0 / hold;
      for (int y = 108; y < 162; ++y)
        for (int x = 0; x < 320; ++x) {
          const uint8_t v = c.Get(x, y);
          const bool letter = (v >= kFire && v < kFire + 16) || (v >= kGrey + 10 && v < kGrey + 32);
          if (!letter || std::fabs(x - band + (y - 108) * 0.6) > 7) continue;
          c.At(x, y) = v < kFire + 16 ? uint8_t(std::max(kFire, v - 4)) : uint8_t(std::min(kGrey + 31, v + 6));
        }
    }
    double f = 1;
    if (i < fadeIn) f = double(i + 1) / fadeIn;
    if (i >= fadeIn + hold) f = 1 - double(i - fadeIn - hold + 1) / fadeOut;
    frames.push_back(MakeFrame(c, Faded(pal, f)));
  }
  return frames;
}

std::vector<FliFrame> BuildTitleAnimation() {
  const auto pal = BuildPalette();
  // The letters: each row's runs of set cells become one bar, 6 units deep.
  const std::string word = "RAVOV";
  Scene letters;
  Material gold;
  gold.ramp = kAmber;
  gold.shine = 0.9;
  const int mGold = letters.AddMaterial(gold);
  const double cell = 4.0, depth = 6.0;
  const double width = (int(word.size()) * 6 - 1) * cell;
  for (size_t i = 0; i < word.size(); ++i) {
    const auto& g = Glyph5x7(word[i]);
    for (int row = 0; row < 7; ++row) {
      int col = 0;
      while (col < 5) {
        if (!(g[size_t(row)] & (16 >> col))) {
          ++col;
          continue;
        }
        int end = col;
        while (end + 1 < 5 && (g[size_t(row)] & (16 >> (end + 1)))) ++end;
        const double cx = (int(i) * 6 + (col + end) / 2.0) * cell + cell / 2 - width / 2;
        const double cy = (3 - row) * cell;
        letters.Box({cx, cy, 0}, {(end - col + 1) * cell / 2, cell / 2, depth / 2}, mGold);
        col = end + 1;
      }
    }
  }
  const Canvas back = Backdrop(kViolet, 0.45);
  std::vector<FliFrame> frames;
  const int turn = 30, hold = 12, fadeOut = 12;
  for (int i = 0; i < turn + hold + fadeOut; ++i) {
    const double t = std::min(1.0, double(i) / (turn - 1));
    const double ease = 1 - (1 - t) * (1 - t) * (1 - t);
    const double angle = (1 - ease) * 1.45;  // radians, from nearly edge-on
    // Turning the letters is the same as swinging the camera round them.
    PerspectiveView v;
    const double dist = 150 - 30 * ease;
    v.eye = {std::sin(angle) * dist, 6 + 10 * (1 - ease), std::cos(angle) * dist};
    v.target = {0, 0, 0};
    v.fov = 60;
    v.x0 = 0;
    v.y0 = 40;
    v.x1 = 319;
    v.y1 = 160;
    Canvas c = back;
    RenderOptions opt;
    opt.light = {-0.4, 0.6, 0.7};
    RenderInto(c, letters, v, opt);
    double f = std::min(1.0, (i + 1) / 8.0);
    if (i >= turn + hold) f = 1 - double(i - turn - hold + 1) / fadeOut;
    frames.push_back(MakeFrame(c, Faded(pal, f)));
  }
  return frames;
}

}  // namespace art
