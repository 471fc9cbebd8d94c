// Skies: a gradient from the zenith to the horizon haze, clouds or stars, and two ranges of hills or
// buildings; every horizontal shape is periodic over the 640 columns, so the panorama has no seam.
#include "tools/data/backgrounds.h"

#include <cmath>

#include "tools/data/textures.h"

namespace art {
namespace {

constexpr double kTau = 6.28318530717958647692;

// A ridge line over 640 columns: rows from the top, periodic.
double Ridge(double x, double base, double amp, int seed, int firstHarmonic) {
  double h = 0;
  // Whole-number frequencies make each sine repeat after 640 columns. The phase depends on
  // harmonic and seed alone, so sampling a neighbouring column gives the same ridge, as the slopes
  // in BuildSky need.
  for (int n = firstHarmonic; n < firstHarmonic + 6; ++n) {
    const double phase = Hash(n, seed, 3) * kTau;
    // Later harmonics weaken: amp 34 gives 34, 17.9, 12.1 and so on, about 87 rows in all. With
    // the noise added, the highest possible far peak is 104 - 91 = row 13, which keeps BuildSky's
    // unchecked At() inside the canvas.
    const double a = amp / (1 + (n - firstHarmonic) * 0.9);
    h += a * std::sin(kTau * n * x / 640 + phase);
  }
  // 80 cells of 8 columns close at 640 again.
  h += amp * 0.25 * (TileNoise(x / 8, 0.5, 80, 4, seed) - 0.5);
  return base - h;
}

struct SkyStyle {
  int upperRamp, lowerRamp;        // the gradient uses the upper ramp above split row, the lower below
  double topLevel, splitLevel, horizonLevel;
  int split;                       // row where the gradient changes ramp
  int farRamp, nearRamp;
  double farLevel, nearLevel;
  int clouds;                      // 0 none, 1 white clouds, 2 smoke, 3 stars
};

// Any level but 1, 2 or 3 gets the last style. Each split must stay below 120, since BuildSky
// divides by 120 - split.
SkyStyle StyleFor(int level) {
  switch (level) {
    case 1: return {kSky, kSky, 0.35, 0.7, 0.95, 60, kSteel, kGreen, 0.55, 0.32, 1};
    case 2: return {kViolet, kFire, 0.15, 0.6, 0.85, 70, kViolet, kNight, 0.3, 0.55, 1};
    case 3: return {kNight, kNight, 0.05, 0.6, 1.0, 60, kNight, kSteel, 0.35, 0.12, 3};
    default: return {kRed, kFire, 0.08, 0.45, 0.55, 80, kBrick, kRed, 0.25, 0.1, 2};
  }
}

}  // namespace

// Paints back to front into one picture, where later layers overwrite earlier ones: gradient,
// clouds or stars, sun or moon, far range, then near range or city. The cut into halves comes
// last.
std::pair<Canvas, Canvas> BuildSky(int level) {
  const SkyStyle st = StyleFor(level);
  Canvas pano(640, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      int ramp;
      double l;
      if (y < st.split) {
        ramp = st.upperRamp;
        l = st.topLevel + (st.splitLevel - st.topLevel) * y / st.split;
      } else {
        ramp = st.lowerRamp;
        const double t = std::min(1.0, double(y - st.split) / (120 - st.split));
        // The level reaches its horizon value at row 120 and keeps it below. With two different
        // ramps it restarts at 0.05: level 2 goes from violet at about 0.6 in row 69 to fire at
        // 0.05 in row 70.
        l = (st.upperRamp == st.lowerRamp ? st.splitLevel : 0.05) + (st.horizonLevel - (st.upperRamp == st.lowerRamp ? st.splitLevel : 0.05)) * t;
      }
      // 16 cells of 40 columns make 640 and 10 cells of 20 rows make 200, so a changed divisor
      // needs a changed period.
      const double n = TileFractal(x / 40.0, y / 20.0, 16, 10, 4, 100 + level);
      if (st.clouds == 1 && y < 110) {
        const double c = n - 0.52 + 0.1 * std::sin(y * 0.05);
        if (c > 0) {
          ramp = level == 2 ? kFire : kGrey;
          l = level == 2 ? 0.25 + c * 1.2 : 0.72 + c * 1.3 - (y - 30) * 0.002;
        }
      }
      if (st.clouds == 2 && y < 140) {
        const double c = n - 0.5;
        if (c > 0) {
          ramp = kGrey;
          l = 0.1 + c * 0.8;
        }
      }
      // The threshold falls from 0.994 at the top to about 0.990 at the bottom, so stars grow
      // slightly denser downwards. Another seed keeps their brightness apart from the value that
      // picked them.
      if (st.clouds == 3 && Hash(x, y, 55) > 0.994 - y * 0.00002) {
        ramp = kGrey;
        l = 0.5 + Hash(x, y, 56) * 0.5;
      }
      pano.At(x, y) = ShadeDither(ramp, l, x, y);
    }
  // The sun or the moon.
  if (level == 2 || level == 3) {
    const double cx = level == 2 ? 420 : 160, cy = level == 2 ? 112 : 50, r = level == 2 ? 18 : 11;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 640; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > r) continue;
        double l = level == 2 ? 1.0 - d / r * 0.3 : 0.85 - 0.15 * d / r;
        if (level == 3 && TileNoise(x / 3.0, y / 3.0, 200, 200, 8) > 0.65) l -= 0.18;
        pano.At(x, y) = ShadeDither(level == 2 ? kFire : kGrey, l, x, y);
      }
  }
  // Far range, then the near range (or the city for the night sky).
  for (int x = 0; x < 640; ++x) {
    const double far = Ridge(x, 104, level == 4 ? 34 : 22, 7 * level, 3);
    const double farL = Ridge(x - 1, 104, level == 4 ? 34 : 22, 7 * level, 3);
    const double farR = Ridge(x + 1, 104, level == 4 ? 34 : 22, 7 * level, 3);
    for (int y = int(std::ceil(far)); y < 200; ++y) {
      // Positive where the ridge climbs to the right, since the left neighbour then has the larger
      // row: 100 against 97 adds 0.24. Slopes facing left are lit, those facing right are
      // darkened.
      const double slope = (farL - farR) * 0.08;
      double l = st.farLevel + slope - (y - far) * 0.0015 + 0.08 * (TileNoise(x / 6.0, y / 6.0, 106, 40, 9) - 0.5);
      if (level == 1 && far < 92) l += std::max(0.0, 0.35 - (y - far) * 0.03);  // snow on the peaks
      pano.At(x, y) = ShadeDither(st.farRamp, l, x, y);
    }
    if (level == 3) {
      // Buildings: blocks of periodic widths with lit windows.
      const int block = x / 20;
      // 640 / 20 gives 32 whole blocks, so no building is cut at the seam. Heights of 20 to 60
      // rows put the roofs between rows 90 and 130.
      const int h = 20 + int(Hash(block, 0, 61) * 40);
      const int top = 150 - h;
      for (int y = top; y < 200; ++y) {
        // Columns 5, 9, 13 and 17 of a block pass these tests, on every sixth row starting three
        // below the roof line. A window is a single pixel, and the hash leaves some dark.
        const bool window = (x % 20) > 2 && (x % 20) < 18 && (x % 4) == 1 && (y - top) % 6 == 3 &&
                            Hash(x / 4, y / 6, 62) > 0.55;
        pano.At(x, y) = window ? ShadeDither(kAmber, 0.75, x, y) : ShadeDither(kNight, 0.25 + (x % 20 == 0 ? 0.1 : 0), x, y);
      }
      continue;
    }
    const double near = Ridge(x, 130, level == 4 ? 26 : 14, 11 * level + 5, 5);
    const double nearL = Ridge(x - 1, 130, level == 4 ? 26 : 14, 11 * level + 5, 5);
    const double nearR = Ridge(x + 1, 130, level == 4 ? 26 : 14, 11 * level + 5, 5);
    for (int y = int(std::ceil(near)); y < 200; ++y) {
      const double slope = (nearL - nearR) * 0.1;
      const double l = st.nearLevel + slope - (y - near) * 0.002 + 0.1 * (TileNoise(x / 4.0, y / 4.0, 160, 50, 10) - 0.5);
      pano.At(x, y) = ShadeDither(st.nearRamp, l, x, y);
    }
  }
  std::pair<Canvas, Canvas> halves{Canvas(320, 200), Canvas(320, 200)};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      halves.first.At(x, y) = pano.Get(x, y) ? pano.Get(x, y) : 1;
      halves.second.At(x, y) = pano.Get(x + 320, y) ? pano.Get(x + 320, y) : 1;
    }
  return halves;
}

