// The icon: a brick wall with the game's red banner and its initial, in the palette of the game; written as
// an uncompressed PNG (stored deflate blocks), which every desktop reads and needs no library here.
#include "tools/data/icon.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "tools/data/art.h"

namespace art {
namespace {

Canvas DrawIcon(int size) {
  Canvas c(size, size, 0);
  // Bricks: rows of four, every other row shifted by half a brick, mortar between them.
  const int brickH = size / 8;
  const int brickW = size / 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int row = y / brickH;
      const int shifted = x + (row % 2) * brickW / 2;
      const bool mortar = y % brickH == 0 || shifted % brickW == 0;
      const double light = 0.35 + 0.3 * Hash(shifted / brickW, row, 7) + 0.1 * Hash(x, y, 3);
      c.At(x, y) = mortar ? Shade(kGrey, 0.35) : ShadeDither(kBrick, light, x, y);
    }
  }
  // The banner, lit from the left, with the initial on it.
  const int left = size / 4, right = size - size / 4, top = size / 10, bottom = size - size / 8;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const double fold = 0.45 + 0.35 * static_cast<double>(right - x) / (right - left);
      c.At(x, y) = ShadeDither(kRed, fold, x, y);
    }
  }
  c.FillRect(left - 2, top - 2, right + 1, top, Shade(kWood, 0.6));
  const int scale = std::max(1, size / 16);
  DrawTitle(c, "B", (size - TitleWidth("B", scale)) / 2, (top + bottom) / 2 - 7 * scale / 2, scale, kAmber, 0);
  return c;
}

uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i;
      for (int k = 0; k < 8; ++k) v = (v & 1) != 0 ? 0xEDB88320u ^ (v >> 1) : v >> 1;
      t[i] = v;
    }
    return t;
  }();
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

bool WriteIconPng(const std::string& path, int size) {
  const Canvas icon = DrawIcon(size);
  const std::array<uint8_t, 768> palette = BuildPalette();
  // Rows of RGB, each after its filter byte (0, none).
  std::vector<uint8_t> raw;
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = &palette[static_cast<size_t>(icon.Get(x, y)) * 3];
      for (int k = 0; k < 3; ++k) raw.push_back(static_cast<uint8_t>((p[k] << 2) | (p[k] >> 4)));
    }
  }
  // A zlib stream of stored blocks, then the Adler-32 of the rows.
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(size));
  Put32(header, static_cast<uint32_t>(size));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return (std::fclose(f) == 0) && ok;
}

}  // namespace art
