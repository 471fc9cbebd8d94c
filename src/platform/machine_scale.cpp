// The screen's shape in the window: 320x200 shown at 4:3 (the pixels were 5:6 on the monitors of the time),
// scaled sharply: repeated the largest whole number of times, then stretched linearly to the window.
#include <algorithm>
#include <cstring>

#include "platform/machine_internal.h"

namespace {

// Two pixels of four 8-bit channels mixed, b weighing w / 256; two channels at a time.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t low = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const uint32_t high = ((((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w)) & 0xFF00FF00u;
  return low | high;
}

}  // namespace

Viewport FitScreen(int windowWidth, int windowHeight) { return FitPicture(windowWidth, windowHeight, false, true); }

namespace {

// The sharp axis with a whole-number repeat of k first (k = 1: linear all the way).
SharpAxis BuildAxis(int sourceSize, int destinationSize, int64_t k) {
  SharpAxis axis;
  if (sourceSize <= 0 || destinationSize <= 0) return axis;
  const int64_t middle = sourceSize * k;  // the size after the whole-number repeat
  axis.first.resize(static_cast<size_t>(destinationSize));
  axis.weight.resize(static_cast<size_t>(destinationSize));
  for (int64_t i = 0; i < destinationSize; ++i) {
    // The centre of destination pixel i, in 1/256 of a repeated pixel, measured from that pixel's centre.
    int64_t pos = (2 * i + 1) * middle * 256 / (2 * destinationSize) - 128;
    pos = std::max<int64_t>(pos, 0);
    int64_t m = pos >> 8;
    int64_t w = pos & 255;
    if (m >= middle - 1) {
      m = middle - 1;
      w = 0;
    }
    const int64_t a = m / k;
    if ((m + 1) / k == a) w = 0;  // both neighbours repeat the same source pixel
    axis.first[static_cast<size_t>(i)] = static_cast<uint16_t>(a);
    axis.weight[static_cast<size_t>(i)] = static_cast<uint16_t>(w);
  }
  return axis;
}

}  // namespace

SharpAxis BuildSharpAxis(int sourceSize, int destinationSize) {
  return BuildAxis(sourceSize, destinationSize, std::max(1, sourceSize > 0 ? destinationSize / sourceSize : 1));
}

SharpAxis BuildLinearAxis(int sourceSize, int destinationSize) { return BuildAxis(sourceSize, destinationSize, 1); }

SharpAxis BuildNearestAxis(int sourceSize, int destinationSize) {
  SharpAxis axis;
  if (sourceSize <= 0 || destinationSize <= 0) return axis;
  axis.first.resize(static_cast<size_t>(destinationSize));
  axis.weight.assign(static_cast<size_t>(destinationSize), 0);
  for (int64_t i = 0; i < destinationSize; ++i) {
    axis.first[static_cast<size_t>(i)] = static_cast<uint16_t>((2 * i + 1) * sourceSize / (2 * destinationSize));
  }
  return axis;
}

Viewport FitPicture(int windowWidth, int windowHeight, bool integer, bool aspect) {
  const int unitHeight = aspect ? 240 : kScreenHeight;   // 320 wide: 4:3 or 16:10
  Viewport v;
  if (windowWidth <= 0 || windowHeight <= 0) return v;
  const int k = std::min(windowWidth / kScreenWidth, windowHeight / unitHeight);
  if (integer && k >= 1) {   // a window too small for one whole multiple gets the plain fit
    v.w = kScreenWidth * k;
    v.h = unitHeight * k;
  } else if (static_cast<int64_t>(windowWidth) * unitHeight >= static_cast<int64_t>(windowHeight) * kScreenWidth) {
    v.h = windowHeight;
    v.w = std::max(1, windowHeight * kScreenWidth / unitHeight);
  } else {
    v.w = windowWidth;
    v.h = std::max(1, windowWidth * unitHeight / kScreenWidth);
  }
  v.x = (windowWidth - v.w) / 2;
  v.y = (windowHeight - v.h) / 2;
  return v;
}

void ScaleSharp(const uint32_t* frame, const SharpAxis& columns, const SharpAxis& rows, uint32_t* dst,
                int dstPitch, std::vector<uint32_t>& rowCache) {
  const size_t width = columns.first.size();
  if (width == 0 || rows.first.empty()) return;
  // Every source row stretched across once; the rows of the window are then copies or mixes of two.
  rowCache.resize(width * kScreenHeight);
  for (int r = 0; r < kScreenHeight; ++r) {
    const uint32_t* src = frame + r * kScreenWidth;
    uint32_t* out = rowCache.data() + static_cast<size_t>(r) * width;
    for (size_t x = 0; x < width; ++x) {
      const uint32_t a = columns.first[x];
      const uint32_t w = columns.weight[x];
      out[x] = w == 0 ? src[a] : Blend(src[a], src[a + 1], w);
    }
  }
  for (size_t y = 0; y < rows.first.size(); ++y) {
    uint32_t* out = dst + y * static_cast<size_t>(dstPitch);
    const uint32_t* a = rowCache.data() + static_cast<size_t>(rows.first[y]) * width;
    const uint32_t w = rows.weight[y];
    if (w == 0) {
      std::memcpy(out, a, width * sizeof(uint32_t));
    } else {
      const uint32_t* b = a + width;
      for (size_t x = 0; x < width; ++x) out[x] = Blend(a[x], b[x], w);
    }
  }
}
