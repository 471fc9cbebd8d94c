// The kit's picture files: LoadImage into a layer, SaveImage of a layer's rectangle, and LoadBsaveData
// for the palette file and the saved games.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "media/media.h"
#include "media/media_bytes.h"
#include "media/picture_codec.h"
#include "platform/dos_file.h"
#include "platform/kit.h"

// Moves pictures and BSAVE data between files and memory, leaving the format work to the codec
// functions. A load reads the whole file into memory and checks its header before it touches the
// layer, the palette or the reported size. A save copies the rectangle into its own buffer,
// encodes that in memory and only then opens a file. The picture calls report trouble through the
// kit error and a result code, whereas the data loader hands it to FileFailure.
int16_t LoadImage(int16_t layer, int16_t x, int16_t y, const std::string& fileName, uint8_t* palette,
                  int16_t* outWidth, int16_t* outHeight) {
  using namespace media;
  KitNoteFile(fileName);
  std::vector<uint8_t> file;
  const ReadResult read = ReadFileLimited(fileName, kPictureFileLimit, file);
  if (read != ReadResult::kOk) {
    SetKitError(read == ReadResult::kTooLarge ? kErrBadFormat : kErrOpenFile);
    return 1;
  }
  PictureHeader header;
  const int16_t code = ReadPictureHeader(file, header);
  if (code != kPictureOk) {
    SetKitError(code == kPictureReadError ? kErrReadFile : kErrBadFormat);
    return code;
  }
  // The full size from the header, even when part of the picture is clipped.
  if (outWidth != nullptr) *outWidth = static_cast<int16_t>(header.width);
  if (outHeight != nullptr) *outHeight = static_cast<int16_t>(header.height);
  // Whatever of the picture falls outside the layer is not drawn.
  const PictureTarget target{LayerPixels(layer), kLayerWidth, kLayerHeight, x, y};
  // The result is ignored: a PCX that ends before its palette still counts as loaded, and the
  // caller's palette keeps its old contents.
  DrawPicture(file, header, target, palette);
  if (layer == 0) MarkScreenChanged();
  return 0;
}

int16_t SaveImage(int16_t layer, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::string& fileName,
                  const uint8_t* palette, int16_t format) {
  KitNoteFile(fileName);
  // Both corners belong to the rectangle: x1 = 0 and x2 = 319 give 320 columns, while x2 = x1 - 1
  // gives 0 and ends in the write error below.
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  std::vector<uint8_t> out;
  if (width > 0 && height > 0 && (format == 0 || format == 1)) {
    // Pixels of the rectangle that lie outside the layer are written as colour 0.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // With no layer memory the buffer stays zero and is still saved.
    if (const uint8_t* source = LayerPixels(layer)) {
      for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
          const int px = x1 + col, py = y1 + row;
          if (px >= 0 && px < kLayerWidth && py >= 0 && py < kLayerHeight)
            pixels[static_cast<size_t>(row) * width + col] = source[py * kLayerWidth + px];
        }
      }
    }
    std::array<uint8_t, 768> colours{};
    // A given palette must hold 768 bytes; without one the file gets all zeros.
    if (palette != nullptr) std::memcpy(colours.data(), palette, colours.size());
    out = format == 0 ? EncodeBsavePicture(pixels.data(), width, height, colours.data())
                      : EncodeBmp(pixels.data(), width, height, colours.data());
  }
  // A rectangle the format cannot hold (empty, or a block past 64 KB) and unknown formats write nothing.
  if (out.empty()) {
    SetKitError(kErrWriteFile);
    return 2;
  }
  // The old file is replaced only after the new bytes are complete on disk, so a failed write
  // leaves it intact.
  if (!WriteFileAtomic(fileName, out)) {
    SetKitError(kErrCreateFile);
    return 1;
  }
  return 0;
}

size_t LoadBsaveData(const std::string& fileName, std::span<uint8_t> destination) {
  std::vector<uint8_t> file;
  const ReadResult read = ReadFileLimited(fileName, kBsaveFileLimit, file);
  if (read != ReadResult::kOk) FileFailure(fileName, ReadResultText(read));
  size_t length = 0;
  const char* problem = DecodeBsaveData(file, destination, length);
  if (problem != nullptr) FileFailure(fileName, problem);
  return length;
}

// Takes a host path as it stands, without the DOS path mapping SaveImage goes through, and
// truncates an existing file at once.
bool WriteScreenBmp(const std::string& hostPath) {
  const uint8_t* screen = LayerPixels(0);
  if (screen == nullptr) return false;
  const std::vector<uint8_t> bmp = EncodeBmp(screen, kLayerWidth, kLayerHeight, KitDac());
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  // Closing flushes the buffered bytes, so a late write error shows in the state tested next.
  out.close();
  return static_cast<bool>(out);
}
