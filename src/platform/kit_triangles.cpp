// The kit's triangle fills, flat, shaded and textured, over one shared rasterisation: vertices ordered by y,
// 16.16 edge walks truncating, rows 0..199, inclusive spans clipped to columns 0..319.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/kit.h"
#include "platform/kit_behind.h"
#include "platform/kit_coverage.h"
#include "platform/kit_fast.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A corner with up to two values carried along (a colour, or u and v).
struct Corner {
  int32_t x, y, a, b;
};

// One row's span before clipping, with the integer parts of its values at both ends.
struct Span {
  int32_t left, right;
  int32_t leftA, rightA, leftB, rightB;
};

// (delta * 65536) div d, truncating toward zero. Nearly always both fit in 32 bits (a texture coordinate or a
// colour over a span on the screen), and the narrower division gives the same quotient sooner.
inline int64_t FixedQuotient(int32_t delta, int64_t d) {
  if (delta > -32768 && delta < 32768 && d > 0 && d <= INT32_MAX) {
    return (delta * 65536) / static_cast<int32_t>(d);
  }
  return (int64_t{delta} * 65536) / d;
}

// Step of an edge walk in 16.16: ((to - from) * 65536) div rows, truncating toward zero.
inline int64_t EdgeStep(int32_t from, int32_t to, int32_t rows) {
  return rows == 0 ? 0 : FixedQuotient(to - from, rows);
}

// An edge walked row by row: its 16.16 values at the current row and their steps. Every row's value is
// the first row's plus a whole number of steps, and lies between the values at the edge's two ends, so
// inside 32 bits: the walk is made in unsigned 32-bit words, whose wrapping changes no value that is read.
struct Edge {
  uint32_t x, a, b;
  uint32_t dx, da, db;
};

inline uint32_t Fixed(int32_t whole) { return static_cast<uint32_t>(whole) << 16; }

// The edge from one corner to another, advanced to row y (at or below the first corner's row). Only the
// values in use are walked: none, a, or a and b.
template <int kValues>
[[gnu::always_inline]] inline Edge MakeEdge(const Corner& from, const Corner& to, int32_t y) {
  const int32_t rows = to.y - from.y;  // 0 for a flat edge: it only sets its own row
  const auto k = static_cast<uint32_t>(y - from.y);
  Edge e{};
  e.dx = static_cast<uint32_t>(EdgeStep(from.x, to.x, rows));
  e.x = Fixed(from.x) + k * e.dx;
  if constexpr (kValues >= 1) {
    e.da = static_cast<uint32_t>(EdgeStep(from.a, to.a, rows));
    e.a = Fixed(from.a) + k * e.da;
  }
  if constexpr (kValues >= 2) {
    e.db = static_cast<uint32_t>(EdgeStep(from.b, to.b, rows));
    e.b = Fixed(from.b) + k * e.db;
  }
  return e;
}

template <int kValues>
[[gnu::always_inline]] inline void Advance(Edge& e) {
  e.x += e.dx;
  if constexpr (kValues >= 1) e.a += e.da;
  if constexpr (kValues >= 2) e.b += e.db;
}

// Integer part of a 16.16 value, rounded down.
inline int32_t Whole(uint32_t fixed) { return static_cast<int32_t>(fixed) >> 16; }

// Walks the rows of the triangle that lie on the layer and hands each row's span to paint.
template <int kValues, typename Paint>
void Rasterise(Corner c1, Corner c2, Corner c3, Paint&& paint) {
  if (c1.y > c2.y) std::swap(c1, c2);
  if (c1.y > c3.y) std::swap(c1, c3);
  if (c2.y > c3.y) std::swap(c2, c3);

  const int32_t firstRow = std::max(c1.y, 0);
  const int32_t lastRow = std::min(c3.y, kLayerHeight - 1);
  if (firstRow > lastRow) return;
  Edge longEdge = MakeEdge<kValues>(c1, c3, firstRow);
  // The short side: the upper edge down to the middle vertex's row, which the lower edge starts.
  const int32_t middleRow = std::max(c2.y, firstRow);
  Edge side = firstRow < c2.y ? MakeEdge<kValues>(c1, c2, firstRow) : MakeEdge<kValues>(c2, c3, middleRow);
#if defined(__SSE2__)
  if constexpr (kValues == 2) {
    // Both edges' x, a and b in the lanes of two words, stepped together (the lanes wrap as the 32-bit
    // words do); each row's integer parts are taken out of them by one shift.
    const auto lanes = [](const Edge& e) {
      return _mm_setr_epi32(static_cast<int>(e.x), static_cast<int>(e.a), static_cast<int>(e.b), 0);
    };
    const auto steps = [](const Edge& e) {
      return _mm_setr_epi32(static_cast<int>(e.dx), static_cast<int>(e.da), static_cast<int>(e.db), 0);
    };
    __m128i along = lanes(longEdge), alongStep = steps(longEdge);
    __m128i beside = lanes(side), besideStep = steps(side);
    for (int32_t y = firstRow; y <= lastRow; ++y) {
      if (y == middleRow && y != firstRow) {
        side = MakeEdge<kValues>(c2, c3, y);
        beside = lanes(side);
        besideStep = steps(side);
      }
      const __m128i l = _mm_srai_epi32(along, 16), r = _mm_srai_epi32(beside, 16);
      Span s{_mm_cvtsi128_si32(l), _mm_cvtsi128_si32(r),
             _mm_cvtsi128_si32(_mm_shuffle_epi32(l, 1)), _mm_cvtsi128_si32(_mm_shuffle_epi32(r, 1)),
             _mm_cvtsi128_si32(_mm_shuffle_epi32(l, 2)), _mm_cvtsi128_si32(_mm_shuffle_epi32(r, 2))};
      if (s.left > s.right) {
        std::swap(s.left, s.right);
        std::swap(s.leftA, s.rightA);
        std::swap(s.leftB, s.rightB);
      }
      paint(y, s);
      along = _mm_add_epi32(along, alongStep);
      beside = _mm_add_epi32(beside, besideStep);
    }
    return;
  }
#endif
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    if (y == middleRow && y != firstRow) side = MakeEdge<kValues>(c2, c3, y);
    Span s{Whole(longEdge.x), Whole(side.x), 0, 0, 0, 0};
    if constexpr (kValues >= 1) {
      s.leftA = Whole(longEdge.a);
      s.rightA = Whole(side.a);
    }
    if constexpr (kValues >= 2) {
      s.leftB = Whole(longEdge.b);
      s.rightB = Whole(side.b);
    }
    if (s.left > s.right) {
      std::swap(s.left, s.right);
      std::swap(s.leftA, s.rightA);
      std::swap(s.leftB, s.rightB);
    }
    paint(y, s);
    Advance<kValues>(longEdge);
    Advance<kValues>(side);
  }
}

// The visible columns of a span; false when none.
inline bool ClipSpan(const Span& s, int32_t& x0, int32_t& x1) {
  x0 = std::max(s.left, 0);
  x1 = std::min(s.right, kLayerWidth - 1);
  return x0 <= x1;
}

// A value interpolated across a span: its 16.16 start at column x0 and its step per pixel,
// ((right - left) * 65536) div (span width). Both are carried in 32 bits.
struct Across {
  uint32_t value, step;
};

// A span's ends and values are integer parts of 16.16 words, so within -32768..32767. Spans narrower than
// kReciprocalWidths whose values differ by less than 2^15 divide by multiplying with a reciprocal: with
// r = floor(2^42 / w) + 1, floor(d * 65536 / w) = (d * r) >> 26 for every d below 2^15 (d w < 2^26), and the
// product stays below 2^56. Other spans divide as the edge walks do. A span one pixel wide steps by 0: its
// entry is 0.
constexpr int32_t kReciprocalWidths = 2048;
inline constexpr std::array<uint64_t, kReciprocalWidths> kReciprocal = [] {
  std::array<uint64_t, kReciprocalWidths> t{};
  for (uint64_t w = 2; w < kReciprocalWidths; ++w) t[w] = (uint64_t{1} << 42) / w + 1;
  return t;
}();

// d * 65536 div w, truncating toward zero, by the reciprocal r of w (|d| < 2^15): the sign taken off and put
// back without a branch.
inline int32_t ByReciprocal(int32_t d, uint64_t r) {
  const int32_t sign = d >> 31;
  const auto q = static_cast<int32_t>((static_cast<uint64_t>(static_cast<uint32_t>((d ^ sign) - sign)) * r) >> 26);
  return (q ^ sign) - sign;
}

