// Canvas operations, tileable noise, ordered dither and the 5x7 title letters.
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/data/art.h"

namespace art {

// Paints indexed-colour pixels into canvases and computes repeatable noise values. DrawTitle takes
// letter bitmaps from Glyph5x7, works out a brightness for each pixel and hands it to ShadeDither
// to pick a colour of the ramp; TitleWidth uses the same letter advance, so callers can centre a
// text before drawing it. TileFractal layers calls of TileNoise, which blends lattice values from
// Hash. The noise keeps no state: the same coordinates, periods and seed give the same value,
// whatever the order of calls.
void Canvas::Blit(const Canvas& src, int x, int y, bool transparent) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) {
      const uint8_t c = src.Get(i, j);
      // Colour 0 is the see-through index, so a source that needs a solid colour 0 must be copied
      // with transparent off.
      if (transparent && c == 0) continue;
      Set(x + i, y + j, c);
    }
}

// Both corners are inclusive: x1 = x2 and y1 = y2 fill one pixel, and reversed corners fill
// nothing.
void Canvas::FillRect(int x1, int y1, int x2, int y2, uint8_t c) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Set(x, y, c);
}

double Hash(int x, int y, int seed) {
  // Unsigned arithmetic lets the products wrap and negative coordinates convert in a defined way.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits are divided by their own maximum, so both 0 and 1 can come out.
  return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

double TileNoise(double x, double y, int periodX, int periodY, int seed) {
  const int x0 = int(std::floor(x));
  const int y0 = int(std::floor(y));
  const double fx = x - x0;
  const double fy = y - y0;
  // C++ remainders keep the sign of the dividend; adding p and reducing again maps -1 with period
  // 8 to 7. Periods must not be zero.
  auto wrap = [](int v, int p) { return ((v % p) + p) % p; };
  // Smoothstep weights have zero slope at the lattice points, which hides creases between cells.
  const double sx = fx * fx * (3 - 2 * fx);
  const double sy = fy * fy * (3 - 2 * fy);
  const double a = Hash(wrap(x0, periodX), wrap(y0, periodY), seed);
  const double b = Hash(wrap(x0 + 1, periodX), wrap(y0, periodY), seed);
  const double c = Hash(wrap(x0, periodX), wrap(y0 + 1, periodY), seed);
  const double d = Hash(wrap(x0 + 1, periodX), wrap(y0 + 1, periodY), seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Octaves must be at least 1, or the final division is 0 / 0.
double TileFractal(double x, double y, int periodX, int periodY, int octaves, int seed) {
  double sum = 0, weight = 0, amp = 1;
  int px = periodX, py = periodY;
  double fx = x, fy = y;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(fx, fy, px, py, seed + 31 * o);
    weight += amp;
    amp *= 0.5;
    // Coordinates and periods double together, so each octave still repeats over the caller's
    // original period.
    fx *= 2;
    fy *= 2;
    px *= 2;
    py *= 2;
  }
  return sum / weight;
}

double Bayer4(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Centred on zero, from -0.46875 to 0.46875, so the pattern adds no overall brightness; the
  // masks also work for negative coordinates.
  return (m[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
}

const std::array<uint8_t, 7>& Glyph5x7(char c) {
  static const std::map<char, std::array<uint8_t, 7>> glyphs = {
      {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
      {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
      {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
      {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
      {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
      {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
      {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
      {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
      {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
      {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
      {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
      {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
      {'.', {0, 0, 0, 0, 0, 12, 12}},      {'-', {0, 0, 0, 31, 0, 0, 0}},       {'!', {4, 4, 4, 4, 4, 0, 4}},
      {':', {0, 12, 12, 0, 12, 12, 0}},    {' ', {0, 0, 0, 0, 0, 0, 0}},
  };
  // A character without a glyph, lower-case letters included, comes back as a blank.
  const auto it = glyphs.find(c);
  return it == glyphs.end() ? glyphs.at(' ') : it->second;
}

// Each letter advances 6 cells, 5 plus a gap, and the last gap is dropped: 9 letters at scale 3
// give 162 - 3 = 159.
int TitleWidth(const std::string& text, int scale) { return int(text.size()) * 6 * scale - scale; }

void DrawTitle(Canvas& canvas, const std::string& text, int x, int y, int scale, int ramp, int shadowColour) {
  // Each set cell of a letter is a small block lit from the upper left: light top and left edges, dark
  // bottom and right, and a gradient from top to bottom of the letter.
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 lays the shadows of the whole text and pass 1 the faces, so faces end on top.
    for (size_t i = 0; i < text.size(); ++i) {
      const auto& g = Glyph5x7(text[i]);
      const int gx = x + int(i) * 6 * scale;
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
          // Bit 16 is the leftmost column.
          if (!(g[size_t(row)] & (16 >> col))) continue;
          // Neighbours count only within the glyph, so cells on its border have exposed edges
          // there.
          const bool up = row > 0 && (g[size_t(row - 1)] & (16 >> col));
          const bool left = col > 0 && (g[size_t(row)] & (16 >> (col - 1)));
          const bool down = row < 6 && (g[size_t(row + 1)] & (16 >> col));
          const bool right = col < 4 && (g[size_t(row)] & (16 >> (col + 1)));
          for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx) {
              const int px = gx + col * scale + sx;
              const int py = y + row * scale + sy;
              if (pass == 0) {
                // A negative shadow colour means no shadow.
                if (shadowColour >= 0) {
                  const int d = std::max(1, scale / 2);
                  canvas.Set(px + d, py + d, uint8_t(shadowColour));
                }
                continue;
              }
              // At scale 3 this falls from 0.95 in the top pixel row to about 0.47 in the last.
              double level = 0.95 - 0.5 * (row * scale + sy) / (7.0 * scale);
              if ((!up && sy == 0) || (!left && sx == 0)) level += 0.25;
              if ((!down && sy == scale - 1) || (!right && sx == scale - 1)) level -= 0.35;
              canvas.Set(px, py, ShadeDither(ramp, level, px, py));
            }
        }
    }
  }
}

}  // namespace art
