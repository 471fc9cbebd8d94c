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

// The bits of a coverage word from column k on, and up to column k.
inline constexpr std::array<uint64_t, 64> kColumnsFrom = [] {
  std::array<uint64_t, 64> t{};
  for (size_t k = 0; k < 64; ++k) t[k] = ~uint64_t{0} << k;
  return t;
}();
inline constexpr std::array<uint64_t, 64> kColumnsUpTo = [] {
  std::array<uint64_t, 64> t{};
  for (size_t k = 0; k < 64; ++k) t[k] = ~uint64_t{0} >> (63 - k);
  return t;
}();
// The bits of column x's coverage word from x on, and up to x.
inline uint64_t ColumnsFrom(int x) { return kColumnsFrom[static_cast<size_t>(x & 63)]; }
inline uint64_t ColumnsUpTo(int x) { return kColumnsUpTo[static_cast<size_t>(x & 63)]; }

// Calls paint(first, last) for every run of free pixels of row y within columns x0..x1 (0 <= x0 <= x1 < 320),
// from left to right, each run as long as it can be.
template <typename Paint>
inline void ForFreeRuns(const Coverage& coverage, int y, int x0, int x1, Paint&& paint) {
  const uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const int lastWord = x1 >> 6;
  int x = x0;
  while (x <= x1) {
    int w = x >> 6;
    uint64_t free = ~bits[w] & ColumnsFrom(x);
    while (free == 0) {
      if (++w > lastWord) return;
      free = ~bits[w];
    }
    const int first = w * 64 + std::countr_zero(free);
    if (first > x1) return;
    uint64_t taken = bits[w] & ColumnsFrom(first);
    while (taken == 0 && ++w <= lastWord) taken = bits[w];
    const int end = taken == 0 ? x1 + 1 : std::min(w * 64 + std::countr_zero(taken), x1 + 1);
    paint(first, end - 1);
    x = end + 1;  // the pixel at end is taken (or past x1)
  }
}

// Whether the pixels `columns` of coverage word w are final in every row y1..y2 (within the layer), four rows
// at a time: a box that is not covered mostly shows it in its first rows.
inline bool WordCovered(const Coverage& coverage, int w, uint64_t columns, int y1, int y2) {
  const auto word = [&](int y) { return coverage.rows[static_cast<size_t>(y)][static_cast<size_t>(w)]; };
  uint64_t all = ~uint64_t{0};
  int y = y1;
  for (; y + 3 <= y2; y += 4) {
    all &= word(y) & word(y + 1) & word(y + 2) & word(y + 3);
    if ((all & columns) != columns) return false;
  }
  for (; y <= y2; ++y) all &= word(y);
  return (all & columns) == columns;
}

// Whether every pixel of the rectangle (clamped to the layer) is final; true for one wholly off the layer.
inline bool RectCovered(const Coverage& coverage, int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, Coverage::kWords * 64 - 1), y2 = std::min(y2, static_cast<int>(coverage.rows.size()) - 1);
  if (x1 > x2 || y1 > y2) return true;
  const int w0 = x1 >> 6, w1 = x2 >> 6;
  for (int w = w0; w <= w1; ++w) {
    uint64_t columns = ~uint64_t{0};  // the rectangle's pixels of this word
    if (w == w0) columns &= ColumnsFrom(x1);
    if (w == w1) columns &= ColumnsUpTo(x2);
    if (!WordCovered(coverage, w, columns, y1, y2)) return false;
  }
  return true;
}

// Whether columns x0..x1 of row y are all free (0 <= x0 <= x1 < 320).
inline bool RunFree(const Coverage& coverage, int y, int x0, int x1) {
  const uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const int w0 = x0 >> 6, w1 = x1 >> 6;
  const uint64_t head = ColumnsFrom(x0), tail = ColumnsUpTo(x1);
  if (w0 == w1) return (bits[w0] & head & tail) == 0;
  uint64_t taken = (bits[w0] & head) | (bits[w1] & tail);
  for (int w = w0 + 1; w < w1; ++w) taken |= bits[w];
  return taken == 0;
}

