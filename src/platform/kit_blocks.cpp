// Block buffers: taking a rectangle of a layer and putting it back plain, solid, scaled, fast or rotated.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "platform/arith.h"
#include "platform/kit_behind.h"
#include "platform/kit_coverage.h"
#include "platform/kit_internal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr size_t kBlockHeader = 4;

int ReadWord(std::span<const uint8_t> block, size_t at) {
  return block[at] | (block[at + 1] << 8);
}

// The block's size when its header and its pixels fit in the span; false (block error set) otherwise.
bool BlockShape(std::span<const uint8_t> block, int& width, int& height) {
  if (block.size() < kBlockHeader) {
    kitState.error = kErrBlockBuffer;
    return false;
  }
  width = ReadWord(block, 0) / 8;
  height = ReadWord(block, 2);
  if (static_cast<size_t>(width) * static_cast<size_t>(height) + kBlockHeader > block.size()) {
    kitState.error = kErrBlockBuffer;
    return false;
  }
  return true;
}

// The part of a width x height picture at (x, y) that lies on the layer, as picture columns and rows.
struct Visible {
  int col0, col1, row0, row1;  // inclusive; empty when col0 > col1 or row0 > row1
};
Visible Clip(int x, int y, int width, int height) {
  Visible v;
  v.col0 = std::max(0, -x);
  v.row0 = std::max(0, -y);
  v.col1 = std::min(width - 1, kLayerWidth - 1 - x);
  v.row1 = std::min(height - 1, kLayerHeight - 1 - y);
  return v;
}

// length (at least 1) bytes of colour c, written in words: overlapping stores cover the odd end.
inline void FillRun(uint8_t* to, int length, uint8_t c) {
  uint8_t* const end = to + length;
  if (length >= 8) {
    const uint64_t word = c * uint64_t{0x0101010101010101};
    for (; to + 8 < end; to += 8) std::memcpy(to, &word, 8);
    std::memcpy(end - 8, &word, 8);
  } else if (length >= 4) {
    const uint32_t word = c * uint32_t{0x01010101};
    std::memcpy(to, &word, 4);
    std::memcpy(end - 4, &word, 4);
  } else {
    to[0] = c;
    to[length / 2] = c;
    end[-1] = c;
  }
}

