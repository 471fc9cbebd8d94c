// The game palette: sixteen-step material ramps for Gouraud faces and textures, and the few fixed entries
// the programs use by number (see content/palette.md).
#include <algorithm>
#include <cmath>

#include "tools/data/art.h"

namespace art {
namespace {

struct Key {
  int k;
  int r, g, b;
};

// A ramp of n entries from key points (k ascending), linear between them.
void Ramp(std::array<uint8_t, 768>& pal, int first, int n, std::initializer_list<Key> keys) {
  const Key* kv = keys.begin();
  const size_t count = keys.size();
  for (int k = 0; k < n; ++k) {
    size_t i = 0;
    while (i + 2 < count && k > kv[i + 1].k) ++i;
    const Key& a = kv[i];
    const Key& b = kv[i + 1];
    const double t = b.k == a.k ? 0.0 : std::clamp(double(k - a.k) / double(b.k - a.k), 0.0, 1.0);
    const int base = 3 * (first + k);
    pal[size_t(base)] = uint8_t(std::lround(a.r + (b.r - a.r) * t));
    pal[size_t(base + 1)] = uint8_t(std::lround(a.g + (b.g - a.g) * t));
    pal[size_t(base + 2)] = uint8_t(std::lround(a.b + (b.b - a.b) * t));
  }
}

void Entry(std::array<uint8_t, 768>& pal, int index, int r, int g, int b) {
  pal[size_t(3 * index)] = uint8_t(r);
  pal[size_t(3 * index + 1)] = uint8_t(g);
  pal[size_t(3 * index + 2)] = uint8_t(b);
}

}  // namespace

std::array<uint8_t, 768> BuildPalette() {
  std::array<uint8_t, 768> pal{};
  Ramp(pal, kKhaki, 10, {{0, 5, 5, 2}, {9, 34, 32, 18}});
  // The pick-up marks of the map, drawn over the view beside the grey of everything that blocks: vivid,
  // and told apart by lightness as well as by hue where hues are near (15 is the white of the wireframe).
  const int marks[11][3] = {{63, 6, 6},  {63, 40, 8}, {63, 63, 8}, {30, 63, 10}, {63, 63, 63}, {4, 48, 4},
                            {0, 63, 63}, {20, 44, 63}, {12, 16, 63}, {44, 10, 63}, {63, 24, 63}};
  for (int i = 0; i < 11; ++i) Entry(pal, 11 + i, marks[i][0], marks[i][1], marks[i][2]);
  Entry(pal, kMessageRed, 40, 0, 0);
  Entry(pal, kMessageBlue, 0, 10, 40);
  Ramp(pal, kNight, 8, {{0, 1, 1, 4}, {7, 8, 10, 26}});
  Ramp(pal, kRed, 16, {{0, 6, 0, 0}, {8, 54, 6, 3}, {15, 63, 46, 42}});
  Ramp(pal, kSkin, 16, {{0, 8, 4, 2}, {10, 52, 34, 22}, {15, 63, 52, 42}});
  Ramp(pal, kFire, 16, {{0, 63, 63, 52}, {2, 63, 58, 30}, {3, 63, 52, 16}, {6, 63, 40, 4}, {9, 58, 22, 0},
                        {12, 40, 10, 0}, {15, 14, 3, 0}});
  Ramp(pal, kBrick, 16, {{0, 6, 2, 1}, {10, 44, 20, 12}, {15, 58, 36, 26}});
  Ramp(pal, kGreen, 16, {{0, 1, 5, 1}, {10, 20, 44, 12}, {15, 44, 63, 36}});
  Ramp(pal, kWood, 16, {{0, 5, 3, 1}, {10, 40, 26, 12}, {15, 54, 42, 26}});
  Ramp(pal, kStone, 16, {{0, 5, 5, 4}, {10, 38, 35, 30}, {15, 56, 54, 48}});
  Ramp(pal, kSteel, 16, {{0, 3, 4, 6}, {10, 30, 34, 40}, {15, 52, 56, 62}});
  Ramp(pal, kSky, 16, {{0, 2, 4, 14}, {10, 24, 36, 58}, {15, 48, 56, 63}});
  Ramp(pal, kAmber, 16, {{0, 8, 4, 0}, {10, 56, 42, 6}, {15, 63, 60, 36}});
  Ramp(pal, kTeal, 16, {{0, 0, 5, 6}, {10, 8, 42, 44}, {15, 40, 63, 63}});
  Ramp(pal, kViolet, 16, {{0, 8, 3, 14}, {10, 38, 20, 50}, {15, 60, 50, 63}});
  Ramp(pal, kGrey, 32, {{0, 2, 2, 2}, {31, 63, 63, 63}});
  // Two entries inside the ramps are the programs' own and no picture uses them (Shade passes them by):
  // everything that blocks on the map overlay, a cool grey apart from every pick-up mark and from the view's
  // dark floors; and the frame-rate text, a pure green that no sky comes near.
  Entry(pal, kMapOverlayBlocked, 38, 40, 46);
  Entry(pal, kFpsText, 0, 63, 0);
  return pal;
}

int RampLength(int ramp) {
  if (ramp == kKhaki) return 10;
  if (ramp == kNight) return 8;
  if (ramp == kGrey) return 32;
  return 16;
}

bool Reserved(int index) { return index == kMapOverlayBlocked || index == kFpsText; }

uint8_t Shade(int ramp, double level) {
  const int n = RampLength(ramp);
  const double at = std::clamp(level, 0.0, 1.0) * (n - 1);
  int k = int(std::lround(at));
  if (ramp == kFire) k = n - 1 - k;
  // A reserved entry gives way to the neighbour on the side the level leans to.
  if (Reserved(ramp + k)) k += (ramp == kFire) == (at < std::round(at)) ? 1 : -1;
  return uint8_t(ramp + k);
}

uint8_t ShadeDither(int ramp, double level, int x, int y) {
  const int n = RampLength(ramp);
  return Shade(ramp, level + Bayer4(x, y) / double(n - 1));
}

}  // namespace art
