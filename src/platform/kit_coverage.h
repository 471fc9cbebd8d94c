// The kit's own work on a Coverage: finding the free runs of a row and marking runs final.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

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
