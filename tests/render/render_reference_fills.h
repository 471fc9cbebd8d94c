// The triangle fills written the plain way, one pixel at a time with every value recomputed from the
// corners, for the tests to hold the kit's fast fills against: vertices ordered by y, 16.16 edge walks
// truncating, rows 0..199, inclusive spans clipped to columns 0..319, values stepped across each span.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit.h"

namespace render_reference {

struct Corner {
  int32_t x, y, a, b;
};

inline int64_t EdgeStep(int32_t from, int32_t to, int32_t rows) {
  return rows == 0 ? 0 : (int64_t{to - from} * 65536) / rows;
}

// Value at row y of the edge from one corner to another, as a 16.16 walk from the first corner.
inline int32_t EdgeAt(int32_t from, int32_t to, int32_t fromY, int32_t toY, int32_t y) {
  const int64_t fixed = int64_t{from} * 65536 + (y - fromY) * EdgeStep(from, to, toY - fromY);
  return static_cast<int32_t>(fixed >> 16);
}

// kind 0 flat (colour c), 1 shaded (a is the colour), 2 textured (a, b are u, v over texels at byte 4).
inline void Fill(std::vector<uint8_t>& layer, int kind, Corner c1, Corner c2, Corner c3, uint8_t c,
                 const uint8_t* texture) {
  if (c1.y > c2.y) std::swap(c1, c2);
  if (c1.y > c3.y) std::swap(c1, c3);
  if (c2.y > c3.y) std::swap(c2, c3);
  for (int32_t y = std::max(c1.y, 0); y <= std::min(c3.y, kLayerHeight - 1); ++y) {
    const Corner& from = y < c2.y ? c1 : c2;
    const Corner& to = y < c2.y ? c2 : c3;
    int32_t left = EdgeAt(c1.x, c3.x, c1.y, c3.y, y), right = EdgeAt(from.x, to.x, from.y, to.y, y);
    int32_t leftA = EdgeAt(c1.a, c3.a, c1.y, c3.y, y), rightA = EdgeAt(from.a, to.a, from.y, to.y, y);
    int32_t leftB = EdgeAt(c1.b, c3.b, c1.y, c3.y, y), rightB = EdgeAt(from.b, to.b, from.y, to.y, y);
    if (left > right) {
      std::swap(left, right);
      std::swap(leftA, rightA);
      std::swap(leftB, rightB);
    }
    const int64_t width = int64_t{right} - left + 1;
    const int64_t stepA = width > 1 ? (int64_t{rightA - leftA} * 65536) / width : 0;
    const int64_t stepB = width > 1 ? (int64_t{rightB - leftB} * 65536) / width : 0;
    for (int32_t x = left; x <= right; ++x) {
      if (x < 0 || x >= kLayerWidth) continue;
      // The values are carried in 32 bits across the span.
      const auto a = static_cast<uint32_t>(int64_t{leftA} * 65536 + (x - left) * stepA);
      const auto b = static_cast<uint32_t>(int64_t{leftB} * 65536 + (x - left) * stepB);
      uint8_t& out = layer[static_cast<size_t>(y * kLayerWidth + x)];
      if (kind == 0) {
        out = c;
      } else if (kind == 1) {
        out = static_cast<uint8_t>(a >> 16);
      } else {
        out = texture[4 + 64 * ((b >> 16) & 63) + ((a >> 16) & 63)];
      }
    }
  }
}

}  // namespace render_reference
