// PCX pictures (ZSoft, version 5, run-length, 8 bits, one plane): runs may carry on past the end of a
// line into the next, and the 256-colour palette follows the runs after one marker byte.
#include <algorithm>

#include "media/media_bytes.h"
#include "media/picture_codec.h"

namespace media {
namespace {
constexpr size_t kHeaderBytes = 128;
}

int16_t ReadPcxHeader(std::span<const uint8_t> file, PictureHeader& header) {
  if (!Has(file, 0, kHeaderBytes)) return kPictureReadError;
  if (file[1] != 5 || file[2] != 1 || file[3] != 8) return kPictureBadFormat;
  const auto width = static_cast<int16_t>(Get16(file, 8) - Get16(file, 4) + 1);
  const auto height = static_cast<int16_t>(Get16(file, 10) - Get16(file, 6) + 1);
  if (width <= 0 || height <= 0) return kPictureBadFormat;
  header.kind = PictureKind::kPcx;
  header.width = width;
  header.height = height;
  return kPictureOk;
}

bool DrawPcx(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
             uint8_t* palette) {
  // Each line holds width bytes rounded up to even; pixels run on from one line into the next.
  const long lineBytes = header.width + (header.width & 1);
  const long total = lineBytes * header.height;
  long done = 0;
  size_t at = kHeaderBytes;
  auto put = [&](uint8_t value) {
    target.Put(static_cast<int>(done % lineBytes), static_cast<int>(done / lineBytes), value);
    ++done;
  };
  while (done < total && at < file.size()) {
    const uint8_t b = file[at++];
    if (b >= 0xC0) {
      if (at >= file.size()) break;
      const uint8_t value = file[at++];
      // A run longer than what is left of the picture stops at its last pixel.
      const long count = std::min<long>(b - 0xC0, total - done);
      for (long i = 0; i < count; ++i) put(value);
    } else {
      put(b);
    }
  }
  ++at;  // the palette marker, not checked
  if (at >= file.size()) return false;
  const size_t count = std::min<size_t>(768, file.size() - at);
  if (palette != nullptr) {
    for (size_t i = 0; i < count; ++i) palette[i] = To6Bit(file[at + i]);
  }
  return true;
}

}  // namespace media
