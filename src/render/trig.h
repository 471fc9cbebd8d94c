// Whole-degree sine and cosine scaled by 256, from one table made by its rule at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

extern const std::array<int16_t, 360> sineTable;

inline int16_t Sin256(int16_t angle) { return sineTable[static_cast<std::size_t>(angle)]; }
inline int16_t Cos256(int16_t angle) {
  int i = angle + 90;
  if (i >= 360) i -= 360;
  return sineTable[static_cast<std::size_t>(i)];
}
