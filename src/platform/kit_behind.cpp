// Coverage for painting from the nearest draw back, and the background under such a frame.
#include "platform/kit_behind.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/kit.h"
#include "platform/kit_coverage.h"
#include "platform/kit_internal.h"

bool KitWideVectorsSupported() {
#if defined(__x86_64__) && defined(__GNUC__)
  // Asked while the program's globals are made, perhaps before the compiler's own start-up has read the
  // processor's features: they are read here first.
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
  }();
  return supported;
#else
  return false;
#endif
}

bool kitWideVectors = KitWideVectorsSupported();

void ClearCoverage(Coverage& coverage) {
  for (auto& row : coverage.rows) row.fill(0);
  coverage.fullRow.fill(0);
  coverage.fullRows = 0;
}

bool TriangleCovered(const Coverage& coverage, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3) {
#if defined(__SSE2__)
  // The box's corners in two lanes each (x, y), clamped to the layer.
  const __m128i a = _mm_setr_epi16(x1, y1, 0, 0, 0, 0, 0, 0), b = _mm_setr_epi16(x2, y2, 0, 0, 0, 0, 0, 0);
  const __m128i c = _mm_setr_epi16(x3, y3, 0, 0, 0, 0, 0, 0);
  const __m128i low = _mm_max_epi16(_mm_min_epi16(_mm_min_epi16(a, b), c), _mm_setzero_si128());
  const __m128i high = _mm_min_epi16(_mm_max_epi16(_mm_max_epi16(a, b), c),
                                     _mm_setr_epi16(Coverage::kWords * 64 - 1, kLayerHeight - 1, 0, 0, 0, 0, 0, 0));
  static_assert(std::tuple_size_v<decltype(Coverage::rows)> == kLayerHeight);
  const auto lows = static_cast<uint32_t>(_mm_cvtsi128_si32(low)), highs = static_cast<uint32_t>(_mm_cvtsi128_si32(high));
  const int left = static_cast<int16_t>(lows), top = static_cast<int16_t>(lows >> 16);
  const int right = static_cast<int16_t>(highs), bottom = static_cast<int16_t>(highs >> 16);
  if (left > right || top > bottom) return true;
  const int w0 = left >> 6;
  if (w0 == right >> 6) {
    // Most boxes asked about are a few rows inside one word of the coverage.
    return WordCovered(coverage, w0, ColumnsFrom(left) & ColumnsUpTo(right), top, bottom);
  }
  return RectCovered(coverage, left, top, right, bottom);
#else
  return RectCovered(coverage, std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}),
                     std::max({y1, y2, y3}));
#endif
}

bool CoverageFull(const Coverage& coverage, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, kLayerHeight - 1);
  if (coverage.fullRows == kLayerHeight) return true;
  for (int y = top; y <= bottom; ++y) {
    if (coverage.fullRow[static_cast<size_t>(y)] == 0) return false;
  }
  return true;
}

namespace {

// The fill owed to kitState.owedLayer: its corners, their texture corners, and the texture's bytes as they
// were (4 + 64 x 64 of them: what the fill reads; fewer when the texture was short, which fills nothing).
struct OwedFill {
  int16_t corners[12] = {};
  std::array<uint8_t, 4 + 64 * 64> texture{};
  size_t textureSize = 0;
};
OwedFill owed;

}  // namespace

void FillLayerTexturedLater(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                            int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                            std::span<const uint8_t> texture) {
  if (l == 0 || !KitHasLayer(l)) {
    ClearLayer(l);
    FillTriangleTextured(l, x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3, texture);
    return;
  }
  // A fill still owed to this layer is never made: this one's clear would wipe it. One owed to another
  // layer is made now.
  if (kitState.owedLayer != l) PayOwedLayer();
  ++kitState.layerWrites[static_cast<size_t>(l)];
  owed.textureSize = std::min(texture.size(), owed.texture.size());
  std::memcpy(owed.texture.data(), texture.data(), owed.textureSize);
  const int16_t corners[12] = {x1, y1, x2, y2, x3, y3, u1, v1, u2, v2, u3, v3};
  std::copy(std::begin(corners), std::end(corners), owed.corners);
  kitState.owedLayer = l;
}

void PayOwedLayer() {
  const int16_t l = kitState.owedLayer;
  if (l < 0) return;
  kitState.owedLayer = -1;
  const int16_t* c = owed.corners;
  ClearLayer(l);
  FillTriangleTextured(l, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                       std::span<const uint8_t>(owed.texture.data(), owed.textureSize));
}

void PaintBackgroundBehind(Coverage& coverage, int16_t src, int16_t dst, int top, int16_t c) {
  const uint8_t* s = KitLayerForReading(src);
  uint8_t* d = KitLayerFor(dst);
  if (d == nullptr) return;
  std::array<uint8_t, kLayerWidth> floor;
  floor.fill(static_cast<uint8_t>(c));
  const int floorTop = std::max(top, 0);
  for (int y = 0; y < kLayerHeight; ++y) {
    if (coverage.fullRow[static_cast<size_t>(y)] != 0) continue;
    uint8_t* to = d + y * kLayerWidth;
    if (y >= floorTop) {
      PutFree(coverage, y, 0, kLayerWidth - 1, floor.data(), to, false);
    } else if (s != nullptr && src != dst) {
      PutFree(coverage, y, 0, kLayerWidth - 1, s + y * kLayerWidth, to, false);
    } else {
      CoverRun(coverage, y, 0, kLayerWidth - 1);
    }
  }
  KitTouched(dst);
}
