// FLI frames decoded: the frame and chunk headers, and the colour, line-delta, black, byte-run and copy
// chunks as the published format defines them.
#include <algorithm>
#include <cstring>

#include "media/fli_codec.h"
#include "media/media_bytes.h"

namespace media {
namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr size_t kFrameBytes = 64000;
}  // namespace

int16_t ReadFliHeader(std::span<const uint8_t> file, FliHeader& header) {
  if (!Has(file, 0, 18)) return kFliReadError;
  if (Get16(file, 4) != kFliMagic || Get16(file, 8) != kWidth || Get16(file, 10) != kHeight ||
      Get16(file, 12) != 8)
    return kFliBadFormat;
  header.frames = Get16(file, 6);
  header.delay = Get16(file, 16);
  return 0;
}

void ApplyFliColour(std::span<const uint8_t> data, uint8_t* palette) {
  if (!Has(data, 0, 2)) return;
  const unsigned packets = Get16(data, 0);
  size_t at = 2;
  unsigned index = 0;
  for (unsigned p = 0; p < packets && Has(data, at, 2); ++p) {
    index += data[at];
    const unsigned count = data[at + 1] == 0 ? 256 : data[at + 1];
    at += 2;
    for (unsigned i = 0; i < count && Has(data, at, 3); ++i, ++index, at += 3) {
      if (index > 255) continue;  // past the last entry: nothing to change
      // The DAC keeps six bits of each component.
      palette[3 * index] = data[at] & 63;
      palette[3 * index + 1] = data[at + 1] & 63;
      palette[3 * index + 2] = data[at + 2] & 63;
    }
  }
}

void ApplyFliLineDelta(std::span<const uint8_t> data, uint8_t* pixels) {
  if (!Has(data, 0, 4)) return;
  unsigned y = Get16(data, 0);
  const unsigned lines = Get16(data, 2);
  size_t at = 4;
  for (unsigned line = 0; line < lines && y < kHeight && at < data.size(); ++line, ++y) {
    uint8_t* row = pixels + y * kWidth;
    const unsigned packets = data[at++];
    unsigned x = 0;
    for (unsigned p = 0; p < packets && Has(data, at, 2); ++p) {
      x += data[at];
      const auto size = static_cast<int8_t>(data[at + 1]);
      at += 2;
      if (size > 0) {  // size bytes as they are
        const size_t count = std::min<size_t>(static_cast<size_t>(size), data.size() - at);
        for (size_t i = 0; i < count; ++i, ++x)
          if (x < kWidth) row[x] = data[at + i];
        at += count;
      } else if (size < 0) {  // one byte repeated -size times
        if (at >= data.size()) break;
        const uint8_t value = data[at++];
        for (int i = 0; i < -size; ++i, ++x)
          if (x < kWidth) row[x] = value;
      }
    }
  }
}

void ApplyFliByteRun(std::span<const uint8_t> data, uint8_t* pixels) {
  // The packet count that opens each line is not needed: a line ends when it has 320 pixels.
  size_t at = 0;
  for (int y = 0; y < kHeight && at < data.size(); ++y) {
    uint8_t* row = pixels + y * kWidth;
    ++at;
    int x = 0;
    while (x < kWidth && at < data.size()) {
      const auto size = static_cast<int8_t>(data[at++]);
      if (size >= 0) {  // the next byte repeated size times
        if (at >= data.size()) break;
        const uint8_t value = data[at++];
        for (int i = 0; i < size; ++i, ++x)
          if (x < kWidth) row[x] = value;
      } else {  // -size bytes as they are
        const size_t count = std::min<size_t>(static_cast<size_t>(-size), data.size() - at);
        for (size_t i = 0; i < count; ++i, ++x)
          if (x < kWidth) row[x] = data[at + i];
        at += count;
      }
    }
  }
}

void ApplyFliCopy(std::span<const uint8_t> data, uint8_t* pixels) {
  std::memcpy(pixels, data.data(), std::min(kFrameBytes, data.size()));
}

FliFrameResult DecodeFliFrame(std::span<const uint8_t> file, size_t& pos, uint8_t* pixels, uint8_t* palette,
                              bool& paletteChanged, std::vector<uint16_t>* types) {
  paletteChanged = false;
  const size_t start = pos;
  if (!Has(file, start, kFliFrameHeaderBytes)) return FliFrameResult::kReadError;
  const uint32_t frameSize = Get32(file, start);
  const size_t frameEnd = start + std::max<size_t>(frameSize, kFliFrameHeaderBytes);
  pos = start + frameSize;
  if (Get16(file, start + 4) != kFliFrameMagic) return FliFrameResult::kSkipped;
  const unsigned chunks = Get16(file, start + 6);
  size_t at = start + kFliFrameHeaderBytes;
  for (unsigned c = 0; c < chunks && at < frameEnd; ++c) {
    if (!Has(file, at, kFliChunkHeaderBytes)) return FliFrameResult::kReadError;
    const uint32_t chunkSize = Get32(file, at);
    const uint16_t type = Get16(file, at + 4);
    if (types != nullptr) types->push_back(type);
    if (type != kFliColour && type != kFliLineDelta && type != kFliBlack && type != kFliByteRun &&
        type != kFliCopy)
      return FliFrameResult::kSkipped;
    // A chunk's data never reach past its frame, the file, or the 64 KB chunk buffer.
    const size_t dataAt = at + kFliChunkHeaderBytes;
    const size_t claimed = chunkSize < kFliChunkHeaderBytes ? 0 : chunkSize - kFliChunkHeaderBytes;
    const size_t room = std::min({frameEnd - std::min(frameEnd, dataAt), file.size() - std::min(file.size(), dataAt),
                                  kFliChunkBufferBytes});
    const size_t length = std::min(claimed, room);
    const std::span<const uint8_t> data = file.subspan(std::min(file.size(), dataAt), length);
    switch (type) {
      case kFliColour:
        ApplyFliColour(data, palette);
        paletteChanged = true;
        break;
      case kFliLineDelta: ApplyFliLineDelta(data, pixels); break;
      case kFliBlack: std::memset(pixels, 0, kFrameBytes); break;
      case kFliByteRun: ApplyFliByteRun(data, pixels); break;
      case kFliCopy: ApplyFliCopy(data, pixels); break;
      default: break;
    }
    // A chunk smaller than its own header, or one cut short, is the last of its frame.
    if (chunkSize < kFliChunkHeaderBytes || length < claimed) break;
    at = dataAt + length;
  }
  return FliFrameResult::kShown;
}

}  // namespace media
