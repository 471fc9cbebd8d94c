// Wall textures: each is a height field and a material per texel, lit from the upper left by the slope of
// the height field, so that mortar, rivets and planks stand out. Every lookup wraps at 64, which makes the
// textures tile without seams.
#include "tools/data/textures.h"

#include <cmath>
#include <functional>

namespace art {
namespace {

struct Texel {
  double height = 0;
  int ramp = kGrey;
  double level = 0.5;
  bool hole = false;
};

using TexelFn = std::function<Texel(int x, int y)>;

Canvas Bake(const TexelFn& f, double relief = 1.0) {
  std::vector<Texel> t(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t[size_t(y * 64 + x)] = f(x, y);
  auto at = [&](int x, int y) -> const Texel& { return t[size_t(((y + 64) % 64) * 64 + (x + 64) % 64)]; };
  Canvas c(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const Texel& p = at(x, y);
      if (p.hole) continue;
      // Light from the upper left: a surface rising toward the light is brighter.
      const double dx = at(x - 1, y).height - at(x + 1, y).height;
      const double dy = at(x, y - 1).height - at(x, y + 1).height;
      const double l = p.level - relief * 0.5 * (dx * 0.7 + dy * 0.7) * -1.0;
      uint8_t v = ShadeDither(p.ramp, l, x, y);
      c.At(x, y) = v == 0 ? 1 : v;
    }
  return c;
}

double Fr(double x, double y, int period, int seed, int octaves = 4) {
  return TileFractal(x * period / 64.0, y * period / 64.0, period, period, octaves, seed);
}

// The level compiler lays a textured wall as strips a third of a cell wide and a whole cell high, each
// holding the texture once: across, a texel is a third as wide in the world as it is high, so the patterns
// of walls are drawn three times as wide as they should look (one brick to a row, one stone block).
Canvas Brick() {
  return Bake([](int x, int y) {
    Texel t;
    const int row = y / 8;
    const int bx = (x + (row % 2) * 32) % 64;
    const int brick = row;
    const bool mortar = y % 8 == 7 || bx >= 61;
    const double grain = Fr(x, y, 16, 3);
    if (mortar) {
      t.ramp = kStone;
      t.level = 0.35 + 0.1 * grain;
      t.height = 0;
    } else {
      t.ramp = kBrick;
      t.level = 0.45 + 0.2 * (Hash(brick, 1, 8) - 0.5) + 0.25 * (grain - 0.5);
      t.height = 1.0 + 0.3 * grain;
      if (y % 8 == 0 || bx <= 2) t.height = 0.6;
    }
    return t;
  });
}

Canvas Stone() {
  // Rows of blocks of uneven width, each row its own height.
  static const int rowTop[] = {0, 14, 30, 44, 64};
  static const int cuts[4][3] = {{0, 64, 128}, {34, 98, 162}, {14, 78, 142}, {48, 112, 176}};
  return Bake([](int x, int y) {
    Texel t;
    int row = 0;
    while (y >= rowTop[row + 1]) ++row;
    int block = 0;
    int xx = x;
    if (xx < cuts[row][0]) xx += 64;
    while (block < 1 && xx >= cuts[row][block + 1]) ++block;
    const int left = cuts[row][block], right = cuts[row][block + 1];
    const int dEdge = std::min({(xx - left) / 3, (right - 1 - xx) / 3, y - rowTop[row], rowTop[row + 1] - 1 - y});
    const double n = Fr(x, y, 16, 11);
    t.ramp = kStone;
    if (dEdge <= 0) {
      t.height = 0;
      t.level = 0.18 + 0.1 * n;
    } else {
      t.height = std::min(1.0, dEdge / 2.5) + 0.5 * n;
      t.level = 0.5 + 0.14 * (Hash(row, block, 21) - 0.5) + 0.3 * (n - 0.5);
    }
    return t;
  });
}

Canvas Metal() {
  return Bake([](int x, int y) {
    Texel t;
    t.ramp = kSteel;
    const int px = x, py = y % 32;
    const double n = Fr(x, y, 8, 41, 3);
    const double scratch = Hash(x / 2, (y + x / 3) % 64, 5) > 0.985 ? -0.12 : 0.0;
    t.level = 0.5 + 0.12 * (n - 0.5) + scratch + 0.06 * ((y / 32) % 2);
    t.height = 1.0;
    if (px <= 1 || py == 0) {
      t.height = 0.0;
      t.level = 0.2;
    } else if (px <= 4 || py == 1 || px >= 60 || py == 31) {
      t.height = 0.5;
    }
    for (int cy : {4, 27})
      for (int cx : {12, 52}) {
        const double dx = (px - cx) / 3.0;
        const double d2 = dx * dx + (py - cy) * (py - cy);
        if (d2 <= 3) {
          t.height = 2.0 - d2 * 0.4;
          t.level = 0.55;
        }
      }
    return t;
  });
}

Canvas Wood() {
  return Bake([](int x, int y) {
    Texel t;
    t.ramp = kWood;
    const int plank = x / 32, px = x % 32;
    const double off = Hash(plank, 0, 13) * 64;
    const double w = Fr(x * 0.5, y + off, 8, 15, 3);
    const double grain = std::sin((px / 2.0 + 6 * w) * 1.6 + plank) * 0.5 + 0.5;
    t.level = 0.35 + 0.22 * grain + 0.12 * (Hash(plank, 7, 3) - 0.5);
    t.height = 1.0 + 0.2 * grain;
    if (px <= 1) {
      t.height = 0;
      t.level = 0.12;
    }
    const int knotY = int(Hash(plank, 2, 19) * 64);
    const int dy = std::min(std::abs(y - knotY), 64 - std::abs(y - knotY));
    if (dy * dy + (px - 16) * (px - 16) / 4 < 5) t.level -= 0.2;
    if ((y + int(off)) % 64 == 30 && px > 10 && px < 22) t.level = 0.7;  // nail heads
    return t;
  });
}

Canvas Tech() {
  return Bake([](int x, int y) {
    Texel t;
    t.ramp = kSteel;
    t.level = 0.3 + 0.08 * (Fr(x, y, 8, 71, 3) - 0.5);
    t.height = 1;
    const int py = y % 32;
    if (py == 0 || x <= 1) {
      t.height = 0;
      t.level = 0.12;
    }
    if (py >= 6 && py <= 9 && x > 6 && x < 58) {  // light strip
      t.ramp = kTeal;
      t.level = 0.7 + (py == 7 || py == 8 ? 0.25 : 0);
      t.height = 0.6;
    }
    if (py >= 14 && py <= 26 && x >= 8 && x <= 42) {  // a small screen
      t.ramp = kGreen;
      t.level = 0.2 + ((y / 2) % 2 ? 0.1 : 0) + (Hash(x / 5, y / 2, 4) > 0.7 ? 0.35 : 0);
      t.height = 0.3;
    }
    if (py >= 14 && py <= 26 && x >= 48 && x <= 58) {  // vents
      t.height = (y % 3 == 0) ? 0.2 : 1.0;
      t.level = 0.35;
    }
    return t;
  });
}

Canvas Rock() {
  return Bake(
      [](int x, int y) {
        Texel t;
        const double n = Fr(x, y, 8, 91, 5);
        const double c = std::fabs(Fr(x, y, 4, 93, 3) - 0.5);
        t.height = n * 3 + (c < 0.03 ? -0.8 : 0);
        t.ramp = n > 0.55 ? kStone : kWood;
        t.level = 0.25 + 0.5 * n + (c < 0.03 ? -0.2 : 0);
        return t;
      },
      1.6);
}

Canvas Panel() {
  return Bake([](int x, int y) {
    Texel t;
    t.ramp = kTeal;
    const int py = y % 16;
    t.level = 0.3 + 0.06 * (Fr(x, y, 8, 33, 3) - 0.5) - (y / 16 % 2) * 0.05;
    t.height = 1;
    if (py == 0) {
      t.height = 0;
      t.level = 0.08;
    }
    if (x % 64 == 0 || x % 64 == 1) {
      t.height = 0.3;
      t.ramp = kSteel;
      t.level = 0.4;
    }
    if (py == 8 && x % 32 == 16) {
      t.height = 1.6;
      t.ramp = kSteel;
      t.level = 0.6;
    }
    return t;
  });
}

Canvas Door1() {
  // A sliding steel door: two plates, a hazard band at the bottom, a lit panel in the middle.
  return Bake([](int x, int y) {
    Texel t;
    t.ramp = kSteel;
    t.level = 0.45 + 0.08 * (Fr(x, y, 8, 51, 3) - 0.5);
    t.height = 1;
    if (x == 0 || x == 63 || y == 0 || y == 63) {
      t.height = 0;
      t.level = 0.15;
    }
    if (x == 31 || x == 32) {
      t.height = 0.2;
      t.level = 0.12;
    }
    if (y >= 48 && y <= 58 && x > 1 && x < 62) {
      t.ramp = ((x + y) / 5) % 2 ? kAmber : kGrey;
      t.level = t.ramp == kAmber ? 0.75 : 0.1;
    }
    if (y >= 18 && y <= 30 && (x % 32) >= 8 && (x % 32) <= 23) {
      t.height = 0.4;
      t.level = 0.3 + ((y - 18) % 4 == 0 ? 0.2 : 0);
    }
    if (y >= 36 && y <= 40 && x >= 28 && x <= 35) {
      t.ramp = kGreen;
      t.level = 0.9;
    }
    return t;
  });
}

Canvas Door2() {
  // A heavy wooden gate with iron bands and studs.
  return Bake([](int x, int y) {
    Texel t;
    t.ramp = kWood;
    const int px = x % 13;
    const double w = Fr(x * 0.4, y, 8, 61, 3);
    t.level = 0.3 + 0.2 * (std::sin((px + 5 * w) * 1.2) * 0.5 + 0.5);
    t.height = px == 0 ? 0 : 1;
    if ((y >= 8 && y <= 13) || (y >= 50 && y <= 55)) {
      t.ramp = kGrey;
      t.level = 0.32;
      t.height = 1.5;
      if (x % 10 == 5 && (y == 10 || y == 52)) {
        t.level = 0.7;
        t.height = 2.2;
      }
    }
    if (y >= 28 && y <= 36 && x >= 44 && x <= 52) {  // the lock plate
      t.ramp = kAmber;
      t.level = 0.55;
      t.height = 1.6;
      if (x == 48 && y >= 31 && y <= 34) t.level = 0.05;
    }
    return t;
  });
}

Canvas Grille() {
  return Bake([](int x, int y) {
    Texel t;
    t.ramp = kSteel;
    // Drawn three times as wide, like the wall textures: a strip a third of a cell wide holds it once.
    const int gx = x % 16, gy = y % 8;
    const bool bar = gx < 5 || gy < 2;
    const bool frame = y < 3 || y > 60;
    if (!bar && !frame) {
      t.hole = true;
      return t;
    }
    t.height = frame ? 1.5 : 1.0 - 0.3 * (gx == 2 || gy == 1);
    t.level = frame ? 0.45 : 0.55;
    return t;
  });
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> BuildWallTextures() {
  return {{"stone1.bsv", Stone()}, {"brick1.bsv", Brick()}, {"metal1.bsv", Metal()},  {"wood1.bsv", Wood()},
          {"tech1.bsv", Tech()},   {"rock1.bsv", Rock()},   {"panel1.bsv", Panel()},  {"door1.bsv", Door1()},
          {"door2.bsv", Door2()},  {"grille1.bsv", Grille()}};
}

std::vector<std::pair<std::string, Canvas>> BuildLauncherTextures() {
  std::vector<std::pair<std::string, Canvas>> out;
  // Text textures: the block cut at (1, 1) is 13 wide, and the kit reads its first 64 pixels in order as
  // eight rows of eight, one row per glyph row: pixel i of the block colours glyph row i / 8.
  auto textTexture = [](const int* rowColour) {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int i = (y - 1) * 13 + (x - 1);
        const bool inBlock = x >= 1 && x <= 13 && y >= 1 && y <= 13;
        const int row = inBlock ? std::min(7, i / 8) : (y % 8);
        c.At(x, y) = uint8_t(rowColour[row]);
      }
    return c;
  };
  const int gold[8] = {kFire + 0, kFire + 1, kFire + 2, kFire + 4, kFire + 6, kFire + 8, kFire + 5, kFire + 3};
  const int teal[8] = {kTeal + 15, kTeal + 14, kTeal + 13, kTeal + 12, kTeal + 11, kTeal + 10, kTeal + 11, kTeal + 13};
  out.push_back({"d2.bsv", textTexture(gold)});
  // The credits and menu background: dark steel plates, quiet enough for text.
  Canvas h1 = Bake([](int x, int y) {
    Texel t;
    t.ramp = kSteel;
    t.level = 0.22 + 0.08 * (Fr(x, y, 8, 81, 3) - 0.5);
    t.height = (x % 32 == 0 || y % 32 == 0) ? 0 : 1;
    if ((x % 32 == 4 || x % 32 == 28) && (y % 32 == 4 || y % 32 == 28)) {
      t.height = 2;
      t.level = 0.35;
    }
    return t;
  });
  out.push_back({"h1.bsv", h1});
  out.push_back({"tex8.bsv", textTexture(teal)});
  out.push_back({"b6.bsv", RenderShowcase("skull", 64, 64)});
  out.push_back({"b7.bsv", RenderShowcase("trooper", 64, 64)});
  out.push_back({"b8.bsv", RenderShowcase("barrel", 64, 64)});
  return out;
}

}  // namespace art
