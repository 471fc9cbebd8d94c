// Little-endian fields of the file formats: bounded reads from a byte span, appends to a byte vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace media {

// True when n bytes starting at pos lie inside the data.
inline bool Has(std::span<const uint8_t> data, size_t pos, size_t n) { return pos <= data.size() && n <= data.size() - pos; }

inline uint16_t Get16(std::span<const uint8_t> data, size_t pos) {
  return static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
}
inline uint32_t Get32(std::span<const uint8_t> data, size_t pos) {
  return static_cast<uint32_t>(data[pos]) | (static_cast<uint32_t>(data[pos + 1]) << 8) |
         (static_cast<uint32_t>(data[pos + 2]) << 16) | (static_cast<uint32_t>(data[pos + 3]) << 24);
}

inline void Put8(std::vector<uint8_t>& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
inline void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Set16(std::vector<uint8_t>& out, size_t pos, unsigned v) {
  out[pos] = static_cast<uint8_t>(v);
  out[pos + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Set32(std::vector<uint8_t>& out, size_t pos, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[pos + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace media
