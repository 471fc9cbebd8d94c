// The 16-bit arithmetic of the design made visible: wrapping, truncating division, rounding halves to even.
#pragma once

#include <cmath>
#include <cstdint>

// The low 16 bits of a value, as a signed 16-bit number.
constexpr int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }
// Integer division truncating toward zero (the \ of the design).
constexpr int32_t DivTrunc(int32_t a, int32_t b) { return a / b; }
// Real to integer: the nearest integer, halves to the even neighbour.
inline int32_t RoundHalfEven(double v) {
  double f = std::floor(v);
  const double d = v - f;
  if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
  return static_cast<int32_t>(f);
}