// n bytes (at least 1) from one row to another, sixteen at a time with the last sixteen overlapping: a
// picture's rows are short, and a call to copy each would cost more than the copy.
inline void CopyRow(uint8_t* to, const uint8_t* from, size_t n) {
  if (n >= 16) {
    for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace

int16_t BlockSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return Wrap16((x2 - x1 + 1) * (y2 - y1 + 1) + 4);
}

int BlockWidth(std::span<const uint8_t> block) { return block.size() < 2 ? 0 : ReadWord(block, 0) / 8; }
int BlockHeight(std::span<const uint8_t> block) { return block.size() < 4 ? 0 : ReadWord(block, 2); }

void GetBlock(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<uint8_t> block) {
  const uint8_t* p = KitLayerForReading(l);
  if (p == nullptr) return;
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  if (width < 1 || height < 1 || width * 8 > 0xFFFF ||
      static_cast<size_t>(width) * static_cast<size_t>(height) + kBlockHeader > block.size()) {
    kitState.error = kErrBlockBuffer;
    return;
  }
  block[0] = static_cast<uint8_t>(width * 8);
  block[1] = static_cast<uint8_t>((width * 8) >> 8);
  block[2] = static_cast<uint8_t>(height);
  block[3] = static_cast<uint8_t>(height >> 8);
  // Pixels off the layer read as colour 0.
  uint8_t* out = block.data() + kBlockHeader;
  const Visible v = Clip(x1, y1, width, height);
  const auto rowBytes = static_cast<size_t>(width);
  for (int row = 0; row < height; ++row, out += rowBytes) {
    if (row < v.row0 || row > v.row1 || v.col0 > v.col1) {
      std::memset(out, 0, rowBytes);
      continue;
    }
    // A picture cut from the sheet lies wholly on it: no row has edges to clear.
    const auto left = static_cast<size_t>(v.col0), inside = static_cast<size_t>(v.col1 - v.col0 + 1);
    if (left != 0) std::memset(out, 0, left);
    CopyRow(out + left, p + (y1 + row) * kLayerWidth + x1 + v.col0, inside);
    if (rowBytes != left + inside) std::memset(out + left + inside, 0, rowBytes - left - inside);
  }
}

void PutBlock(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block) {
  uint8_t* p = KitLayerFor(l);
  int width = 0, height = 0;
  if (p == nullptr || !BlockShape(block, width, height)) return;
  const Visible v = Clip(x, y, width, height);
  const uint8_t* pixels = block.data() + kBlockHeader;
  if (v.col0 > v.col1) return;
  for (int row = v.row0; row <= v.row1; ++row) {
    CopyNonZero(pixels + row * width + v.col0, p + (y + row) * kLayerWidth + x + v.col0,
                static_cast<size_t>(v.col1 - v.col0 + 1));
  }
  KitTouched(l);
}

void PutBlockSolid(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t c) {
  uint8_t* p = KitLayerFor(l);
  int width = 0, height = 0;
  if (p == nullptr || !BlockShape(block, width, height)) return;
  const Visible v = Clip(x, y, width, height);
  const uint8_t* pixels = block.data() + kBlockHeader;
  for (int row = v.row0; row <= v.row1; ++row) {
    const uint8_t* from = pixels + row * width;
    uint8_t* to = p + (y + row) * kLayerWidth + x;
    for (int col = v.col0; col <= v.col1; ++col) {
      if (from[col] != 0) to[col] = static_cast<uint8_t>(c);
    }
  }
  KitTouched(l);
}

void PutBlockFast(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block) {
  uint8_t* p = KitLayerFor(l);
  int width = 0, height = 0;
  if (p == nullptr || !BlockShape(block, width, height)) return;
  const Visible v = Clip(x, y, width, height);
  if (v.col0 > v.col1) return;
  const uint8_t* pixels = block.data() + kBlockHeader;
  for (int row = v.row0; row <= v.row1; ++row) {
    std::memcpy(p + (y + row) * kLayerWidth + x + v.col0, pixels + row * width + v.col0,
                static_cast<size_t>(v.col1 - v.col0 + 1));
  }
  KitTouched(l);
}

namespace {

// PutBlockScaled's walk: the source steps in 1/128 of a pixel, all in 16-bit unsigned words, and only the
// destination pixels on the layer are visited, so a huge sprite close to the eye stays cheap. The visible
// destination columns are worked out once for every row (ScaledColumns); columns whose source falls past the
// picture's width draw nothing. paintRow(row, from) is called for every visible row with the row on the layer
// and the source row it shows. False when the put would paint nothing.
struct ScaledRun {
  int16_t source, start, length;
};

// The visible columns of a scaled put as runs that show the same source column, from layer column first to
// last. When the runs follow each other without a gap, which they do unless the source steps wrap past 16
// bits, sourceOf also gives each of those columns its source.
struct ScaledColumns {
  std::array<ScaledRun, kLayerWidth> runs;
  std::array<uint16_t, kLayerWidth> sourceOf;
  int runCount = 0, first = 0, last = -1;
  bool gapless = true;
};

template <typename PaintRow>
bool WalkScaled(int16_t x, int16_t y, int width, int height, const uint8_t* pixels, int16_t newWidth,
                int16_t newHeight, ScaledColumns& columns, PaintRow&& paintRow) {
  if (newWidth < 1 || newHeight < 1 || width < 1 || height < 1) return false;
  const uint16_t sx = static_cast<uint16_t>(static_cast<uint16_t>(width * 128) / newWidth);
  const uint16_t sy = static_cast<uint16_t>(static_cast<uint16_t>(height * 128) / newHeight);
  const Visible v = Clip(x, y, newWidth, newHeight);
  if (v.col0 > v.col1 || v.row0 > v.row1) return false;
  auto& runs = columns.runs;
  int runCount = 0;
  for (int k = 0, previous = -1; k <= v.col1 - v.col0; ++k) {
    const int srcCol = static_cast<uint16_t>((v.col0 + k) * sx) / 128;
    if (srcCol >= width) {
      previous = -1;
      continue;
    }
    const int column = x + v.col0 + k;
    columns.sourceOf[static_cast<size_t>(column)] = static_cast<uint16_t>(srcCol);
    if (srcCol == previous) {
      ++runs[static_cast<size_t>(runCount - 1)].length;
    } else {
      if (runCount > 0 && runs[static_cast<size_t>(runCount - 1)].start +
                                  runs[static_cast<size_t>(runCount - 1)].length != column) {
        columns.gapless = false;
      }
      runs[static_cast<size_t>(runCount++)] =
          ScaledRun{static_cast<int16_t>(srcCol), static_cast<int16_t>(column), 1};
      previous = srcCol;
    }
  }
  if (runCount == 0) return true;
  columns.runCount = runCount;
  columns.first = runs[0].start;
  columns.last = runs[static_cast<size_t>(runCount - 1)].start + runs[static_cast<size_t>(runCount - 1)].length - 1;
  for (int i = v.row0; i <= v.row1; ++i) {
    const int srcRow = static_cast<uint16_t>(i * sy) / 128;
    if (srcRow >= height) continue;
    paintRow(y + i, pixels + srcRow * width);
  }
  return true;
}

// Lays a source row out over the put's columns of laidOut (a row of the layer and eight bytes more), leaving
// the columns between runs as they are. A picture put at about its own size or smaller has runs of a pixel or
// two: each column takes its source from the table. Longer runs are laid out eight bytes at a time when they
// follow each other without a gap (what a run writes past its end, the next run writes again, and past the
// last run nothing is read), exactly otherwise.
void LayOutScaledRow(const ScaledColumns& columns, const uint8_t* from, uint8_t* laidOut) {
  if (!columns.gapless) {
    for (int r = 0; r < columns.runCount; ++r) {
      const ScaledRun& run = columns.runs[static_cast<size_t>(r)];
      FillRun(laidOut + run.start, run.length, from[run.source]);
    }
    return;
  }
  if (columns.last - columns.first + 1 < 4 * columns.runCount) {
    const uint16_t* sourceOf = columns.sourceOf.data();
    for (int c = columns.first, last = columns.last; c <= last; ++c) laidOut[c] = from[sourceOf[c]];
    return;
  }
  for (int r = 0; r < columns.runCount; ++r) {
    const ScaledRun& run = columns.runs[static_cast<size_t>(r)];
    const uint64_t word = from[run.source] * uint64_t{0x0101010101010101};
    uint8_t* at = laidOut + run.start;
    std::memcpy(at, &word, 8);
    for (int k = 8; k < run.length; k += 8) std::memcpy(at + k, &word, 8);
  }
}

}  // namespace

void PutBlockScaled(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t newWidth,
                    int16_t newHeight) {
  uint8_t* p = KitLayerFor(l);
  int width = 0, height = 0;
  if (p == nullptr || !BlockShape(block, width, height)) return;
  // Each row is laid out first, colour 0 in the columns no run covers, then its non-zero pixels are copied.
  // A picture drawn larger than it is shows each of its rows on several rows in turn: laidOut still holds
  // the row it was laid out from.
  ScaledColumns columns;
  std::array<uint8_t, kLayerWidth + 8> laidOut{};
  const uint8_t* laidFrom = nullptr;
  const bool painted = WalkScaled(x, y, width, height, block.data() + kBlockHeader, newWidth, newHeight, columns,
                                  [&](int row, const uint8_t* from) {
                                    if (from != laidFrom) LayOutScaledRow(columns, from, laidOut.data());
                                    laidFrom = from;
                                    CopyNonZero(laidOut.data() + columns.first,
                                                p + row * kLayerWidth + columns.first,
                                                static_cast<size_t>(columns.last - columns.first + 1));
                                  });
  if (painted) KitTouched(l);
}

bool ScaledPutPaints(std::span<const uint8_t> block, int16_t newWidth, int16_t newHeight) {
  int width = 0, height = 0;
  if (block.size() < kBlockHeader) return false;
  width = ReadWord(block, 0) / 8;
  height = ReadWord(block, 2);
  if (static_cast<size_t>(width) * static_cast<size_t>(height) + kBlockHeader > block.size()) return false;
  return newWidth >= 1 && newHeight >= 1 && width >= 1 && height >= 1;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define BRASK_WIDE_LAYOUT 1
// GCC 12's AVX-512 headers start some results from an undefined register and warn about it when inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// A row of a picture at most 128 pixels wide laid out over columns first..last of laidOut, 64 at a time: each
// column's source pixel picked from the row by one byte permutation, sourceOf[k] being column k's source.
// Only the row's own bytes are read.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void LayOutRowWide(const uint8_t* from, int width,
                                                                  const uint8_t* sourceOf, int first, int last,
                                                                  uint8_t* laidOut) {
  const auto bytes = [](int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; };
  const __m512i low = _mm512_maskz_loadu_epi8(bytes(width), from);
  const __m512i high = width > 64 ? _mm512_maskz_loadu_epi8(bytes(width - 64), from + 64) : _mm512_setzero_si512();
  for (int w = first >> 6; w <= last >> 6; ++w) {
    _mm512_storeu_si512(laidOut + 64 * w,
                        _mm512_permutex2var_epi8(low, _mm512_loadu_si512(sourceOf + 64 * w), high));
  }
}
#pragma GCC diagnostic pop
#endif

void PutBlockScaledBehind(Coverage& coverage, int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block,
                          int16_t newWidth, int16_t newHeight) {
  uint8_t* p = KitLayerFor(l);
  int width = 0, height = 0;
  if (p == nullptr || !BlockShape(block, width, height)) return;
  // Each row is laid out in full first, colour 0 where the picture lets the frame through and in the columns
  // no run covers, then its non-zero pixels go onto the free ones. With AVX-512 and a picture at most 128
  // pixels wide whose runs leave no gap, every row is laid out by one byte permutation instead.
  ScaledColumns columns;
  std::array<uint8_t, kLayerWidth + 8> laidOut{};
  [[maybe_unused]] std::array<uint8_t, kLayerWidth> byteSourceOf;
  [[maybe_unused]] int permuted = -1;  // not yet known
  // A picture drawn larger than it is shows each of its rows on several rows in turn: laidOut still holds
  // the row it was laid out from.
  const uint8_t* laidFrom = nullptr;
  const bool painted = WalkScaled(
      x, y, width, height, block.data() + kBlockHeader, newWidth, newHeight, columns,
      [&](int row, const uint8_t* from) {
        if (coverage.fullRow[static_cast<size_t>(row)] != 0) return;
        if (from != laidFrom) {
          laidFrom = from;
#if defined(BRASK_WIDE_LAYOUT)
          if (permuted < 0) {
            permuted = columns.gapless && kitWideVectors && width <= 128 ? 1 : 0;
            for (int c = columns.first; permuted == 1 && c <= columns.last; ++c) {
              byteSourceOf[static_cast<size_t>(c)] = static_cast<uint8_t>(columns.sourceOf[static_cast<size_t>(c)]);
            }
          }
          if (permuted == 1) {
            LayOutRowWide(from, width, byteSourceOf.data(), columns.first, columns.last, laidOut.data());
          } else {
            LayOutScaledRow(columns, from, laidOut.data());
          }
#else
          LayOutScaledRow(columns, from, laidOut.data());
#endif
        }
        PutFreeSpan(coverage, row, columns.first, columns.last, laidOut.data(), p + row * kLayerWidth, true);
      });
  if (painted) KitTouched(l);
}

namespace {

// T(k) = round(256 cos(2 pi k / 256)), halves to even.
const std::array<int32_t, 256>& RotationCosines() {
  static const std::array<int32_t, 256> table = [] {
    std::array<int32_t, 256> t{};
    for (int k = 0; k < 256; ++k) t[k] = RoundHalfEven(256.0 * std::cos(2.0 * std::numbers::pi * k / 256.0));
    return t;
  }();
  return table;
}

int32_t FloorDiv256(int32_t v) { return v >= 0 ? v / 256 : -((-v + 255) / 256); }

}  // namespace

void PutBlockRotoZoom(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t angle,
                      int16_t zoom) {
  uint8_t* p = KitLayerFor(l);
  int width = 0, height = 0;
  if (p == nullptr || !BlockShape(block, width, height)) return;
  if (zoom == 0 || width < 1 || height < 1) return;  // no magnification to divide by
  const auto& t = RotationCosines();
  const int32_t cy = t[static_cast<uint8_t>(angle)];
  const int32_t cx = t[static_cast<uint8_t>(angle + 64)];
  const int32_t dY = cy * 100 / zoom;
  const int32_t dX = cx * 100 / zoom;
  const int32_t hw = width / 2, hh = height / 2;
  const Visible v = Clip(x, y, width, height);
  const uint8_t* pixels = block.data() + kBlockHeader;
  for (int i = v.row0; i <= v.row1; ++i) {
    uint8_t* to = p + (y + i) * kLayerWidth + x;
    for (int j = v.col0; j <= v.col1; ++j) {
      const int32_t u = 256 * hw + (j - hw) * dY - (i - hh) * dX;
      const int32_t w = 256 * hh + (j - hw) * dX + (i - hh) * dY;
      const int32_t col = FloorDiv256(u), row = FloorDiv256(w);
      if (col < 0 || row < 0 || col >= width || row >= height) continue;
      const uint8_t c = pixels[row * width + col];
      if (c != 0) to[j] = c;
    }
  }
  KitTouched(l);
}