inline bool FitsReciprocal(int32_t d) { return d > -32768 && d < 32768; }

inline int64_t StepAcross(int32_t leftValue, int32_t rightValue, const Span& s) {
  const int32_t width = s.right - s.left + 1;
  if (width <= 1) return 0;
  const int32_t delta = rightValue - leftValue;
  if (FitsReciprocal(delta) && width < kReciprocalWidths) {
    return ByReciprocal(delta, kReciprocal[static_cast<size_t>(width)]);
  }
  return FixedQuotient(delta, width);
}

// The steps of both values of a textured span, from one look-up of the reciprocal when both fit.
inline void StepsAcross(const Span& s, int64_t& stepA, int64_t& stepB) {
  const int32_t width = s.right - s.left + 1;
  const int32_t deltaA = s.rightA - s.leftA, deltaB = s.rightB - s.leftB;
  if (width < kReciprocalWidths && FitsReciprocal(deltaA) && FitsReciprocal(deltaB)) {
    const uint64_t r = kReciprocal[static_cast<size_t>(width)];
    stepA = ByReciprocal(deltaA, r);
    stepB = ByReciprocal(deltaB, r);
    return;
  }
  stepA = StepAcross(s.leftA, s.rightA, s);
  stepB = StepAcross(s.leftB, s.rightB, s);
}

// The value at column x of a span whose step is known. Only its low 32 bits are kept, so it is worked out
// in unsigned 32-bit words, whose wrapping leaves those bits as they are.
inline Across AcrossFrom(int32_t leftValue, int64_t step, const Span& s, int32_t x) {
  const auto step32 = static_cast<uint32_t>(step);
  return Across{(static_cast<uint32_t>(leftValue) << 16) + static_cast<uint32_t>(x - s.left) * step32, step32};
}

inline Across AcrossSpan(int32_t leftValue, int32_t rightValue, const Span& s, int32_t x0) {
  return AcrossFrom(leftValue, StepAcross(leftValue, rightValue, s), s, x0);
}

// One shaded span: each pixel the integer part of the colour, the colour stepped in 32 bits.
void ShadedSpan(uint8_t* __restrict out, int32_t count, uint32_t value, uint32_t step) {
  int32_t i = 0;
#if defined(__SSE2__)
  // Sixteen pixels at a time: four lanes of four colours each, their bits 16..23 packed to bytes.
  if (count >= 16) {
    const auto lane = [&](uint32_t k) { return static_cast<int>(value + k * step); };
    __m128i c0 = _mm_setr_epi32(lane(0), lane(1), lane(2), lane(3));
    const __m128i four = _mm_set1_epi32(static_cast<int>(4 * step));
    const __m128i low8 = _mm_set1_epi32(0xFF);
    for (; i + 16 <= count; i += 16) {
      const __m128i c1 = _mm_add_epi32(c0, four), c2 = _mm_add_epi32(c1, four), c3 = _mm_add_epi32(c2, four);
      const __m128i w01 = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(c0, 16), low8),
                                          _mm_and_si128(_mm_srli_epi32(c1, 16), low8));
      const __m128i w23 = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(c2, 16), low8),
                                          _mm_and_si128(_mm_srli_epi32(c3, 16), low8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(w01, w23));
      c0 = _mm_add_epi32(c3, four);
    }
    value += static_cast<uint32_t>(i) * step;
  }
#endif
  for (; i < count; ++i) {
    out[i] = static_cast<uint8_t>(value >> 16);
    value += step;
  }
}

#if defined(__SSE2__)
// The low 64 bits of a vector word.
inline uint64_t Low64(__m128i x) {
#if defined(__x86_64__)
  return static_cast<uint64_t>(_mm_cvtsi128_si64(x));
#else
  uint64_t low;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&low), x);
  return low;
#endif
}

// Four lanes of a value stepped across a span: value, value + step, value + 2 step, value + 3 step.
inline __m128i Ramp(uint32_t value, uint32_t step) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(step));
  const __m128i odd = _mm_setr_epi32(0, -1, 0, -1), high = _mm_setr_epi32(0, 0, -1, -1);
  return _mm_add_epi32(_mm_set1_epi32(static_cast<int>(value)),
                       _mm_add_epi32(_mm_and_si128(s, odd), _mm_and_si128(_mm_add_epi32(s, s), high)));
}
#endif

#if defined(__SSE2__)
// Eight texels stored one by one, their numbers two to a 64-bit word (each a 32-bit half), in pixel order.
// The empty barriers keep the compiler from gathering the bytes in a register with shifts and ors to store
// them at once, which costs more than the byte stores.
[[gnu::always_inline]] inline void PutEightTexels(uint8_t* __restrict at, const uint8_t* __restrict texels,
                                                  uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
#define BRASK_TEXEL(k, pair)                                      \
  at[2 * (k)] = texels[static_cast<uint32_t>(pair)];              \
  asm volatile("" ::: "memory");                                  \
  at[2 * (k) + 1] = texels[(pair) >> 32];                         \
  asm volatile("" ::: "memory")
  BRASK_TEXEL(0, a);
  BRASK_TEXEL(1, b);
  BRASK_TEXEL(2, c);
  BRASK_TEXEL(3, d);
#undef BRASK_TEXEL
}
#endif

// Spans shorter than this are textured a pixel at a time (the groups of eight need eight pixels at least).
constexpr int32_t kShortSpan = 8;
static_assert(kShortSpan >= 8);

// One textured span of at least eight pixels: every texel written, colour 0 included; u and v wrap at 64,
// texel 64 v + u. Eight pixels at a time the texel numbers are worked out together, u and v in four lanes
// each of 16.16, then the texels are fetched one by one. A span whose length is not a multiple of eight ends
// with the eight pixels up to its last, some of them written a second time with the same texels: a branch on
// the length that is left would be guessed wrong span after span.
// The pointers are restrict so the stores, being bytes, do not make the compiler reload anything per pixel.
inline void TexturedSpanNarrow(uint8_t* __restrict out, int32_t count, const uint8_t* __restrict texels, uint32_t u,
                               uint32_t du, uint32_t v, uint32_t dv) {
#if defined(__SSE2__)
  const __m128i du4 = _mm_set1_epi32(static_cast<int>(4 * du)), dv4 = _mm_set1_epi32(static_cast<int>(4 * dv));
  const __m128i du8 = _mm_add_epi32(du4, du4), dv8 = _mm_add_epi32(dv4, dv4);
  const __m128i column = _mm_set1_epi32(63), row = _mm_set1_epi32(63 << 6);
  // The eight pixels from the one whose u and v lanes are u0 (and u0 + 4 du in u1).
  const auto group = [&](uint8_t* at, __m128i u0, __m128i u1, __m128i v0, __m128i v1) {
    const __m128i t0 = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v0, 10), row),
                                    _mm_and_si128(_mm_srli_epi32(u0, 16), column));
    const __m128i t1 = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v1, 10), row),
                                    _mm_and_si128(_mm_srli_epi32(u1, 16), column));
    // The texel numbers taken out two at a time as 64-bit words, each number a 32-bit half: fewer steps than
    // taking them one by one out of the vector word.
    PutEightTexels(at, texels, Low64(t0), Low64(_mm_unpackhi_epi64(t0, t0)), Low64(t1),
                   Low64(_mm_unpackhi_epi64(t1, t1)));
  };
  const int32_t last = count - 8;  // the first pixel of the last group
  {
    const uint32_t lu = u + static_cast<uint32_t>(last) * du, lv = v + static_cast<uint32_t>(last) * dv;
    const __m128i u0 = Ramp(lu, du), v0 = Ramp(lv, dv);
    group(out + last, u0, _mm_add_epi32(u0, du4), v0, _mm_add_epi32(v0, dv4));
  }
  __m128i u0 = Ramp(u, du), v0 = Ramp(v, dv);
  __m128i u1 = _mm_add_epi32(u0, du4), v1 = _mm_add_epi32(v0, dv4);
  for (int32_t k = 0; k < last; k += 8) {
    group(out + k, u0, u1, v0, v1);
    u0 = _mm_add_epi32(u0, du8);
    u1 = _mm_add_epi32(u1, du8);
    v0 = _mm_add_epi32(v0, dv8);
    v1 = _mm_add_epi32(v1, dv8);
  }
