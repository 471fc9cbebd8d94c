// Whole-degree sine scaled by 256, one table made by its rule at compile time: entry a is
// floor(256 sin(a * 3.14159 / 180)). The game turns by it and the level compiler checks views with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sine_rule {

// sin(x) by its power series; double precision over 0..2pi is far closer than the table needs (no entry lies
// within 1e-9 of a step), and the table test checks every entry against the library's sine.
constexpr double SeriesSine(double x) {
  double term = x;
  double sum = x;
  for (int n = 1; n < 40; ++n) {
    term *= -x * x / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

constexpr double FloorToWhole(double v) {
  const auto whole = static_cast<double>(static_cast<long long>(v));
  return whole > v ? whole - 1.0 : whole;
}

constexpr std::array<int16_t, 360> MakeSineTable() {
  std::array<int16_t, 360> table{};
  for (int a = 0; a < 360; ++a) {
    // The 3.14159 (a little under pi) is what makes 30 give 127 but 150 give 128.
    const double radians = static_cast<double>(a) * 3.14159 / 180.0;
    table[static_cast<std::size_t>(a)] = static_cast<int16_t>(FloorToWhole(256.0 * SeriesSine(radians)));
  }
  return table;
}

}  // namespace sine_rule

inline constexpr std::array<int16_t, 360> kSineTable = sine_rule::MakeSineTable();
static_assert(kSineTable[90] == 255 && kSineTable[270] == -256 && kSineTable[30] == 127 && kSineTable[150] == 128);

// Any whole number of degrees, reduced into 0..359 first (for callers whose angles are not yet reduced).
constexpr int16_t SineOfDegrees(int32_t degrees) {
  return kSineTable[static_cast<std::size_t>((degrees % 360 + 360) % 360)];
}
constexpr int16_t CosineOfDegrees(int32_t degrees) { return SineOfDegrees(degrees + 90); }
