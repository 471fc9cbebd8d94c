// brask-media convert: any picture LoadImage reads to a BSAVE picture or a BMP, optionally brought into
// another palette by nearest colour.
#include <array>

#include "media_tool.h"

namespace {
// The palette of a palette file (a BSAVE container of exactly 768 bytes) or of any picture that has one.
bool ReadPaletteFile(const std::string& name, std::array<uint8_t, 768>& palette, std::string& reason) {
  std::vector<uint8_t> file;
  if (!ReadHostFile(name, file)) {
    reason = "cannot open file";
    return false;
  }
  if (file.size() == 775 && file[0] == 0xFD && (file[5] | file[6] << 8) == 768) {
    std::copy(file.begin() + 7, file.end(), palette.begin());
    return true;
  }
  Picture picture;
  if (!DecodePicture(file, picture, reason)) return false;
  if (!picture.hasPalette) {
    reason = "has no palette";
    return false;
  }
  palette = picture.palette;
  return true;
}

// Each colour of the picture's palette goes to the nearest colour of the new one (lowest index on ties).
void Remap(Picture& picture, const std::array<uint8_t, 768>& target) {
  std::array<uint8_t, 256> to{};
  for (int i = 0; i < 256; ++i) {
    long best = -1;
    for (int j = 0; j < 256; ++j) {
      long d = 0;
      for (int c = 0; c < 3; ++c) {
        const long diff = static_cast<long>(picture.palette[3 * i + c]) - target[3 * j + c];
        d += diff * diff;
      }
      if (best < 0 || d < best) {
        best = d;
        to[i] = static_cast<uint8_t>(j);
      }
    }
  }
  for (uint8_t& p : picture.pixels) p = to[p];
  picture.palette = target;
}
}  // namespace

int ConvertCommand(const std::string& in, const std::string& out, bool noPalette, const std::string& paletteFile) {
  std::vector<uint8_t> file;
  if (!ReadHostFile(in, file)) return Fail(in, "cannot open file");
  Picture picture;
  std::string reason;
  if (!DecodePicture(file, picture, reason)) return Fail(in, reason);
  if (!paletteFile.empty()) {
    std::array<uint8_t, 768> target{};
    if (!ReadPaletteFile(paletteFile, target, reason)) return Fail(paletteFile, reason);
    if (picture.hasPalette) {
      Remap(picture, target);
    } else {
      picture.palette = target;  // a picture without colours of its own takes the palette as it is
      picture.hasPalette = true;
    }
  }
  const std::string ext = LowerExtension(out);
  std::vector<uint8_t> bytes;
  if (ext == ".bsv") {
    bytes = EncodeBsavePicture(picture.pixels.data(), picture.width, picture.height,
                               picture.hasPalette && !noPalette ? picture.palette.data() : nullptr);
    if (bytes.empty()) return Fail(out, "too large for a block picture (width x height + 4 must fit in 65535 bytes)");
  } else if (ext == ".bmp") {
    if (!picture.hasPalette) return Fail(in, "has no palette for a BMP (give one with --palette)");
    bytes = EncodeBmp(picture.pixels.data(), picture.width, picture.height, picture.palette.data());
    if (bytes.empty()) return Fail(out, "picture too large for a BMP");
  } else {
    return Fail(out, "the output name must end in .bsv or .bmp");
  }
  if (!WriteHostFile(out, bytes)) return Fail(out, "cannot write file");
  return 0;
}
