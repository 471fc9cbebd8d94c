// The kit's triangle fills, flat, shaded and textured, over one shared rasterisation: vertices ordered by y,
// 16.16 edge walks truncating, rows 0..199, inclusive spans clipped to columns 0..319.
#include <algorithm>
#include <cstdint>

#include "platform/kit.h"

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

// Step of an edge walk in 16.16: ((to - from) * 65536) div rows, truncating toward zero.
inline int64_t EdgeStep(int32_t from, int32_t to, int32_t rows) {
  return rows == 0 ? 0 : (int64_t{to - from} * 65536) / rows;
}

// Integer part of a 16.16 value, rounded down.
inline int32_t Whole(int64_t fixed) { return static_cast<int32_t>(fixed >> 16); }

struct Edge {
  int64_t x, a, b;     // values at the edge's first row
  int64_t dx, da, db;  // per row
  int32_t firstRow;
};

Edge MakeEdge(const Corner& from, const Corner& to) {
  const int32_t rows = to.y - from.y;  // 0 for a flat edge: it only sets its own row
  return Edge{int64_t{from.x} * 65536, int64_t{from.a} * 65536, int64_t{from.b} * 65536,
              EdgeStep(from.x, to.x, rows), EdgeStep(from.a, to.a, rows), EdgeStep(from.b, to.b, rows),
              from.y};
}

// Walks the rows of the triangle that lie on the layer and hands each row's span to paint.
template <typename Paint>
void Rasterise(Corner c1, Corner c2, Corner c3, Paint&& paint) {
  if (c1.y > c2.y) std::swap(c1, c2);
  if (c1.y > c3.y) std::swap(c1, c3);
  if (c2.y > c3.y) std::swap(c2, c3);

  const Edge longEdge = MakeEdge(c1, c3);
  const Edge upperEdge = MakeEdge(c1, c2);
  const Edge lowerEdge = MakeEdge(c2, c3);
  const int32_t firstRow = std::max(c1.y, 0);
  const int32_t lastRow = std::min(c3.y, kLayerHeight - 1);
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    // The short side: the upper edge down to the middle vertex's row, which the lower edge starts.
    const Edge& side = y < c2.y ? upperEdge : lowerEdge;
    const int64_t k = y - longEdge.firstRow;
    const int64_t j = y - side.firstRow;
    Span s{Whole(longEdge.x + k * longEdge.dx), Whole(side.x + j * side.dx),
           Whole(longEdge.a + k * longEdge.da), Whole(side.a + j * side.da),
           Whole(longEdge.b + k * longEdge.db), Whole(side.b + j * side.db)};
    if (s.left > s.right) {
      std::swap(s.left, s.right);
      std::swap(s.leftA, s.rightA);
      std::swap(s.leftB, s.rightB);
    }
    paint(y, s);
  }
}

// The visible columns of a span; false when none.
inline bool ClipSpan(const Span& s, int32_t& x0, int32_t& x1) {
  x0 = std::max(s.left, 0);
  x1 = std::min(s.right, kLayerWidth - 1);
  return x0 <= x1;
}

// A value interpolated across a span: its 16.16 start at column x0 and its step per pixel,
// ((right - left) * 65536) div (span width). Both stay inside 32 bits for 16-bit values.
struct Across {
  int32_t value, step;
};

inline Across AcrossSpan(int32_t leftValue, int32_t rightValue, const Span& s, int32_t x0) {
  const int64_t width = int64_t{s.right} - s.left + 1;
  const int64_t step = width > 1 ? (int64_t{rightValue - leftValue} * 65536) / width : 0;
  return Across{static_cast<int32_t>(int64_t{leftValue} * 65536 + (x0 - s.left) * step),
                static_cast<int32_t>(step)};
}

// One textured span: every texel written, colour 0 included; u and v wrap at 64. The pointers are
// restrict so the stores, being bytes, do not make the compiler reload anything per pixel.
void TexturedSpan(uint8_t* __restrict out, int32_t count, const uint8_t* __restrict texels, int32_t u, int32_t du,
                  int32_t v, int32_t dv) {
  uint8_t* const end = out + count;
  const int64_t lastU = int64_t{u} + int64_t{du} * (count - 1);
  const int64_t lastV = int64_t{v} + int64_t{dv} * (count - 1);
  if (u >= 0 && v >= 0 && lastU >= 0 && lastV >= 0) {
    // Both stay non-negative (as the texture corners always do): v and u share one 64-bit register, v in
    // the high half, and one addition steps both exactly, no borrow crossing between the halves.
    uint64_t uv = (uint64_t{static_cast<uint32_t>(v)} << 32) | static_cast<uint32_t>(u);
    const uint64_t step =
        (static_cast<uint64_t>(static_cast<int64_t>(dv)) << 32) + static_cast<uint64_t>(static_cast<int64_t>(du));
    for (; out != end; ++out) {
      *out = texels[((uv >> 42) & (63 << 6)) | ((uv >> 16) & 63)];
      uv += step;
    }
    return;
  }
  for (; out != end; ++out) {
    *out = texels[((v >> 10) & (63 << 6)) | ((u >> 16) & 63)];
    u += du;
    v += dv;
  }
}

}  // namespace

void FillTriangle(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t c) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr) return;
  const auto colour = static_cast<uint8_t>(c);
  Rasterise(Corner{x1, y1, 0, 0}, Corner{x2, y2, 0, 0}, Corner{x3, y3, 0, 0}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (!ClipSpan(s, x0, xEnd)) return;
    std::fill(pixels + y * kLayerWidth + x0, pixels + y * kLayerWidth + xEnd + 1, colour);
  });
}

void FillTriangleShaded(int16_t l, int16_t x1, int16_t y1, int16_t c1, int16_t x2, int16_t y2, int16_t c2,
                        int16_t x3, int16_t y3, int16_t c3) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr) return;
  Rasterise(Corner{x1, y1, c1, 0}, Corner{x2, y2, c2, 0}, Corner{x3, y3, c3, 0}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (!ClipSpan(s, x0, xEnd)) return;
    Across c = AcrossSpan(s.leftA, s.rightA, s, x0);
    uint8_t* out = pixels + y * kLayerWidth;
    for (int32_t x = x0; x <= xEnd; ++x) {
      out[x] = static_cast<uint8_t>(c.value >> 16);
      c.value += c.step;
    }
  });
}

void FillTriangleTextured(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                          int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                          std::span<const uint8_t> texture) {
  uint8_t* pixels = LayerPixels(l);
  if (pixels == nullptr || texture.size() < static_cast<size_t>(4 + 64 * 64)) return;
  const uint8_t* texels = texture.data() + 4;  // past the block's width and height words
  Rasterise(Corner{x1, y1, u1, v1}, Corner{x2, y2, u2, v2}, Corner{x3, y3, u3, v3}, [&](int32_t y, const Span& s) {
    int32_t x0, xEnd;
    if (!ClipSpan(s, x0, xEnd)) return;
    const Across u = AcrossSpan(s.leftA, s.rightA, s, x0);
    const Across v = AcrossSpan(s.leftB, s.rightB, s, x0);
    TexturedSpan(pixels + y * kLayerWidth + x0, xEnd - x0 + 1, texels, u.value, u.step, v.value, v.step);
  });
}
