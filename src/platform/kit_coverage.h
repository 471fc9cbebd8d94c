// The kit's own work on a Coverage: finding the free runs of a row and marking runs final.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit_behind.h"

// Calls paint(first, last) for every run of free pixels of row y within columns x0..x1 (0 <= x0 <= x1 < 320),
// from left to right, each run as long as it can be.
template <typename Paint>
inline void ForFreeRuns(const Coverage& coverage, int y, int x0, int x1, Paint&& paint) {
  const uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const int lastWord = x1 >> 6;
  int x = x0;
  while (x <= x1) {
    int w = x >> 6;
    uint64_t free = ~bits[w] & (~uint64_t{0} << (x & 63));
    while (free == 0) {
      if (++w > lastWord) return;
      free = ~bits[w];
    }
    const int first = w * 64 + std::countr_zero(free);
    if (first > x1) return;
    uint64_t taken = bits[w] & (~uint64_t{0} << (first & 63));
    while (taken == 0 && ++w <= lastWord) taken = bits[w];
    const int end = taken == 0 ? x1 + 1 : std::min(w * 64 + std::countr_zero(taken), x1 + 1);
    paint(first, end - 1);
    x = end + 1;  // the pixel at end is taken (or past x1)
  }
}

// Whether every pixel of the rectangle (clamped to the layer) is final; true for one wholly off the layer.
inline bool RectCovered(const Coverage& coverage, int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, Coverage::kWords * 64 - 1), y2 = std::min(y2, static_cast<int>(coverage.rows.size()) - 1);
  if (x1 > x2 || y1 > y2) return true;
  const int w0 = x1 >> 6, w1 = x2 >> 6;
  const uint64_t head = ~uint64_t{0} << (x1 & 63), tail = ~uint64_t{0} >> (63 - (x2 & 63));
  for (int y = y1; y <= y2; ++y) {
    if (coverage.fullRow[static_cast<size_t>(y)] != 0) continue;
    const uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
    if (w0 == w1) {
      if ((bits[w0] & head & tail) != (head & tail)) return false;
      continue;
    }
    if ((bits[w0] & head) != head || (bits[w1] & tail) != tail) return false;
    for (int w = w0 + 1; w < w1; ++w) {
      if (bits[w] != ~uint64_t{0}) return false;
    }
  }
  return true;
}

// Marks columns x0..x1 of row y final (0 <= x0 <= x1 < 320).
inline void CoverRun(Coverage& coverage, int y, int x0, int x1) {
  if (coverage.fullRow[static_cast<size_t>(y)] != 0) return;
  uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const int w0 = x0 >> 6, w1 = x1 >> 6;
  const uint64_t head = ~uint64_t{0} << (x0 & 63);
  const uint64_t tail = ~uint64_t{0} >> (63 - (x1 & 63));
  uint64_t ends;  // the words at the run's two ends: unless both are now whole, the row is not
  if (w0 == w1) {
    ends = bits[w0] |= head & tail;
  } else {
    ends = bits[w0] |= head;
    for (int w = w0 + 1; w < w1; ++w) bits[w] = ~uint64_t{0};
    ends &= bits[w1] |= tail;
  }
  if (ends != ~uint64_t{0}) return;
  if ((bits[0] & bits[1] & bits[2] & bits[3] & bits[4]) == ~uint64_t{0}) {
    coverage.fullRow[static_cast<size_t>(y)] = 1;
    ++coverage.fullRows;
  }
}

// Marks one pixel final.
inline void CoverPixel(Coverage& coverage, int y, int x) { CoverRun(coverage, y, x, x); }

inline bool PixelFree(const Coverage& coverage, int y, int x) {
  return ((coverage.rows[static_cast<size_t>(y)][static_cast<size_t>(x >> 6)] >> (x & 63)) & 1) == 0;
}

// After pixels of row y were marked one by one: whether the row is now final.
inline void SettleRow(Coverage& coverage, int y) {
  const uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  if (coverage.fullRow[static_cast<size_t>(y)] == 0 && (bits[0] & bits[1] & bits[2] & bits[3] & bits[4]) == ~uint64_t{0}) {
    coverage.fullRow[static_cast<size_t>(y)] = 1;
    ++coverage.fullRows;
  }
}

// Puts the bytes of from[0..n) that are not colour 0 at to[0..n), pixels x..x+n-1 of row y, all of them free,
// and marks those pixels final (call SettleRow after the row).
inline void PutNonZeroMarking(Coverage& coverage, int y, int x, const uint8_t* from, uint8_t* to, int n) {
  uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i isZero = _mm_cmpeq_epi8(t, zero);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(_mm_and_si128(isZero, d), _mm_andnot_si128(isZero, t)));
    const auto put = static_cast<uint64_t>(~_mm_movemask_epi8(isZero) & 0xFFFF);
    const int at = x + i, offset = at & 63;
    bits[at >> 6] |= put << offset;
    if (offset > 48) bits[(at >> 6) + 1] |= put >> (64 - offset);  // at + 15 <= 319: the next word is there
  }
#endif
  for (; i < n; ++i) {
    if (from[i] == 0) continue;
    to[i] = from[i];
    const int at = x + i;
    bits[at >> 6] |= uint64_t{1} << (at & 63);
  }
}

// For each pattern of eight free bits, the bytes that are free.
inline constexpr std::array<uint64_t, 256> kFreeBytes = [] {
  std::array<uint64_t, 256> t{};
  for (int m = 0; m < 256; ++m) {
    for (int b = 0; b < 8; ++b) {
      if ((m >> b) & 1) t[static_cast<size_t>(m)] |= uint64_t{0xFF} << (8 * b);
    }
  }
  return t;
}();

// Copies from[k] to to[k] for every free pixel k of row y (from == nullptr: colour c instead) and marks the
// whole row final.
inline void FillFreeOfRow(Coverage& coverage, int y, const uint8_t* from, uint8_t c, uint8_t* to) {
  uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const uint64_t colour = c * uint64_t{0x0101010101010101};
  for (int w = 0; w < Coverage::kWords; ++w) {
    const uint64_t free = ~bits[w];
    bits[w] = ~uint64_t{0};
    if (free == 0) continue;
    uint8_t* out = to + 64 * w;
    const uint8_t* in = from != nullptr ? from + 64 * w : nullptr;
    if (free == ~uint64_t{0}) {
      if (in != nullptr) {
        std::memcpy(out, in, 64);
      } else {
        std::memset(out, c, 64);
      }
      continue;
    }
    for (int k = 0; k < 8; ++k) {
      const uint64_t m = kFreeBytes[(free >> (8 * k)) & 0xFF];
      if (m == 0) continue;
      uint64_t d, source = colour;
      std::memcpy(&d, out + 8 * k, 8);
      if (in != nullptr) std::memcpy(&source, in + 8 * k, 8);
      d = (d & ~m) | (source & m);
      std::memcpy(out + 8 * k, &d, 8);
    }
  }
  if (coverage.fullRow[static_cast<size_t>(y)] == 0) {
    coverage.fullRow[static_cast<size_t>(y)] = 1;
    ++coverage.fullRows;
  }
}