#else
  // u and v in the top 22 bits of 64-bit words (6 whole bits, 16 of fraction): the wrap at 64 is the word's
  // own overflow.
  uint64_t uu = uint64_t{u} << 42, vv = uint64_t{v} << 42;
  const uint64_t duu = uint64_t{du} << 42, dvv = uint64_t{dv} << 42;
  for (int32_t i = 0; i < count; ++i) {
    out[i] = texels[((vv >> 52) & (63 << 6)) | (uu >> 58)];
    uu += duu;
    vv += dvv;
  }
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
#define BRASK_WIDE_TEXELS 1
// GCC 12's AVX-512 headers start some results from an undefined register and warn about it when inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Sixteen pixels at a time, u and v stepped in sixteen 32-bit lanes exactly as one by one; the last group
// stores only the pixels the span still has. How the sixteen texels are fetched depends on how fast v moves:
// - less than a texel over sixteen pixels (|dv| * 15 < 65536, nearly every wall seen square on): the texels
//   lie in one texture row or in two rows next to each other, one of even number and one of odd, 128 bytes a
//   single byte permutation picks from: bits 0..5 of a pixel's index are its column u, bit 6 its row's
//   parity (the bits above are not looked at);
// - less than three or seven texels over sixteen pixels (walls seen at an angle): the same from four or eight
//   rows next to each other at once (a group whose rows wrap from 63 to 0 takes each quarter or eighth of its
//   pixels from a row pair of its own);
// - faster (walls seen very steeply): by the eight-at-a-time form (a sixteen-texel gather was no quicker).

// The texels of the byte indices from the two texture rows that start at the row of v: the even one and the
// odd one.
[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi"), gnu::always_inline]] inline __m128i PickFromPair(
    const uint8_t* __restrict texels, uint32_t v, uint32_t toNext, __m512i bytes) {
  const uint32_t row = (v >> 16) & 63, next = (row + toNext) & 63;
  const uint8_t* even = texels + 64 * ((row & 1) != 0 ? next : row);
  const uint8_t* odd = texels + 64 * ((row & 1) != 0 ? row : next);
  return _mm512_castsi512_si128(_mm512_permutex2var_epi8(_mm512_loadu_si512(even), bytes, _mm512_loadu_si512(odd)));
}

// The texels of the byte indices from four texture rows one after another (bit 6 of an index: the first or
// second of a pair; upper: the second pair).
[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi"), gnu::always_inline]] inline __m128i PickFromFourRows(
    const uint8_t* __restrict rows, __m512i indices, __mmask16 upper) {
  const __m512i first = _mm512_permutex2var_epi8(_mm512_loadu_si512(rows), indices, _mm512_loadu_si512(rows + 64));
  const __m512i second =
      _mm512_permutex2var_epi8(_mm512_loadu_si512(rows + 128), indices, _mm512_loadu_si512(rows + 192));
  return _mm_mask_blend_epi8(upper, _mm512_castsi512_si128(first), _mm512_castsi512_si128(second));
}

// kPairs: the group's sixteen pixels in that many equal parts, each within a row pair of its own; 0 and -1:
// within four or eight rows next to each other.
template <int kPairs>
[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi"), gnu::always_inline]] inline void TexturedGroups(
    uint8_t* __restrict out, int32_t count, const uint8_t* __restrict texels, uint32_t u, uint32_t du, uint32_t v,
    uint32_t dv) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m512i uu = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(u)),
                                _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<int>(du))));
  __m512i vv = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(v)),
                                _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<int>(dv))));
  const __m512i du16 = _mm512_set1_epi32(static_cast<int>(16 * du)), dv16 = _mm512_set1_epi32(static_cast<int>(16 * dv));
  const __m512i column = _mm512_set1_epi32(63);
  const uint32_t toNext = static_cast<int32_t>(dv) >= 0 ? 1 : 63;  // the row a group may step into
  const uint32_t dv16Scalar = 16 * dv;
  for (;;) {
    __m128i picked;
    // kPairs 0: four texture rows next to each other (no wrap from 63 to 0 among them) are one block of 256
    // bytes: two permutations pick from its halves, the row's bit 1 (bit 7 of the index, from the row less
    // the block's first) chooses between them. A group whose rows wrap takes its texels by four pairs.
    // kPairs -1: the same with eight rows, four permutations, and the row's bit 2 (bit 8 of the index) choosing
    // between the halves.
    constexpr uint32_t kRows = kPairs == -1 ? 8 : 4;
    const uint32_t row = (v >> 16) & 63;
    const uint32_t first = static_cast<int32_t>(dv) >= 0 ? row : row - (kRows - 1);  // wraps when row is low
    if (kPairs <= 0 && first <= 64 - kRows) {
      const uint8_t* block = texels + 64 * first;
      const __m512i within = _mm512_sub_epi32(_mm512_srli_epi32(vv, 10), _mm512_set1_epi32(static_cast<int>(first << 6)));
      const __m512i index4 = _mm512_ternarylogic_epi32(column, _mm512_srli_epi32(uu, 16), within, 0xCA);
      const __m128i bytes4 = _mm512_cvtepi32_epi8(index4);
      const __m512i wide4 = _mm512_castsi128_si512(bytes4);
      const __mmask16 upperPair = _mm_movepi8_mask(bytes4);
      picked = PickFromFourRows(block, wide4, upperPair);
      if constexpr (kPairs == -1) {
        const __mmask16 upperQuad = _mm512_test_epi32_mask(within, _mm512_set1_epi32(1 << 8));
        picked = _mm_mask_blend_epi8(upperQuad, picked, PickFromFourRows(block + 256, wide4, upperPair));
      }
    } else {
      // Column bits from u, the row bits (parity at bit 6) from v: (v >> 10) holds the row from bit 6 up.
      const __m512i index = _mm512_ternarylogic_epi32(column, _mm512_srli_epi32(uu, 16), _mm512_srli_epi32(vv, 10), 0xCA);
      const __m512i bytes = _mm512_castsi128_si512(_mm512_cvtepi32_epi8(index));
      constexpr int kParts = kPairs == -1 ? 8 : kPairs == 0 ? 4 : kPairs;  // a wrapping group: by pairs
      picked = PickFromPair(texels, v, toNext, bytes);
      constexpr int kPart = 16 / kParts;
      for (int part = 1; part < kParts; ++part) {
        const auto later = static_cast<__mmask16>(0xFFFFu << (part * kPart));  // the pixels from this part on
        picked = _mm_mask_blend_epi8(later, picked, PickFromPair(texels, v + static_cast<uint32_t>(part * kPart) * dv,
                                                                 toNext, bytes));
      }
    }
    if (count < 16) {
      _mm_mask_storeu_epi8(out, static_cast<__mmask16>((1u << count) - 1), picked);
      return;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), picked);
    out += 16;
    count -= 16;
    if (count == 0) return;
    v += dv16Scalar;
    uu = _mm512_add_epi32(uu, du16);
    vv = _mm512_add_epi32(vv, dv16);
  }
}

[[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi")]] void TexturedSpanWide(uint8_t* __restrict out, int32_t count,
                                                                              const uint8_t* __restrict texels,
                                                                              uint32_t u, uint32_t du, uint32_t v,
                                                                              uint32_t dv) {
  const uint32_t slope = static_cast<int32_t>(dv) < 0 ? 0u - dv : dv;
  // A part of n pixels stays within a row pair while |dv| (n - 1) < 65536.
  if (slope <= 4369) {
    TexturedGroups<1>(out, count, texels, u, du, v, dv);
  } else if (slope <= 13107) {  // 15 |dv| < 3 * 65536: four rows
    TexturedGroups<0>(out, count, texels, u, du, v, dv);
  } else if (slope <= 30583) {  // 15 |dv| < 7 * 65536: eight rows
    TexturedGroups<-1>(out, count, texels, u, du, v, dv);
  } else {
    TexturedSpanNarrow(out, count, texels, u, du, v, dv);
  }
}

#pragma GCC diagnostic pop

#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define BRASK_WINDOWED_TEXELS 1

// The texture once more with each row followed by its first sixteen texels again, and rows 0..2 once more
// after row 63: the sixteen texels from any column of a row, and of the three rows after it, are then one
// load each. Made from a fill's texture the first time one of its spans asks (most fills that ask at all
// ask for most of the rows).
struct WindowedTexture {
  static constexpr int kRow = 80;
  const uint8_t* texels = nullptr;  // the texture it is to be made from
  bool made = false;
  alignas(64) std::array<uint8_t, 67 * kRow> rows;
};
WindowedTexture windowed;

// The windows are made from these texels when next asked for.
void WindowTexture(const uint8_t* texels) {
  windowed.texels = texels;
  windowed.made = false;
}

const uint8_t* WindowRows() {
  if (!windowed.made) {
    for (int r = 0; r < 67; ++r) {
      const uint8_t* from = windowed.texels + 64 * (r & 63);
      uint8_t* to = windowed.rows.data() + WindowedTexture::kRow * r;
      std::memcpy(to, from, 64);
      std::memcpy(to + 64, from, 16);
    }
    windowed.made = true;
  }
  return windowed.rows.data();
}

// Sixteen texels of a group: out[k..k+15] = texels.
struct StoreTexels {
  uint8_t* __restrict out;
  [[gnu::target("avx2"), gnu::always_inline]] void operator()(int32_t k, __m128i texels) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), texels);
  }
  // Two groups at once: out[k..k+31].
  [[gnu::target("avx2"), gnu::always_inline]] void Pair(int32_t k, __m256i texels) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), texels);
  }
};

