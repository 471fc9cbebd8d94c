// The animation format on bytes in memory: the FLI header, one frame's chunks decoded onto a 320x200
// picture and a 6-bit palette, and the chunk types the player accepts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace media {

constexpr int16_t kFliReadError = 3;  // "General file reading error"
constexpr int16_t kFliBadFormat = 4;  // "Unknown or bad file format"
constexpr size_t kFliHeaderBytes = 128;
constexpr size_t kFliFrameHeaderBytes = 16;
constexpr size_t kFliChunkHeaderBytes = 6;
constexpr size_t kFliChunkBufferBytes = 65536;  // the player's chunk buffer: no chunk holds more
constexpr uint16_t kFliMagic = 0xAF11;
constexpr uint16_t kFliFrameMagic = 0xF1FA;

enum FliChunkType : uint16_t {
  kFliColour = 11,     // 64-level colour packets
  kFliLineDelta = 12,  // changed lines against the previous frame
  kFliBlack = 13,      // every pixel colour 0
  kFliByteRun = 15,    // the whole frame, run-length coded
  kFliCopy = 16,       // the whole frame, 64000 bytes as they are
};

struct FliHeader {
  uint16_t frames = 0;
  uint16_t delay = 0;  // vertical retraces after each frame
};
// 0; 3 when the file ends inside the header; 4 for a magic other than AF11h, a size other than 320x200 or
// a depth other than 8.
int16_t ReadFliHeader(std::span<const uint8_t> file, FliHeader& header);

enum class FliFrameResult {
  kShown,      // the frame was decoded: the player shows it
  kSkipped,    // no F1FAh, or a chunk of a type the player does not know: the player goes on to the next
  kReadError,  // the file ends inside a frame or chunk header
};
// Decodes the frame at pos onto pixels (64000 bytes) and palette (768 bytes, 6-bit); paletteChanged is
// set when a colour chunk was applied. pos moves to the frame's start plus its size. The types of the
// chunks met are appended to types when it is not null.
FliFrameResult DecodeFliFrame(std::span<const uint8_t> file, size_t& pos, uint8_t* pixels, uint8_t* palette,
                              bool& paletteChanged, std::vector<uint16_t>* types = nullptr);

// The chunk decoders, each stopping where its data end and never writing outside the frame.
void ApplyFliColour(std::span<const uint8_t> data, uint8_t* palette);
void ApplyFliLineDelta(std::span<const uint8_t> data, uint8_t* pixels);
void ApplyFliByteRun(std::span<const uint8_t> data, uint8_t* pixels);
void ApplyFliCopy(std::span<const uint8_t> data, uint8_t* pixels);

// The chunk encoders of the writer (data only, without the 6-byte chunk header). The line-delta and
// byte-run encoders return false when the frame does not fit their packet counts.
std::vector<uint8_t> EncodeFliColour(const uint8_t* palette, const uint8_t* previous);  // previous null: all
bool EncodeFliLineDelta(const uint8_t* pixels, const uint8_t* previous, std::vector<uint8_t>& out);
bool EncodeFliByteRun(const uint8_t* pixels, std::vector<uint8_t>& out);

}  // namespace media
