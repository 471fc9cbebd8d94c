// BMP pictures, 8 bits a pixel, uncompressed: the header checks, the 256-entry colour table, rows
// bottom-up; and the writer of the screenshot layout.
#include "media/media.h"
#include "media/media_bytes.h"
#include "media/picture_codec.h"

namespace media {
namespace {
constexpr size_t kHeaderBytes = 54;
constexpr size_t kPixelsAt = 1078;  // the pixel-data offset of the file is not looked at

// A row holds width bytes, and one more when width is odd.
int RowBytes(int width) { return width + (width & 1); }
}  // namespace

int16_t ReadBmpHeader(std::span<const uint8_t> file, PictureHeader& header) {
  if (!Has(file, 0, kHeaderBytes)) return kPictureReadError;
  if (file[1] != 'M') return kPictureBadFormat;
  const auto width = static_cast<int16_t>(Get16(file, 18));
  const auto height = static_cast<int16_t>(Get16(file, 22));
  if (height <= 0) return kPictureBadFormat;  // rows must be stored bottom-up
  if (Get16(file, 26) != 1 || Get16(file, 28) != 8 || Get32(file, 30) != 0) return kPictureBadFormat;
  if (width <= 0) return kPictureBadFormat;
  header.kind = PictureKind::kBmp;
  header.width = width;
  header.height = height;
  return kPictureOk;
}

bool DrawBmp(std::span<const uint8_t> file, const PictureHeader& header, const PictureTarget& target,
             uint8_t* palette) {
  bool found = false;
  for (size_t i = 0; i < 256 && Has(file, kHeaderBytes + 4 * i, 4); ++i) {
    const size_t at = kHeaderBytes + 4 * i;
    if (palette != nullptr) {
      palette[3 * i] = To6Bit(file[at + 2]);
      palette[3 * i + 1] = To6Bit(file[at + 1]);
      palette[3 * i + 2] = To6Bit(file[at]);
    }
    found = true;
  }
  const int rowBytes = RowBytes(header.width);
  size_t at = kPixelsAt;
  for (int row = header.height - 1; row >= 0 && at < file.size(); --row) {
    for (int col = 0; col < rowBytes && at < file.size(); ++col) target.Put(col, row, file[at++]);
  }
  return found;
}

}  // namespace media

std::vector<uint8_t> EncodeBmp(const uint8_t* pixels, int width, int height, const uint8_t* palette) {
  using namespace media;
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return out;
  // Rows of odd width get one pad byte, so that our own reader, which takes it, reads them back.
  const int rowBytes = RowBytes(width);
  const auto imageBytes = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(height);
  out.reserve(kPixelsAt + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, imageBytes + kPixelsAt);
  Put32(out, 0);
  Put32(out, kPixelsAt);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, 3790);
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  for (int i = 0; i < 256; ++i) {
    Put8(out, To8Bit(palette[3 * i + 2]));
    Put8(out, To8Bit(palette[3 * i + 1]));
    Put8(out, To8Bit(palette[3 * i]));
    Put8(out, 0);
  }
  for (int row = height - 1; row >= 0; --row) {
    const uint8_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
    out.insert(out.end(), line, line + width);
    if (rowBytes != width) out.push_back(0);
  }
  return out;
}