// Sixteen texels of a see-through span put straight onto the free pixels of its row, those of colour 0 left
// out, and marked final: columns x + k .. x + k + 15 of row `to`, coverage bits `bits`.
struct PutTexels {
  uint8_t* __restrict to;
  uint64_t* __restrict bits;
  int32_t x;
  uint32_t within = 0xFFFFu;  // the group's columns in the span: all sixteen unless it ends among them
  // Columns column .. column + kWidth - 1 (kWidth 16 or 32, the last at most 319): their coverage bits, taken
  // also from the word after when they reach into it, and which of them to put, given which texels are 0.
  template <int kWidth>
  [[gnu::always_inline]] uint32_t ToPut(int32_t column, uint32_t none) const {
    const int w = column >> 6, shift = column & 63;
    uint64_t taken = bits[w] >> shift;
    if (shift > 64 - kWidth) taken |= bits[w + 1] << (64 - shift);
    const uint32_t put = ~(none | static_cast<uint32_t>(taken));
    return kWidth == 32 ? put : put & 0xFFFFu;
  }
  // Marks those columns final.
  template <int kWidth>
  [[gnu::always_inline]] void Mark(int32_t column, uint32_t put) const {
    const int w = column >> 6, shift = column & 63;
    bits[w] |= uint64_t{put} << shift;
    if (shift > 64 - kWidth) bits[w + 1] |= uint64_t{put} >> (64 - shift);
  }
  [[gnu::target("avx2"), gnu::always_inline]] void operator()(int32_t k, __m128i texels) const {
    const int32_t column = x + k;
    const __m128i none = _mm_cmpeq_epi8(texels, _mm_setzero_si128());
    const uint32_t put = ToPut<16>(column, static_cast<uint32_t>(_mm_movemask_epi8(none))) & within;
    PutPicked16(to + column, texels, put);
    Mark<16>(column, put);
  }
  // Two groups at once: columns x + k .. x + k + 31.
  [[gnu::target("avx2"), gnu::always_inline]] void Pair(int32_t k, __m256i texels) const {
    const int32_t column = x + k;
    const __m256i none = _mm256_cmpeq_epi8(texels, _mm256_setzero_si256());
    const uint32_t put = ToPut<32>(column, static_cast<uint32_t>(_mm256_movemask_epi8(none)));
    // The 32 bits of put spread to whole bytes: bytes 0..7 of the lower half from its byte 0, and so on.
    const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(put)),
                                               _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                                                2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bit = _mm256_set1_epi64x(static_cast<int64_t>(0x8040201008040201));
    const __m256i m = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
    auto* at = reinterpret_cast<__m256i*>(to + column);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), texels, m));
    Mark<32>(column, put);
  }
};

// The texels of a group's columns from the window of its row-th row.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i PickFromWindow(const uint8_t* window, int row,
                                                                          __m128i column) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(window + WindowedTexture::kRow * row)),
                          column);
}

// Where a group's sixteen pixels lie from the window's end, for a step below 65536: pixel k at distance d_k
// lies (f + d_k step) div 65536 texels on, f the fraction of u (or v) at the end. d_k step is worked out once
// for the span, its high and low halves; the division is the high half, plus one when f + the low half
// reaches 65536, that is when f exceeds 65535 - the low half (compared with signs, both moved by 32768).
struct WindowSteps {
  __m256i high, threshold;
};

[[gnu::target("avx2")]] inline WindowSteps StepsFromEnd(uint32_t step, bool back) {
  const __m256i distance = back ? _mm256_setr_epi16(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
                                : _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i s = _mm256_set1_epi16(static_cast<int16_t>(step));
  const __m256i low = _mm256_mullo_epi16(distance, s);
  const __m256i below = _mm256_sub_epi16(_mm256_set1_epi16(-1), low);  // 65535 - the low half
  return {_mm256_mulhi_epu16(distance, s), _mm256_xor_si256(below, _mm256_set1_epi16(-32768))};
}

// Each pixel's place from the window's end, given the fraction there.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i PlacesFromEnd(uint32_t at, const WindowSteps& steps) {
  const __m256i f = _mm256_set1_epi16(static_cast<int16_t>((at & 0xFFFFu) ^ 0x8000u));
  return _mm256_sub_epi16(steps.high, _mm256_cmpgt_epi16(f, steps.threshold));
}

// One group: its first pixel k, u and v at the window's end.
template <int kRows, typename Sink>
[[gnu::target("avx2"), gnu::always_inline]] inline void WindowedGroup(int32_t k, uint32_t eu, uint32_t ev,
                                                                      const uint8_t* __restrict rows,
                                                                      const WindowSteps& us, const WindowSteps& vs,
                                                                      Sink sink) {
  // Both places in bytes: the columns of pixels 0..7 and their rows in the lower half, of 8..15 in the upper.
  const __m256i bytes = _mm256_packus_epi16(PlacesFromEnd(eu, us), PlacesFromEnd(ev, vs));
  const __m128i lower = _mm256_castsi256_si128(bytes), upper = _mm256_extracti128_si256(bytes, 1);
  const __m128i column = _mm_unpacklo_epi64(lower, upper);
  const uint8_t* window = rows + WindowedTexture::kRow * ((ev >> 16) & 63) + ((eu >> 16) & 63);
  __m128i texels = PickFromWindow(window, 0, column);
  if constexpr (kRows >= 2) {
    const __m128i row = _mm_unpackhi_epi64(lower, upper);
    const __m128i odd = _mm_slli_epi16(row, 7);  // bit 0 of each pixel's row, at its byte's top
    texels = _mm_blendv_epi8(texels, PickFromWindow(window, 1, column), odd);
    if constexpr (kRows == 4) {
      const __m128i later = _mm_blendv_epi8(PickFromWindow(window, 2, column), PickFromWindow(window, 3, column), odd);
      texels = _mm_blendv_epi8(texels, later, _mm_slli_epi16(row, 6));
    }
  }
  sink(k, texels);
}

// The texels of two groups' columns, from the row-th rows of their two windows.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i PickFromWindows(const uint8_t* window,
                                                                           const uint8_t* window2, int row,
                                                                           __m256i column) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + WindowedTexture::kRow * row));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window2 + WindowedTexture::kRow * row));
  return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), column);
}

// Two groups side by side, k and k + 16, each from its own window: the lower half of each vector word is the
// first group's, the upper half the second's; to sink.Pair(k, their 32 texels).
template <int kRows, typename Sink>
[[gnu::target("avx2"), gnu::always_inline]] inline void WindowedPair(int32_t k, uint32_t eu, uint32_t ev,
                                                                     uint32_t eu2, uint32_t ev2,
                                                                     const uint8_t* __restrict rows,
                                                                     const WindowSteps& us, const WindowSteps& vs,
                                                                     Sink sink) {
  const __m256i first = _mm256_packus_epi16(PlacesFromEnd(eu, us), PlacesFromEnd(ev, vs));
  const __m256i second = _mm256_packus_epi16(PlacesFromEnd(eu2, us), PlacesFromEnd(ev2, vs));
  const __m256i lows = _mm256_permute2x128_si256(first, second, 0x20);
  const __m256i highs = _mm256_permute2x128_si256(first, second, 0x31);
  const __m256i column = _mm256_unpacklo_epi64(lows, highs);
  const uint8_t* window = rows + WindowedTexture::kRow * ((ev >> 16) & 63) + ((eu >> 16) & 63);
  const uint8_t* window2 = rows + WindowedTexture::kRow * ((ev2 >> 16) & 63) + ((eu2 >> 16) & 63);
  __m256i texels = PickFromWindows(window, window2, 0, column);
  if constexpr (kRows >= 2) {
    const __m256i row = _mm256_unpackhi_epi64(lows, highs);
    const __m256i odd = _mm256_slli_epi16(row, 7);
    texels = _mm256_blendv_epi8(texels, PickFromWindows(window, window2, 1, column), odd);
    if constexpr (kRows == 4) {
      const __m256i later = _mm256_blendv_epi8(PickFromWindows(window, window2, 2, column),
                                               PickFromWindows(window, window2, 3, column), odd);
      texels = _mm256_blendv_epi8(texels, later, _mm256_slli_epi16(row, 6));
    }
  }
  sink.Pair(k, texels);
}

