// The picture readers on bytes in memory: BSAVE, BMP and PCX headers and pixels, drawn into a target
// that drops whatever falls outside it. LoadImage draws into a layer, DecodePicture into a picture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <span>

namespace media {

// The codes LoadImage gives.
constexpr int16_t kPictureOk = 0;
constexpr int16_t kPictureReadError = 2;  // the header ends before it is complete
constexpr int16_t kPictureBadFormat = 3;

// A destination of width x height bytes with the picture's top-left corner at (originX, originY).
struct PictureTarget {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;

  void Put(int col, int row, uint8_t value) const {
    const long x = static_cast<long>(originX) + col;
    const long y = static_cast<long>(originY) + row;
    if (pixels != nullptr && x >= 0 && x < width && y >= 0 && y < height) pixels[y * width + x] = value;
  }
  // Screen pictures are copied byte after byte from the origin's byte onward, rows running on: count
  // bytes from offset on, those outside the destination dropped.
  void PutLinearRun(long offset, const uint8_t* bytes, long count) const {
    if (pixels == nullptr) return;
    long at = static_cast<long>(originY) * width + originX + offset;
    const long end = std::min(at + count, static_cast<long>(width) * height);
    if (at < 0) {
      bytes -= at;
      at = 0;
    }
    if (at < end) std::memcpy(pixels + at, bytes, static_cast<size_t>(end - at));
  }
};

enum class PictureKind { kBsaveScreen, kBsaveBlock, kBmp, kPcx };

struct PictureHeader {
  PictureKind kind = PictureKind::kBmp;
  int width = 0;   // as reported to the caller
  int height = 0;
};

// The format from the first byte and the header checks of that format (0, 2 or 3).
int16_t ReadPictureHeader(std::span<const uint8_t> file, PictureHeader& header);
// Draws the pixels the file holds (stopping where its data end) and writes its palette, 6-bit, into
// palette when palette is not null. Returns whether the file carried palette bytes.
bool DrawPicture(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
                 uint8_t* palette);

// One format each.
int16_t ReadBsaveHeader(std::span<const uint8_t> file, PictureHeader& header);
bool DrawBsave(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
               uint8_t* palette);
int16_t ReadBmpHeader(std::span<const uint8_t> file, PictureHeader& header);
bool DrawBmp(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
             uint8_t* palette);
int16_t ReadPcxHeader(std::span<const uint8_t> file, PictureHeader& header);
bool DrawPcx(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
             uint8_t* palette);

// 8-bit colour components of BMP and PCX files to the DAC's 6 bits, and back.
constexpr uint8_t To6Bit(uint8_t c) { return static_cast<uint8_t>(c >> 2); }
constexpr uint8_t To8Bit(uint8_t c) { return static_cast<uint8_t>((c & 63) << 2); }

constexpr uint16_t kScreenSegment = 0xA000;
constexpr uint16_t kBlockSegment = 20804;  // what our block pictures carry; readers only see it is not A000h
constexpr uint16_t kBlockOffset = 65090;

}  // namespace media
