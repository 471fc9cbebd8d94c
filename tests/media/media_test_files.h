// Small builders of picture, sound and animation files for the media tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace media_test {

inline void Put16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
inline void Set16(std::vector<uint8_t>& v, size_t at, unsigned x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}
inline void Set32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A palette whose every entry differs: (i & 63, (i * 5) & 63, (i >> 2)).
inline std::array<uint8_t, 768> TestPalette() {
  std::array<uint8_t, 768> p{};
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = static_cast<uint8_t>(i & 63);
    p[3 * i + 1] = static_cast<uint8_t>((i * 5) & 63);
    p[3 * i + 2] = static_cast<uint8_t>(i >> 2);
  }
  return p;
}

// A picture with a pattern that depends on position and seed.
inline std::vector<uint8_t> Pattern(int width, int height, int seed) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(x * 3 + y * 7 + seed);
  return px;
}

// A BSAVE container header with the given segment and length.
inline std::vector<uint8_t> BsaveHeader(uint16_t segment, uint16_t offset, uint16_t length) {
  std::vector<uint8_t> v{0xFD};
  Put16(v, segment);
  Put16(v, offset);
  Put16(v, length);
  return v;
}

// A 128-byte PCX header for a width x height picture; the caller appends runs, 0Ch and the palette.
inline std::vector<uint8_t> PcxHeader(int width, int height) {
  std::vector<uint8_t> v(128, 0);
  v[0] = 0x0A;
  v[1] = 5;
  v[2] = 1;
  v[3] = 8;
  Set16(v, 8, static_cast<unsigned>(width - 1));
  Set16(v, 10, static_cast<unsigned>(height - 1));
  v[65] = 1;
  Set16(v, 66, static_cast<unsigned>(width + (width & 1)));
  return v;
}

// Whether a program can be found on the PATH.
inline bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace media_test