// Sixteen pixels at a time while u moves less than a texel a pixel and v crosses at most kRows texture rows
// in a group: the group's sixteen texels of each row lie in the sixteen texels from its first column (its
// last, stepping backwards), one byte shuffle picks them, and each pixel's row chooses among the shuffles.
// Each group goes to sink(its first pixel, its texels).
// Inline where a caller of that target makes many short calls (the see-through rows); WindowedGroups below
// is the same out of line.
template <int kRows, typename Sink>
[[gnu::target("avx2"), gnu::always_inline]] inline void WindowedGroupsInline(int32_t count,
                                                                             const uint8_t* __restrict rows,
                                                                             uint32_t u, uint32_t du, uint32_t v,
                                                                             uint32_t dv, Sink sink) {
  const bool uBack = static_cast<int32_t>(du) < 0, vBack = static_cast<int32_t>(dv) < 0;
  const WindowSteps us = StepsFromEnd(uBack ? 0u - du : du, uBack), vs = StepsFromEnd(vBack ? 0u - dv : dv, vBack);
  // The window's end from the group's first pixel: that pixel, or the group's last when stepping backwards.
  const uint32_t uEnd = uBack ? 15 * du : 0, vEnd = vBack ? 15 * dv : 0;
  // The last sixteen first, then the groups from the start: the pixels they share are given twice alike.
  const int32_t last = count - 16;
  WindowedGroup<kRows>(last, u + static_cast<uint32_t>(last) * du + uEnd, v + static_cast<uint32_t>(last) * dv + vEnd,
                       rows, us, vs, sink);
  u += uEnd;
  v += vEnd;
  int32_t k = 0;
  for (; k + 16 < last; k += 32) {
    WindowedPair<kRows>(k, u, v, u + 16 * du, v + 16 * dv, rows, us, vs, sink);
    u += 32 * du;
    v += 32 * dv;
  }
  if (k < last) WindowedGroup<kRows>(k, u, v, rows, us, vs, sink);
}

template <int kRows, typename Sink>
[[gnu::target("avx2")]] void WindowedGroups(int32_t count, const uint8_t* __restrict rows, uint32_t u, uint32_t du,
                                            uint32_t v, uint32_t dv, Sink sink) {
  WindowedGroupsInline<kRows>(count, rows, u, du, v, dv, sink);
}

// Whether the processor has AVX2, for the windows and the other eight-lane forms (UseWindowedTexels turns
// them all off for the tests).
bool WindowsSupported() {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
  }();
  return supported;
}
bool kitWindows = WindowsSupported();

// Whether the windows can take a span (at least sixteen pixels, u less than a texel a pixel, v within four
// rows a group): the texture rows a group's windows take (1, 2 or 4, with *rows the windowed texture), 0
// when they cannot.
inline int WindowRowsFor(int32_t count, const uint8_t* texels, uint32_t du, uint32_t dv, const uint8_t*& rows) {
  if (!kitWindows || count < 16) return 0;
  const uint32_t uStep = static_cast<int32_t>(du) < 0 ? 0u - du : du;
  const uint32_t vStep = static_cast<int32_t>(dv) < 0 ? 0u - dv : dv;
  if (uStep >= 65536 || vStep > 13107) return 0;
  if (windowed.texels != texels) WindowTexture(texels);
  rows = WindowRows();
  // A group's rows: 15 |dv| + the fraction stays below 65536 times the rows.
  return vStep == 0 ? 1 : vStep <= 4369 ? 2 : 4;
}

// The span by windows when they can take it, each group given to sink; false when not.
template <typename Sink>
inline bool WindowedSpan(int32_t count, const uint8_t* texels, uint32_t u, uint32_t du, uint32_t v, uint32_t dv,
                         Sink sink) {
  const uint8_t* rows = nullptr;
  switch (WindowRowsFor(count, texels, du, dv, rows)) {
    case 1: WindowedGroups<1>(count, rows, u, du, v, dv, sink); return true;
    case 2: WindowedGroups<2>(count, rows, u, du, v, dv, sink); return true;
    case 4: WindowedGroups<4>(count, rows, u, du, v, dv, sink); return true;
    default: return false;
  }
}
#endif

// Eight lanes of a value stepped across a span: value, value + step, ..., value + 7 step.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Ramp8(uint32_t value, uint32_t step) {
  return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(value)),
                          _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(step)),
                                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

// The texel numbers of eight pixels whose u and v are the lanes of uu and vv, two to a 64-bit word (each a
// 32-bit half), in pixel order.
[[gnu::target("avx2"), gnu::always_inline]] inline std::array<uint64_t, 4> TexelPairs8(__m256i uu, __m256i vv) {
  const __m256i t = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(vv, 10), _mm256_set1_epi32(63 << 6)),
                                    _mm256_and_si256(_mm256_srli_epi32(uu, 16), _mm256_set1_epi32(63)));
  const __m128i low = _mm256_castsi256_si128(t), high = _mm256_extracti128_si256(t, 1);
  return {static_cast<uint64_t>(_mm_cvtsi128_si64(low)), static_cast<uint64_t>(_mm_extract_epi64(low, 1)),
          static_cast<uint64_t>(_mm_cvtsi128_si64(high)), static_cast<uint64_t>(_mm_extract_epi64(high, 1))};
}

// The eight pixels from at whose u and v are the lanes of uu and vv.
[[gnu::target("avx2"), gnu::always_inline]] inline void NarrowGroup8(uint8_t* __restrict at,
                                                                     const uint8_t* __restrict texels, __m256i uu,
                                                                     __m256i vv) {
  const std::array<uint64_t, 4> p = TexelPairs8(uu, vv);
  PutEightTexels(at, texels, p[0], p[1], p[2], p[3]);
}

// The texels of eight pixels whose u and v are the lanes of uu and vv, picked one by one into bytes
// kFrom..kFrom + 7 of into.
template <int kFrom>
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i PickEight(__m128i into, const uint8_t* __restrict texels,
                                                                     __m256i uu, __m256i vv) {
  const std::array<uint64_t, 4> p = TexelPairs8(uu, vv);
  const auto at = [&](size_t k) { return texels[k % 2 == 0 ? static_cast<uint32_t>(p[k / 2]) : p[k / 2] >> 32]; };
  into = _mm_insert_epi8(into, at(0), kFrom), into = _mm_insert_epi8(into, at(1), kFrom + 1);
  into = _mm_insert_epi8(into, at(2), kFrom + 2), into = _mm_insert_epi8(into, at(3), kFrom + 3);
  into = _mm_insert_epi8(into, at(4), kFrom + 4), into = _mm_insert_epi8(into, at(5), kFrom + 5);
  into = _mm_insert_epi8(into, at(6), kFrom + 6), into = _mm_insert_epi8(into, at(7), kFrom + 7);
  return into;
}

// One group of SampledGroups: pixels k..k + 15, whose first eight's u and v are the lanes of uu and vv.
template <typename Sink>
[[gnu::target("avx2"), gnu::always_inline]] inline void SampledGroup(int32_t k, const uint8_t* __restrict texels,
                                                                     __m256i uu, __m256i vv, __m256i du8,
                                                                     __m256i dv8, Sink sink) {
  const __m128i first = PickEight<0>(_mm_setzero_si128(), texels, uu, vv);
  sink(k, PickEight<8>(first, texels, _mm256_add_epi32(uu, du8), _mm256_add_epi32(vv, dv8)));
}