Canvas BuildLoadingPicture(int n) {
  Canvas c(256, 148);
  static const int backRamps[5] = {kSteel, kRed, kTeal, kFire, kViolet};
  // n must be 0..4: the ramp index wraps, but subjects[n] below does not.
  const int back = backRamps[n % 5];
  for (int y = 0; y < 148; ++y)
    for (int x = 0; x < 256; ++x) {
      const double r = std::hypot(x - 128.0, y - 90.0) / 150.0;
      double l = (back == kFire ? 0.5 : 0.42) - r * 0.45 + 0.06 * (TileFractal(x / 16.0, y / 16.0, 16, 10, 3, 200 + n) - 0.5);
      // This picture is painted in the brick ramp with less contrast: 0.5 at the centre becomes
      // 0.35.
      if (back == kFire) l = 0.05 + l * 0.6;
      c.At(x, y) = ShadeDither(back == kFire ? kBrick : back, l, x, y);
      if (x < 2 || y < 2 || x > 253 || y > 145) c.At(x, y) = ShadeDither(kGrey, x < 2 || y < 2 ? 0.6 : 0.2, x, y);
    }
  static const char* subjects[5] = {"soldier", "brute", "trooper", "barrel", "skull"};
  const Canvas hero = RenderShowcase(subjects[n], 120, 110);
  c.Blit(hero, 128 - 60, 34);
  if (n == 3) {
    c.Blit(RenderShowcase("crate", 60, 60), 30, 84);
    c.Blit(RenderShowcase("tank", 44, 80), 190, 62);
  }
  const std::string title = "RAVOV";
  // Seven rows at scale 4 fill rows 6 to 33, so the title ends just above the hero placed at row
  // 34.
  DrawTitle(c, title, 128 - TitleWidth(title, 4) / 2, 6, 4, kAmber, kGrey + 1);
  return c;
}

// The night sky of the last level over a fire burning down, and the words the game ends on.
Canvas BuildEndingPicture() {
  Canvas c(256, 148);
  // Cropping the first half from (32, 10) moves the moon from (160, 50) to (128, 40), midway
  // between the picture's sides.
  const auto sky = BuildSky(3);
  for (int y = 0; y < 148; ++y)
    for (int x = 0; x < 256; ++x) c.At(x, y) = sky.first.Get(32 + x, 10 + y);
  for (int y = 0; y < 148; ++y)
    for (int x = 0; x < 256; ++x)
      if (x < 2 || y < 2 || x > 253 || y > 145) c.At(x, y) = ShadeDither(kGrey, x < 2 || y < 2 ? 0.6 : 0.2, x, y);
  c.Blit(RenderShowcase("brazier", 70, 80), 128 - 35, 62);
  c.Blit(RenderShowcase("soldier", 60, 70), 30, 74);
  c.Blit(RenderShowcase("trooper", 60, 70), 166, 74);
  const std::string title = "THE END";
  DrawTitle(c, title, 128 - TitleWidth(title, 4) / 2, 10, 4, kAmber, kGrey + 1);
  return c;
}

}  // namespace art
