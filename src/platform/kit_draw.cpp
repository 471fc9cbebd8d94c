// Whole-layer copies, regions, pixels, lines and boxes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/kit_internal.h"

void ClearLayer(int16_t l) {
  uint8_t* p = KitLayerFor(l);
  if (p == nullptr) return;
  std::memset(p, 0, kLayerBytes);
  KitTouched(l);
}

void CopyLayer(int16_t src, int16_t dst) {
  const uint8_t* s = KitLayerForReading(src);
  uint8_t* d = KitLayerFor(dst);
  if (s == nullptr || d == nullptr || src == dst) return;
  std::memcpy(d, s, kLayerBytes);
  KitTouched(dst);
}

void CopyLayerTransparent(int16_t src, int16_t dst) {
  const uint8_t* s = KitLayerForReading(src);
  uint8_t* d = KitLayerFor(dst);
  if (s == nullptr || d == nullptr || src == dst) return;
  CopyNonZero(s, d, kLayerBytes);
  KitTouched(dst);
}

void CopyRegion(int16_t srcLayer, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dstLayer, int16_t x,
                int16_t y) {
  const uint8_t* s = KitLayerForReading(srcLayer);
  uint8_t* d = KitLayerFor(dstLayer);
  if (s == nullptr || d == nullptr) return;
  // Clip the source rectangle to its layer, moving the destination corner along.
  int sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2, dx = x, dy = y;
  if (sx1 < 0) { dx -= sx1; sx1 = 0; }
  if (sy1 < 0) { dy -= sy1; sy1 = 0; }
  sx2 = std::min(sx2, kLayerWidth - 1);
  sy2 = std::min(sy2, kLayerHeight - 1);
  // Then the destination.
  if (dx < 0) { sx1 -= dx; dx = 0; }
  if (dy < 0) { sy1 -= dy; dy = 0; }
  sx2 = std::min(sx2, sx1 + (kLayerWidth - 1 - dx));
  sy2 = std::min(sy2, sy1 + (kLayerHeight - 1 - dy));
  if (sx2 < sx1 || sy2 < sy1) return;
  const int w = sx2 - sx1 + 1;
  const int h = sy2 - sy1 + 1;
  // A region copied within one layer reads the pixels as they were before the copy.
  std::vector<uint8_t> staging;
  if (s == d) {
    staging.assign(s, s + kLayerBytes);
    s = staging.data();
  }
  for (int row = 0; row < h; ++row) {
    CopyNonZero(s + (sy1 + row) * kLayerWidth + sx1, d + (dy + row) * kLayerWidth + dx, static_cast<size_t>(w));
  }
  KitTouched(dstLayer);
}

void SetPixel(int16_t l, int16_t x, int16_t y, int16_t c) {
  uint8_t* p = KitLayerFor(l);
  if (p == nullptr || x < 0 || y < 0 || x >= kLayerWidth || y >= kLayerHeight) return;
  p[y * kLayerWidth + x] = static_cast<uint8_t>(c);
  KitTouched(l);
}

int16_t GetPixel(int16_t l, int16_t x, int16_t y) {
  const uint8_t* p = KitLayerForReading(l);
  if (p == nullptr || x < 0 || y < 0 || x >= kLayerWidth || y >= kLayerHeight) return 0;
  return p[y * kLayerWidth + x];
}

void DrawLine(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c) {
  uint8_t* p = KitLayerFor(l);
  if (p == nullptr) return;
  // Step along the longer axis from its lower end (a line is the same from either end); the other coordinate
  // of step i is the start plus i * minor / major rounded half up. Only the steps on the layer are visited,
  // so lines from far off the screen stay cheap.
  if (std::abs(x2 - x1) >= std::abs(y2 - y1) ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int64_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool alongX = dx >= dy;
  const int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
  const int start = alongX ? x1 : y1, other = alongX ? y1 : x1;
  const int step = alongX ? sx : sy, otherStep = alongX ? sy : sx;
  const int limit = alongX ? kLayerWidth : kLayerHeight;
  // The steps whose major coordinate lies on the layer: start + step * i in [0, limit).
  int64_t first = 0, last = major;
  if (step > 0) {
    first = std::max<int64_t>(first, -start);
    last = std::min<int64_t>(last, limit - 1 - start);
  } else {
    first = std::max<int64_t>(first, start - (limit - 1));
    last = std::min<int64_t>(last, start);
  }
  for (int64_t i = first; i <= last; ++i) {
    const int64_t along = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
    const int64_t a = start + step * i, b = other + otherStep * along;
    const int64_t x = alongX ? a : b, y = alongX ? b : a;
    if (x >= 0 && y >= 0 && x < kLayerWidth && y < kLayerHeight) p[y * kLayerWidth + x] = static_cast<uint8_t>(c);
  }
  KitTouched(l);
}

namespace {

// One row of a box. The collision map is redrawn from hundreds of boxes a few pixels wide whenever an enemy
// looks for its way, and a string store costs more to start than such a row takes: short rows are written
// as two overlapping words.
inline void FillRun(uint8_t* out, uint8_t colour, int width) {
  const uint64_t word = 0x0101010101010101u * colour;
  if (width >= 8) {
    if (width > 16) {
      std::memset(out, colour, static_cast<size_t>(width));
      return;
    }
    std::memcpy(out, &word, 8);
    std::memcpy(out + width - 8, &word, 8);
  } else if (width >= 4) {
    const auto half = static_cast<uint32_t>(word);
    std::memcpy(out, &half, 4);
    std::memcpy(out + width - 4, &half, 4);
  } else {
    out[0] = colour;
    out[width - 1] = colour;
    out[width / 2] = colour;
  }
}

}  // namespace

void FillBox(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c) {
  uint8_t* p = KitLayerFor(l);
  if (p == nullptr) return;
  const int left = std::max<int>(x1, 0), right = std::min<int>(x2, kLayerWidth - 1);
  const int top = std::max<int>(y1, 0), bottom = std::min<int>(y2, kLayerHeight - 1);
  if (left > right || top > bottom) return;
  const auto colour = static_cast<uint8_t>(c);
  const int width = right - left + 1;
  for (int row = top; row <= bottom; ++row) FillRun(p + row * kLayerWidth + left, colour, width);
  KitTouched(l);
}
