// BSAVE containers and pictures: the 7-byte header (FDh, segment, offset, length), screen pictures
// (segment A000h), block pictures, and the palette that may follow the data.
#include <algorithm>
#include <cstring>

#include "media/media.h"
#include "media/media_bytes.h"
#include "media/picture_codec.h"

namespace media {
namespace {
constexpr size_t kHeaderBytes = 7;

std::vector<uint8_t> Container(uint16_t segment, uint16_t offset, std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + data.size() + 768);
  Put8(out, 0xFD);
  Put16(out, segment);
  Put16(out, offset);
  Put16(out, static_cast<unsigned>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}
}  // namespace

int16_t ReadBsaveHeader(std::span<const uint8_t> file, PictureHeader& header) {
  // The header and the first four data bytes are read before anything is drawn.
  if (!Has(file, 0, kHeaderBytes + 4)) return kPictureReadError;
  if (Get16(file, 1) == kScreenSegment) {
    header.kind = PictureKind::kBsaveScreen;
    header.width = 320;
    header.height = 200;
  } else {
    header.kind = PictureKind::kBsaveBlock;
    header.width = Get16(file, 7) / 8;
    header.height = Get16(file, 9);
  }
  return kPictureOk;
}

bool DrawBsave(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
               uint8_t* palette) {
  const size_t length = Get16(file, 5);
  if (header.kind == PictureKind::kBsaveScreen) {
    // L bytes from the layer byte of the origin; a file that ends early stops the copy.
    const size_t available = std::min(length, file.size() - kHeaderBytes);
    target.PutLinearRun(0, file.data() + kHeaderBytes, static_cast<long>(available));
  } else {
    size_t at = kHeaderBytes + 4;
    for (int row = 0; row < header.height && at < file.size(); ++row) {
      for (int col = 0; col < header.width && at < file.size(); ++col) target.Put(col, row, file[at++]);
    }
  }
  // A file longer or shorter than its header says has a palette where the data end.
  const size_t paletteAt = kHeaderBytes + length;
  if (paletteAt >= file.size()) return false;
  const size_t count = std::min<size_t>(768, file.size() - paletteAt);
  if (palette != nullptr) std::memcpy(palette, file.data() + paletteAt, count);
  return true;
}

}  // namespace media

const char* DecodeBsaveData(std::span<const uint8_t> file, std::span<uint8_t> destination, size_t& length) {
  length = 0;
  if (file.size() < 7) return "Input past end of file";
  const size_t stored = static_cast<size_t>(file[5] | (file[6] << 8));
  if (stored > destination.size()) return "Data longer than its buffer";
  if (file.size() < 7 + stored) return "Input past end of file";
  std::memcpy(destination.data(), file.data() + 7, stored);
  length = stored;
  return nullptr;
}

std::vector<uint8_t> EncodeBsaveData(std::span<const uint8_t> data) {
  if (data.size() > 0xFFFF) return {};
  return media::Container(0, 0, data);
}

std::vector<uint8_t> EncodeBsavePicture(const uint8_t* pixels, int width, int height, const uint8_t* palette) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width == 320 && height == 200) {
    out = media::Container(media::kScreenSegment, 0, std::span<const uint8_t>(pixels, count));
  } else {
    if (count + 4 > 0xFFFF || width * 8 > 0xFFFF) return out;
    std::vector<uint8_t> block;
    block.reserve(count + 4);
    media::Put16(block, static_cast<unsigned>(width * 8));
    media::Put16(block, static_cast<unsigned>(height));
    block.insert(block.end(), pixels, pixels + count);
    out = media::Container(media::kBlockSegment, media::kBlockOffset, block);
  }
  if (palette != nullptr) out.insert(out.end(), palette, palette + 768);
  return out;
}
