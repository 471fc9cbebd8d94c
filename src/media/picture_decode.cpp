// Any picture LoadImage reads, chosen by its first byte, drawn into a target or decoded whole for the tools.
#include "media/media.h"
#include "media/picture_codec.h"

namespace media {

int16_t ReadPictureHeader(std::span<const uint8_t> file, PictureHeader& header) {
  if (file.empty()) return kPictureReadError;
  switch (file[0]) {
    case 0xFD: return ReadBsaveHeader(file, header);
    case 0x42: return ReadBmpHeader(file, header);
    case 0x0A: return ReadPcxHeader(file, header);
    default: return kPictureBadFormat;
  }
}

bool DrawPicture(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
                 uint8_t* palette) {
  switch (header.kind) {
    case PictureKind::kBsaveScreen:
    case PictureKind::kBsaveBlock: return DrawBsave(file, header, target, palette);
    case PictureKind::kBmp: return DrawBmp(file, header, target, palette);
    case PictureKind::kPcx: return DrawPcx(file, header, target, palette);
  }
  return false;
}

}  // namespace media

bool DecodePicture(std::span<const uint8_t> file, Picture& out, std::string& reason) {
  using namespace media;
  PictureHeader header;
  const int16_t code = ReadPictureHeader(file, header);
  if (code == kPictureReadError) {
    reason = "file ends inside its header";
    return false;
  }
  if (code != kPictureOk) {
    reason = "unknown or bad picture format";
    return false;
  }
  // The tools hold the whole picture in memory; a header asking for more than any art needs is refused.
  constexpr long kMostPixels = 4096L * 4096L;
  if (static_cast<long>(header.width) * header.height > kMostPixels) {
    reason = "picture larger than 4096x4096 pixels";
    return false;
  }
  out = Picture{};
  out.width = header.width;
  out.height = header.height;
  out.pixels.assign(static_cast<size_t>(header.width) * static_cast<size_t>(header.height), 0);
  PictureTarget target{out.pixels.data(), header.width, header.height, 0, 0};
  out.hasPalette = DrawPicture(file, header, target, out.palette.data());
  return true;
}