// Marks columns x0..x1 of row y final (0 <= x0 <= x1 < 320).
inline void CoverRun(Coverage& coverage, int y, int x0, int x1) {
  if (coverage.fullRow[static_cast<size_t>(y)] != 0) return;
  uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const int w0 = x0 >> 6, w1 = x1 >> 6;
  const uint64_t head = ColumnsFrom(x0);
  const uint64_t tail = ColumnsUpTo(x1);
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

// After pixels of row y were marked: whether the row is now final.
inline void SettleRow(Coverage& coverage, int y) {
  const uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  if (coverage.fullRow[static_cast<size_t>(y)] == 0 && (bits[0] & bits[1] & bits[2] & bits[3] & bits[4]) == ~uint64_t{0}) {
    coverage.fullRow[static_cast<size_t>(y)] = 1;
    ++coverage.fullRows;
  }
}

// The bytes of p[0..63] that are not colour 0, a bit each.
inline uint64_t NonZeroBytes(const uint8_t* p) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int j = 0; j < 4; ++j) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
    bits |= static_cast<uint64_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero)) & 0xFFFF) << (16 * j);
  }
#else
  for (int k = 0; k < 64; ++k) bits |= uint64_t{p[k] != 0} << k;
#endif
  return bits;
}

// For each pattern of eight bits, the bytes they pick.
inline constexpr std::array<uint64_t, 256> kPickedBytes = [] {
  std::array<uint64_t, 256> t{};
  for (int m = 0; m < 256; ++m) {
    for (int b = 0; b < 8; ++b) {
      if ((m >> b) & 1) t[static_cast<size_t>(m)] |= uint64_t{0xFF} << (8 * b);
    }
  }
  return t;
}();

#if defined(__SSE2__)
// The 16 bits of pick spread to whole bytes: byte k is 0xFF where bit k is set.
inline __m128i PickedBytes16(uint32_t pick) {
  __m128i m = _mm_cvtsi32_si128(static_cast<int>(pick));
  m = _mm_unpacklo_epi8(m, m);   // bits 0..7 in bytes 0 and 1, 8..15 in 2 and 3
  m = _mm_unpacklo_epi16(m, m);  // in bytes 0..3 and 4..7
  m = _mm_unpacklo_epi32(m, m);  // in bytes 0..7 and 8..15
  const __m128i bit = _mm_set1_epi64x(static_cast<int64_t>(0x8040201008040201));
  return _mm_cmpeq_epi8(_mm_and_si128(m, bit), bit);
}

// to[k] = source byte k for the bytes k of 0..15 where m is 0xFF.
inline void PutMasked16(uint8_t* to, __m128i source, __m128i m) {
  auto* at = reinterpret_cast<__m128i*>(to);
  _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(m, source), _mm_andnot_si128(m, _mm_loadu_si128(at))));
}

// to[k] = source byte k for the bytes k of 0..15 that pick (16 bits) selects.
inline void PutPicked16(uint8_t* to, __m128i source, uint32_t pick) { PutMasked16(to, source, PickedBytes16(pick)); }
#endif

// to[k] = from[k] for the bytes k of 0..63 that pick selects.
inline void PutPicked(uint8_t* to, const uint8_t* from, uint64_t pick) {
  if (pick == ~uint64_t{0}) {
    std::memcpy(to, from, 64);
    return;
  }
#if defined(__SSE2__)
  // Sixteen bytes at a time, every chunk alike: which chunks are picked whole, in part or not at all follows
  // the picture (a grille's bars), and a test for each would be guessed wrong about as often as right. The 64
  // bits of pick are spread to whole bytes together: each byte of pick doubled, doubled again and again, so
  // that chunk k holds bytes 2k and 2k + 1 of pick eight times each.
  __m128i m = _mm_set_epi64x(0, static_cast<int64_t>(pick));
  m = _mm_unpacklo_epi8(m, m);
  const __m128i low = _mm_unpacklo_epi16(m, m), high = _mm_unpackhi_epi16(m, m);
  const __m128i bit = _mm_set1_epi64x(static_cast<int64_t>(0x8040201008040201));
  const auto put = [&](int k, __m128i spread) {
    PutMasked16(to + 16 * k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k)),
                _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit));
  };
  put(0, _mm_unpacklo_epi32(low, low));
  put(1, _mm_unpackhi_epi32(low, low));
  put(2, _mm_unpacklo_epi32(high, high));
  put(3, _mm_unpackhi_epi32(high, high));
#else
  for (int k = 0; k < 8; ++k) {
    const uint64_t m = kPickedBytes[(pick >> (8 * k)) & 0xFF];
    if (m == 0) continue;
    uint64_t d, source;
    std::memcpy(&d, to + 8 * k, 8);
    std::memcpy(&source, from + 8 * k, 8);
    d = (d & ~m) | (source & m);
    std::memcpy(to + 8 * k, &d, 8);
  }
#endif
}