// A span the windows cannot take put sixteen pixels at a time, each group's texels picked into a vector word
// and given to sink like the windows' groups: the last sixteen first, then the groups from the start, or,
// for a span of fewer than sixteen pixels, one group whose sink leaves the columns past the span alone.
template <typename Sink>
[[gnu::target("avx2"), gnu::always_inline]] inline void SampledGroups(int32_t count, const uint8_t* __restrict texels,
                                                                      uint32_t u, uint32_t du, uint32_t v, uint32_t dv,
                                                                      Sink sink) {
  const __m256i du8 = _mm256_set1_epi32(static_cast<int>(8 * du)), dv8 = _mm256_set1_epi32(static_cast<int>(8 * dv));
  const __m256i du16 = _mm256_add_epi32(du8, du8), dv16 = _mm256_add_epi32(dv8, dv8);
  __m256i uu = Ramp8(u, du), vv = Ramp8(v, dv);
  if (count < 16) {
    // Up to eight pixels take one pick of eight, the other eight lanes left 0 (colour 0 is never put).
    if (count <= 8) {
      sink(0, PickEight<0>(_mm_setzero_si128(), texels, uu, vv));
    } else {
      SampledGroup(0, texels, uu, vv, du8, dv8, sink);
    }
    return;
  }
  const int32_t last = count - 16;
  const auto shift = static_cast<uint32_t>(last);
  SampledGroup(last, texels, _mm256_add_epi32(uu, _mm256_set1_epi32(static_cast<int>(shift * du))),
               _mm256_add_epi32(vv, _mm256_set1_epi32(static_cast<int>(shift * dv))), du8, dv8, sink);
  for (int32_t k = 0; k < last; k += 16) {
    SampledGroup(k, texels, uu, vv, du8, dv8, sink);
    uu = _mm256_add_epi32(uu, du16);
    vv = _mm256_add_epi32(vv, dv16);
  }
}

// TexturedSpanNarrow with AVX2: the eight texel numbers of a group in one vector word.
[[gnu::target("avx2")]] void TexturedSpanNarrow8(uint8_t* __restrict out, int32_t count,
                                                 const uint8_t* __restrict texels, uint32_t u, uint32_t du, uint32_t v,
                                                 uint32_t dv) {
  const int32_t last = count - 8;  // the first pixel of the last group
  NarrowGroup8(out + last, texels, Ramp8(u + static_cast<uint32_t>(last) * du, du),
               Ramp8(v + static_cast<uint32_t>(last) * dv, dv));
  const __m256i du8 = _mm256_set1_epi32(static_cast<int>(8 * du)), dv8 = _mm256_set1_epi32(static_cast<int>(8 * dv));
  __m256i uu = Ramp8(u, du), vv = Ramp8(v, dv);
  for (int32_t k = 0; k < last; k += 8) {
    NarrowGroup8(out + k, texels, uu, vv);
    uu = _mm256_add_epi32(uu, du8);
    vv = _mm256_add_epi32(vv, dv8);
  }
}

// A span of at least kShortSpan pixels, by the widest form its steps allow.
[[gnu::noinline]] void TexturedSpanLong(uint8_t* __restrict out, int32_t count, const uint8_t* __restrict texels,
                                        uint32_t u, uint32_t du, uint32_t v, uint32_t dv) {
#if defined(BRASK_WIDE_TEXELS)
  if (kitWideVectors) {
    TexturedSpanWide(out, count, texels, u, du, v, dv);
    return;
  }
#endif
#if defined(BRASK_WINDOWED_TEXELS)
  if (WindowedSpan(count, texels, u, du, v, dv, StoreTexels{out})) return;
  if (kitWindows) {
    TexturedSpanNarrow8(out, count, texels, u, du, v, dv);
    return;
  }
#endif
  TexturedSpanNarrow(out, count, texels, u, du, v, dv);
}

inline void TexturedSpan(uint8_t* __restrict out, int32_t count, const uint8_t* __restrict texels, uint32_t u,
                         uint32_t du, uint32_t v, uint32_t dv) {
  // Far walls are mostly spans of a few pixels, which cost less one by one than the groups take to set up.
  if (count < kShortSpan) {
    for (int32_t i = 0; i < count; ++i) {
      out[i] = texels[((v >> 10) & (63u << 6)) | ((u >> 16) & 63u)];
      u += du;
      v += dv;
    }
    return;
  }
  TexturedSpanLong(out, count, texels, u, du, v, dv);
}

// The spans of a textured triangle's rows, worked out for all its rows before any is painted: for the i-th
// row, its visible columns x0..x1 (none when x0 > x1), the steps of u and v across it, and u and v at x0 in
// 16.16 (the span's left end's whole parts, stepped on to x0 where the span starts left of the layer, in
// wrapping 32-bit words as every value across a span is). With SSE2 they are laid out four rows at a time
// in vector words, each lane a row (eight with AVX2), and up to seven rows past the last are written too.
struct TexturedRows {
  static constexpr int kRows = kLayerHeight + 8;
  alignas(32) std::array<int32_t, kRows> x0, x1, u, v, stepU, stepV;
};

#if defined(__SSE2__)

// Lanes of 32-bit words and of doubles, four (SSE2) or eight (AVX2) rows at a time, in the compiler's own
// vector types: the one walk below serves both widths.
using Words4 = uint32_t __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));
using Words8 = uint32_t __attribute__((vector_size(32)));
using Ints8 = int32_t __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));

// Rows at .. at + count - 1 of the triangle's rows, from its long edge and the side edge of those rows, both
// walked to the first of them, a row a lane (W unsigned words walking the 16.16 values, I their integer
// parts, D doubles). Each row is what the walk of the other fills gives it: the span from the lesser x, with
// that edge's values. `clipped`: some span may start left of the layer (a corner lies left of it).
template <typename W, typename I, typename D>
[[gnu::always_inline]] inline void LayOutRows(TexturedRows& rows, int32_t at, const Edge& along, const Edge& beside,
                                              int32_t count, bool clipped) {
  constexpr int kLanes = static_cast<int>(sizeof(W) / sizeof(uint32_t));
  W lane{};  // 0, 1, ..., kLanes - 1
  for (int j = 0; j < kLanes; ++j) lane[j] = static_cast<uint32_t>(j);
  W lx = along.x + lane * along.dx, la = along.a + lane * along.da, lb = along.b + lane * along.db;
  W sx = beside.x + lane * beside.dx, sa = beside.a + lane * beside.da, sb = beside.b + lane * beside.db;
  const auto lanes = static_cast<uint32_t>(kLanes);
  const uint32_t dlx = lanes * along.dx, dla = lanes * along.da, dlb = lanes * along.db;
  const uint32_t dsx = lanes * beside.dx, dsa = lanes * beside.da, dsb = lanes * beside.db;
  for (int32_t k = 0; k < count; k += kLanes) {
    const auto i = static_cast<size_t>(at + k);
    I left = __builtin_convertvector(lx, I) >> 16, right = __builtin_convertvector(sx, I) >> 16;
    I leftU = __builtin_convertvector(la, I) >> 16, rightU = __builtin_convertvector(sa, I) >> 16;
    I leftV = __builtin_convertvector(lb, I) >> 16, rightV = __builtin_convertvector(sb, I) >> 16;
    // Where the long edge lies right of the side, the two change places.
    const I exchange = left > right;
    const auto order = [&](I& p, I& q) {
      const I t = (p ^ q) & exchange;
      p ^= t;
      q ^= t;
    };
    order(left, right);
    order(leftU, rightU);
    order(leftV, rightV);
    const I width = right - left + 1;
    // ((delta * 65536) div width), truncating toward zero; 0 for a span one pixel wide. Taken in doubles: a
    // quotient of an integer below 2^32 in size by one below 2^17 truncates to the integer quotient (exact
    // when it is an integer, otherwise at least 2^-17 from one, far beyond the division's rounding), and
    // below 2^31 in size when the width is 2 or more.
    const D widths = __builtin_convertvector(width, D);
    const I wide = width > 1;
    const I stepU = __builtin_convertvector(__builtin_convertvector(rightU - leftU, D) * 65536.0 / widths, I) & wide;
    const I stepV = __builtin_convertvector(__builtin_convertvector(rightV - leftV, D) * 65536.0 / widths, I) & wide;
    const I beyond = right > kLayerWidth - 1;
    const auto put = [&](std::array<int32_t, TexturedRows::kRows>& to, const I& value) {
      std::memcpy(to.data() + i, &value, sizeof value);
    };
    put(rows.x0, ~(left >> 31) & left);
    put(rows.x1, (beyond & (kLayerWidth - 1)) | (~beyond & right));
    put(rows.u, leftU << 16);
    put(rows.v, leftV << 16);
    put(rows.stepU, stepU);
    put(rows.stepV, stepV);
    if (clipped) {
      // u and v stepped on from the left end to column 0 where the span starts left of the layer.
      for (int j = 0; j < kLanes; ++j) {
        if (left[j] >= 0) continue;
        const auto off = static_cast<uint32_t>(-left[j]);  // the columns left of the layer
        const auto on = [&](int32_t value, int32_t step) {
          return static_cast<int32_t>(static_cast<uint32_t>(value) + off * static_cast<uint32_t>(step));
        };
        rows.u[i + static_cast<size_t>(j)] = on((leftU << 16)[j], stepU[j]);
        rows.v[i + static_cast<size_t>(j)] = on((leftV << 16)[j], stepV[j]);
      }
    }
    lx += dlx;
    la += dla;
    lb += dlb;
    sx += dsx;
    sa += dsa;
    sb += dsb;
  }
}

