// What the picture fuzz targets share: the file drawn into a layer at an origin taken from the input, as
// LoadImage draws it, and decoded whole, as the tools decode it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/media.h"
#include "media/picture_codec.h"

inline void FuzzPicture(const uint8_t* data, size_t size, uint8_t formatByte) {
  if (size < 2) return;
  const int x = static_cast<int8_t>(data[0]) * 3;
  const int y = static_cast<int8_t>(data[1]) * 2;
  std::vector<uint8_t> file(data + 2, data + size);
  if (!file.empty()) file[0] = formatByte;
  std::vector<uint8_t> layer(64000, 0);
  std::array<uint8_t, 768> palette{};
  media::PictureHeader header;
  if (media::ReadPictureHeader(file, header) != media::kPictureOk) return;
  media::DrawPicture(file, header, media::PictureTarget{layer.data(), 320, 200, x, y}, palette.data());
  // Whole decodes of huge headers only cost time: the layer draw above walks the same code.
  if (static_cast<long>(header.width) * header.height > (1L << 20)) return;
  Picture picture;
  std::string reason;
  DecodePicture(file, picture, reason);
}