// Whether the kit paints with AVX-512 (set where the processor has it; UseWideTexels turns it off for the
// tests, which paint both ways).
extern bool kitWideVectors;
bool KitWideVectorsSupported();

// Puts from[x] at to[x] for every free pixel x of row y within x0..x1 (0 <= x0 <= x1 < 320) and marks those
// pixels final. With skipZero, a pixel whose from[x] is colour 0 is left as it is, and free. from and to are
// rows of the layer's width, indexed by column: whole 64-byte words of them are read, only the chosen bytes
// are changed.
inline void PutFree(Coverage& coverage, int y, int x0, int x1, const uint8_t* from, uint8_t* to, bool skipZero) {
  uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const int w0 = x0 >> 6, w1 = x1 >> 6;
  for (int w = w0; w <= w1; ++w) {
    uint64_t pick = ~bits[w];
    if (w == w0) pick &= ColumnsFrom(x0);
    if (w == w1) pick &= ColumnsUpTo(x1);
    if (pick != 0 && skipZero) pick &= NonZeroBytes(from + 64 * w);
    if (pick == 0) continue;
    bits[w] |= pick;
    PutPicked(to + 64 * w, from + 64 * w, pick);
  }
  SettleRow(coverage, y);
}

// PutFree for a span of a row, sixteen columns at a time: only the 16-byte chunks the span touches are looked
// at (a face's span seldom fills the 64-column words PutFree goes by).
inline void PutFreeSpan(Coverage& coverage, int y, int x0, int x1, const uint8_t* from, uint8_t* to, bool skipZero) {
#if defined(__SSE2__)
  uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const __m128i zero = _mm_setzero_si128();
  int x = x0 & ~15;
  uint64_t all = ~uint64_t{0};  // the words written, all together: unless all are whole, the row is not
  while (x <= x1) {
    // The chunks of one coverage word: the word is read and written once for all of them, and its pixels
    // that are free and in the span are found once.
    const int w = x >> 6, end = std::min(x1, 64 * w + 63);
    const uint64_t taken = bits[w];
    uint64_t free = ~taken;
    if (w == x0 >> 6) free &= ColumnsFrom(x0);
    if (w == x1 >> 6) free &= ColumnsUpTo(x1);
    uint64_t word = taken;
    for (; x <= end; x += 16) {
      const int at = x & 63;
      uint32_t pick = static_cast<uint32_t>(free >> at) & 0xFFFFu;
      const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      __m128i m = PickedBytes16(pick);
      if (skipZero) {
        m = _mm_andnot_si128(_mm_cmpeq_epi8(source, zero), m);
        pick = static_cast<uint32_t>(_mm_movemask_epi8(m));
      }
      word |= uint64_t{pick} << at;
      PutMasked16(to + x, source, m);
    }
    bits[w] = word;
    all &= word;
  }
  if (all == ~uint64_t{0}) SettleRow(coverage, y);
#else
  PutFree(coverage, y, x0, x1, from, to, skipZero);
#endif
}

// The first and last free pixels of row y within x0..x1; false when none is free. whole, when given, says
// whether every pixel from first to last is free.
inline bool FreeBounds(const Coverage& coverage, int y, int x0, int x1, int& first, int& last,
                       bool* whole = nullptr) {
  const uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
  const int w0 = x0 >> 6, w1 = x1 >> 6;
  if (w0 == w1) {  // most spans of far walls lie in one word: its free bits are the answer
    const uint64_t free = ~bits[w0] & ColumnsFrom(x0) & ColumnsUpTo(x1);
    if (free == 0) return false;
    const int low = std::countr_zero(free);
    first = 64 * w0 + low;
    last = 64 * w0 + 63 - std::countl_zero(free);
    if (whole != nullptr) {
      const uint64_t run = free >> low;
      *whole = (run & (run + 1)) == 0;
    }
    return true;
  }
  first = -1;
  bool gap = false;  // a taken pixel between two free ones
  for (int w = w0; w <= w1; ++w) {
    uint64_t free = ~bits[w];
    if (w == w0) free &= ColumnsFrom(x0);
    if (w == w1) free &= ColumnsUpTo(x1);
    if (free == 0) continue;
    const int low = std::countr_zero(free);
    const uint64_t run = free >> low;
    if ((run & (run + 1)) != 0 || (first >= 0 && 64 * w + low != last + 1)) gap = true;
    if (first < 0) first = 64 * w + low;
    last = 64 * w + 63 - std::countl_zero(free);
  }
  if (whole != nullptr) *whole = !gap;
  return first >= 0;
}