#if defined(BRASK_WINDOWED_TEXELS)
[[gnu::target("avx2")]] void LayOutTexturedRows8(TexturedRows& rows, int32_t at, const Edge& along, const Edge& beside,
                                                 int32_t count, bool clipped) {
  LayOutRows<Words8, Ints8, Doubles8>(rows, at, along, beside, count, clipped);
}
#endif

// The rows four at a time, or eight where the processor has AVX2 (with the windows).
void LayOutTexturedRows(TexturedRows& rows, int32_t at, const Edge& along, const Edge& beside, int32_t count,
                        bool clipped) {
#if defined(BRASK_WINDOWED_TEXELS)
  if (kitWindows) {
    LayOutTexturedRows8(rows, at, along, beside, count, clipped);
    return;
  }
#endif
  LayOutRows<Words4, Ints4, Doubles4>(rows, at, along, beside, count, clipped);
}

#endif

// The rows of the triangle laid out: the rows above the middle corner from the upper edge, the others from
// the lower one. False when no row of it lies on the layer.
bool LayOutTriangleRows(TexturedRows& rows, Corner a, Corner b, Corner c, int32_t& firstRow, int32_t& lastRow) {
  if (a.y > b.y) std::swap(a, b);
  if (a.y > c.y) std::swap(a, c);
  if (b.y > c.y) std::swap(b, c);
  firstRow = std::max(a.y, 0);
  lastRow = std::min(c.y, kLayerHeight - 1);
  if (firstRow > lastRow) return false;
#if defined(__SSE2__)
  const int32_t middleRow = std::max(b.y, firstRow);
  // A span's left end lies between the corners' columns.
  const bool clipped = std::min({a.x, b.x, c.x}) < 0;
  Edge along = MakeEdge<2>(a, c, firstRow);
  if (firstRow < middleRow) {
    LayOutTexturedRows(rows, 0, along, MakeEdge<2>(a, b, firstRow), std::min(middleRow - 1, lastRow) - firstRow + 1,
                       clipped);
    // The long edge walked on to the middle row.
    const auto k = static_cast<uint32_t>(middleRow - firstRow);
    along.x += k * along.dx;
    along.a += k * along.da;
    along.b += k * along.db;
  }
  if (middleRow <= lastRow) {
    LayOutTexturedRows(rows, middleRow - firstRow, along, MakeEdge<2>(b, c, middleRow), lastRow - middleRow + 1,
                       clipped);
  }
#else
  const int32_t first = firstRow;
  Rasterise<2>(a, b, c, [&](int32_t y, const Span& s) {
    const auto i = static_cast<size_t>(y - first);
    int64_t du, dv;
    StepsAcross(s, du, dv);
    rows.x0[i] = std::max(s.left, 0);
    rows.x1[i] = std::min(s.right, kLayerWidth - 1);
    const auto k = static_cast<uint32_t>(rows.x0[i] - s.left);
    rows.u[i] = static_cast<int32_t>(Fixed(s.leftA) + k * static_cast<uint32_t>(du));
    rows.v[i] = static_cast<int32_t>(Fixed(s.leftB) + k * static_cast<uint32_t>(dv));
    rows.stepU[i] = static_cast<int32_t>(static_cast<uint32_t>(du));
    rows.stepV[i] = static_cast<int32_t>(static_cast<uint32_t>(dv));
  });
#endif
  return true;
}

// Row y (the i-th of the triangle's) with its visible columns x0..xEnd when it has any and is not final;
// false with the row emptied when not.
inline bool RowToPaint(const Coverage& coverage, TexturedRows& rows, size_t i, int32_t y, int32_t& x0,
                       int32_t& xEnd) {
  x0 = rows.x0[i], xEnd = rows.x1[i];
  if (x0 <= xEnd && coverage.fullRow[static_cast<size_t>(y)] == 0) return true;
  rows.x0[i] = 1, rows.x1[i] = 0;
  return false;
}

#if defined(BRASK_WINDOWED_TEXELS)
// With AVX2, a see-through triangle's rows: each span put onto its row group by group as its texels are
// picked, by the windows where its steps allow and else one by one into vector words, and its row emptied;
// a span of fewer than sixteen pixels whose sixteen columns from the first pass the row's end is left as it
// is, for the caller. Whether any was left.
[[gnu::target("avx2")]] bool PutSeeThroughRows(Coverage& coverage, TexturedRows& rows, int32_t firstRow,
                                               int32_t lastRow, const uint8_t* texels, uint8_t* pixels) {
  bool left = false;
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    const auto i = static_cast<size_t>(y - firstRow);
    int32_t x0, xEnd;
    if (!RowToPaint(coverage, rows, i, y, x0, xEnd)) continue;
    const int32_t count = xEnd - x0 + 1;
    if (count < 16 && x0 + 15 >= kLayerWidth) {
      left = true;
      continue;
    }
    const auto u = static_cast<uint32_t>(rows.u[i]), v = static_cast<uint32_t>(rows.v[i]);
    const auto du = static_cast<uint32_t>(rows.stepU[i]), dv = static_cast<uint32_t>(rows.stepV[i]);
    const PutTexels put{pixels + y * kLayerWidth, coverage.rows[static_cast<size_t>(y)].data(), x0,
                        count >= 16 ? 0xFFFFu : (1u << count) - 1};
    const uint8_t* windowRows = nullptr;
    switch (WindowRowsFor(count, texels, du, dv, windowRows)) {
      case 1: WindowedGroupsInline<1>(count, windowRows, u, du, v, dv, put); break;
      case 2: WindowedGroupsInline<2>(count, windowRows, u, du, v, dv, put); break;
      case 4: WindowedGroupsInline<4>(count, windowRows, u, du, v, dv, put); break;
      default: SampledGroups(count, texels, u, du, v, dv, put);
    }
    SettleRow(coverage, y);
    rows.x0[i] = 1, rows.x1[i] = 0;
  }
  return left;
}
#endif

// PutFreeSpan kept out of the textured fill, whose many values would otherwise crowd its loop's registers.
[[gnu::noinline]] void PutOwedRow(Coverage& coverage, int y, int x0, int x1, const uint8_t* from, uint8_t* to,
                                  bool skipZero) {
  PutFreeSpan(coverage, y, x0, x1, from, to, skipZero);
}

// The see-through rows laid out in laid: their free pixels taken from there.
void PutLaidRows(Coverage& coverage, const TexturedRows& rows,
                 const std::array<std::array<uint8_t, kLayerWidth>, kLayerHeight>& laid, int32_t firstRow,
                 int32_t lastRow, uint8_t* pixels) {
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    const auto i = static_cast<size_t>(y - firstRow);
    const int32_t x0 = rows.x0[i], xEnd = rows.x1[i];
    if (x0 > xEnd) continue;
    PutFreeSpan(coverage, y, x0, xEnd, laid[i].data(), pixels + y * kLayerWidth, true);
  }
}

}  // namespace

bool UseWideTexels(bool on) {
  kitWideVectors = on && KitWideVectorsSupported();
  return kitWideVectors;
}

bool UseWindowedTexels(bool on) {
#if defined(BRASK_WINDOWED_TEXELS)
  kitWindows = on && WindowsSupported();
  return kitWindows;
#else
  (void)on;
  return false;
#endif
}

void FillTriangle(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t c) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr) return;
  const auto colour = static_cast<uint8_t>(c);
  Rasterise<0>(Corner{x1, y1, 0, 0}, Corner{x2, y2, 0, 0}, Corner{x3, y3, 0, 0}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (!ClipSpan(s, x0, xEnd)) return;
    std::memset(pixels + y * kLayerWidth + x0, colour, static_cast<size_t>(xEnd - x0 + 1));
  });
}

void FillTriangleShaded(int16_t l, int16_t x1, int16_t y1, int16_t c1, int16_t x2, int16_t y2, int16_t c2,
                        int16_t x3, int16_t y3, int16_t c3) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr) return;
  Rasterise<1>(Corner{x1, y1, c1, 0}, Corner{x2, y2, c2, 0}, Corner{x3, y3, c3, 0}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (!ClipSpan(s, x0, xEnd)) return;
    const Across c = AcrossSpan(s.leftA, s.rightA, s, x0);
    ShadedSpan(pixels + y * kLayerWidth + x0, xEnd - x0 + 1, c.value, c.step);
  });
}

void FillTriangleTextured(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                          int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                          std::span<const uint8_t> texture) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr || texture.size() < static_cast<size_t>(4 + 64 * 64)) return;
  const uint8_t* texels = texture.data() + 4;  // past the block's width and height words
#if defined(BRASK_WINDOWED_TEXELS)
  WindowTexture(texels);
#endif
  Rasterise<2>(Corner{x1, y1, u1, v1}, Corner{x2, y2, u2, v2}, Corner{x3, y3, u3, v3}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (!ClipSpan(s, x0, xEnd)) return;
    int64_t du, dv;
    StepsAcross(s, du, dv);
    const Across u = AcrossFrom(s.leftA, du, s, x0), v = AcrossFrom(s.leftB, dv, s, x0);
    TexturedSpan(pixels + y * kLayerWidth + x0, xEnd - x0 + 1, texels, u.value, u.step, v.value, v.step);
  });
}

void FillTriangleBehind(Coverage& coverage, int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                        int16_t y3, int16_t c) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr) return;
  const auto colour = static_cast<uint8_t>(c);
  Rasterise<0>(Corner{x1, y1, 0, 0}, Corner{x2, y2, 0, 0}, Corner{x3, y3, 0, 0}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (coverage.fullRow[static_cast<size_t>(y)] != 0 || !ClipSpan(s, x0, xEnd)) return;
    uint8_t* row = pixels + y * kLayerWidth;
    ForFreeRuns(coverage, y, x0, xEnd, [&](int a, int b) { std::memset(row + a, colour, static_cast<size_t>(b - a + 1)); });
    CoverRun(coverage, y, x0, xEnd);
  });
}

void FillTriangleShadedBehind(Coverage& coverage, int16_t l, int16_t x1, int16_t y1, int16_t c1, int16_t x2,
                              int16_t y2, int16_t c2, int16_t x3, int16_t y3, int16_t c3) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr) return;
  Rasterise<1>(Corner{x1, y1, c1, 0}, Corner{x2, y2, c2, 0}, Corner{x3, y3, c3, 0}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (coverage.fullRow[static_cast<size_t>(y)] != 0 || !ClipSpan(s, x0, xEnd)) return;
    uint8_t* row = pixels + y * kLayerWidth;
    const int64_t step = StepAcross(s.leftA, s.rightA, s);
    ForFreeRuns(coverage, y, x0, xEnd, [&](int a, int b) {
      const Across c = AcrossFrom(s.leftA, step, s, a);
      ShadedSpan(row + a, b - a + 1, c.value, c.step);
    });
    CoverRun(coverage, y, x0, xEnd);
  });
}

void FillTriangleTexturedBehind(Coverage& coverage, int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                int16_t x3, int16_t y3, int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3,
                                int16_t v3, std::span<const uint8_t> texture, bool seeThrough) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr || texture.size() < static_cast<size_t>(4 + 64 * 64)) return;
  const uint8_t* texels = texture.data() + 4;
#if defined(BRASK_WINDOWED_TEXELS)
  WindowTexture(texels);
#endif
  const Corner c1{x1, y1, u1, v1}, c2{x2, y2, u2, v2}, c3{x3, y3, u3, v3};
  // A row whose free pixels are split (seen through a grille, around a sprite) is textured once from its
  // first free pixel to its last into a row of its own, and the free pixels are taken from there.
  // Only the columns just textured are read back, so the row is not cleared for each face. The free pixels
  // of such a row are taken after the next one is textured (into the other of two rows): read back at once,
  // the texels just stored one by one would be waited for.
  static std::array<std::array<uint8_t, kLayerWidth>, 2> laidOut{};
  static TexturedRows rows;
  int32_t firstRow, lastRow;
  if (!LayOutTriangleRows(rows, c1, c2, c3, firstRow, lastRow)) return;
  int32_t owedY = -1, owedFirst = 0, owedLast = 0;  // the row laid out and not yet taken from
  size_t next = 0;                                  // the row to lay out into: not the owed one's
  // Takes the owed row's free pixels (a see-through face's texels of colour 0 left out).
  const auto takeOwed = [&] {
    if (owedY >= 0) {
      PutOwedRow(coverage, owedY, owedFirst, owedLast, laidOut[next ^ 1].data(), pixels + owedY * kLayerWidth,
                 seeThrough);
    }
  };
  // Row y, just laid out from first to last, is owed instead.
  const auto owe = [&](int32_t y, int32_t first, int32_t last) {
    takeOwed();
    owedY = y, owedFirst = first, owedLast = last;
    next ^= 1;
  };
  // u and v at column x of row i's span (x at or right of x0).
  const auto at = [&](size_t i, int32_t x) {
    const auto k = static_cast<uint32_t>(x - rows.x0[i]);
    return std::pair{static_cast<uint32_t>(rows.u[i]) + k * static_cast<uint32_t>(rows.stepU[i]),
                     static_cast<uint32_t>(rows.v[i]) + k * static_cast<uint32_t>(rows.stepV[i])};
  };
  if (!seeThrough) {
    for (int32_t y = firstRow; y <= lastRow; ++y) {
      const auto i = static_cast<size_t>(y - firstRow);
      const int32_t x0 = rows.x0[i], xEnd = rows.x1[i];
      if (x0 > xEnd) continue;
      uint64_t* bits = coverage.rows[static_cast<size_t>(y)].data();
      const int w = x0 >> 6;
      int first, last;
      bool whole;
      uint64_t free = 0;  // the free pixels of a span inside one coverage word
      if (w == xEnd >> 6) {
        // Most spans: the word's free bits are the run to paint, or its runs (none in a final row).
        free = ~bits[w] & ColumnsFrom(x0) & ColumnsUpTo(xEnd);
        if (free == 0) continue;
        const int low = std::countr_zero(free);
        first = 64 * w + low;
        last = 64 * w + 63 - std::countl_zero(free);
        const uint64_t run = free >> low;
        whole = (run & (run + 1)) == 0;
      } else if (coverage.fullRow[static_cast<size_t>(y)] != 0 || !FreeBounds(coverage, y, x0, xEnd, first, last, &whole)) {
        continue;
      }
      const auto [u, v] = at(i, first);
      const auto du = static_cast<uint32_t>(rows.stepU[i]), dv = static_cast<uint32_t>(rows.stepV[i]);
      uint8_t* row = pixels + y * kLayerWidth;
      if (!whole) {
        TexturedSpan(laidOut[next].data() + first, last - first + 1, texels, u, du, v, dv);
        owe(y, first, last);
      } else {
        TexturedSpan(row + first, last - first + 1, texels, u, du, v, dv);
        if (free == 0) {
          CoverRun(coverage, y, first, last);
        } else if ((bits[w] |= free) == ~uint64_t{0}) {
          SettleRow(coverage, y);
        }
      }
    }
    takeOwed();
    return;
  }
  // Only the texels that are not colour 0 reach the layer, and only their pixels become final. A see-through
  // face is seldom behind much (it is seen through): its spans are textured whole, without first looking for
  // their free pixels. With AVX2 nearly every span is put onto its row group by group as its texels are
  // picked; the rest are textured into rows of their own, all of them before their free pixels are taken
  // (read back at once, the texels just stored one by one would be waited for).
#if defined(BRASK_WINDOWED_TEXELS)
  if (kitWindows && !PutSeeThroughRows(coverage, rows, firstRow, lastRow, texels, pixels)) return;
#endif
  static std::array<std::array<uint8_t, kLayerWidth>, kLayerHeight> laidRows;
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    const auto i = static_cast<size_t>(y - firstRow);
    int32_t x0, xEnd;
    if (!RowToPaint(coverage, rows, i, y, x0, xEnd)) continue;
    TexturedSpan(laidRows[i].data() + x0, xEnd - x0 + 1, texels, static_cast<uint32_t>(rows.u[i]),
                 static_cast<uint32_t>(rows.stepU[i]), static_cast<uint32_t>(rows.v[i]),
                 static_cast<uint32_t>(rows.stepV[i]));
  }
  PutLaidRows(coverage, rows, laidRows, firstRow, lastRow, pixels);
}
