// The FLI writer: a 128-byte header and one frame per picture, each frame carrying the smallest of the
// published chunk encodings (colour packets for palette changes; byte-run, line-delta, black or copy).
#include <algorithm>
#include <cstring>

#include "media/fli_codec.h"
#include "media/media.h"
#include "media/media_bytes.h"

namespace media {
namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr size_t kFrameBytes = 64000;
constexpr int kLongestPacket = 127;

// Length of the run of equal bytes starting at i, at most limit.
int RunLength(const uint8_t* row, int i, int end, int limit) {
  int n = 1;
  while (i + n < end && n < limit && row[i + n] == row[i]) ++n;
  return n;
}

// Packets for the columns [begin, end) of one line of the delta: runs of four or more repeat a byte,
// the rest go as they are. The first packet skips `skip` columns. Returns the packets written.
int DeltaPackets(const uint8_t* row, int begin, int end, int skip, std::vector<uint8_t>& out) {
  int packets = 0;
  int i = begin;
  while (i < end) {
    const int run = RunLength(row, i, end, kLongestPacket);
    Put8(out, static_cast<unsigned>(skip));
    skip = 0;
    ++packets;
    if (run >= 4) {
      Put8(out, static_cast<uint8_t>(-run));
      Put8(out, row[i]);
      i += run;
      continue;
    }
    int n = 0;
    while (i + n < end && n < kLongestPacket && RunLength(row, i + n, end, 4) < 4) ++n;
    Put8(out, static_cast<unsigned>(n));
    out.insert(out.end(), row + i, row + i + n);
    i += n;
  }
  return packets;
}

void PutChunk(std::vector<uint8_t>& frame, uint16_t type, const std::vector<uint8_t>& data) {
  // Chunks are kept to an even length, as the format's own tools write them.
  const size_t padded = data.size() + (data.size() & 1);
  Put32(frame, static_cast<uint32_t>(kFliChunkHeaderBytes + padded));
  Put16(frame, type);
  frame.insert(frame.end(), data.begin(), data.end());
  if (padded != data.size()) frame.push_back(0);
}
}  // namespace

std::vector<uint8_t> EncodeFliColour(const uint8_t* palette, const uint8_t* previous) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  unsigned packets = 0;
  int last = 0;  // the entry after the previous packet
  int i = 0;
  while (i < 256) {
    auto same = [&](int k) { return previous != nullptr && std::memcmp(palette + 3 * k, previous + 3 * k, 3) == 0; };
    if (same(i)) {
      ++i;
      continue;
    }
    int end = i;
    while (end < 256 && !same(end)) ++end;
    Put8(out, static_cast<unsigned>(i - last));
    Put8(out, static_cast<unsigned>((end - i) & 0xFF));  // 0 stands for all 256
    for (int k = i; k < end; ++k)
      for (int c = 0; c < 3; ++c) Put8(out, palette[3 * k + c] & 63u);
    ++packets;
    last = end;
    i = end;
  }
  if (packets == 0) return {};
  Set16(out, 0, packets);
  return out;
}

bool EncodeFliLineDelta(const uint8_t* pixels, const uint8_t* previous, std::vector<uint8_t>& out) {
  out.clear();
  auto rowChanged = [&](int y) { return std::memcmp(pixels + y * kWidth, previous + y * kWidth, kWidth) != 0; };
  int top = 0;
  while (top < kHeight && !rowChanged(top)) ++top;
  if (top == kHeight) return false;  // nothing changed: no chunk at all
  int bottom = kHeight - 1;
  while (!rowChanged(bottom)) --bottom;
  Put16(out, static_cast<unsigned>(top));
  Put16(out, static_cast<unsigned>(bottom - top + 1));
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* row = pixels + y * kWidth;
    const uint8_t* old = previous + y * kWidth;
    const size_t countAt = out.size();
    Put8(out, 0);
    int packets = 0;
    int x = 0;  // the column after the last packet
    for (;;) {
      int c = x;
      while (c < kWidth && row[c] == old[c]) ++c;
      if (c == kWidth) break;
      int skip = c - x;
      if (skip > 255) {  // a skip byte reaches 255 columns: repeat one unchanged pixel to go further
        Put8(out, 255);
        Put8(out, static_cast<uint8_t>(-1));
        Put8(out, row[x + 255]);
        ++packets;
        x += 256;
        skip = c - x;
      }
      // Changed columns closer than three apart go in one stretch.
      int end = c + 1;
      for (;;) {
        while (end < kWidth && row[end] != old[end]) ++end;
        int next = end;
        while (next < kWidth && next - end < 3 && row[next] == old[next]) ++next;
        if (next < kWidth && next - end < 3 && row[next] != old[next]) {
          end = next;
          continue;
        }
        break;
      }
      packets += DeltaPackets(row, c, end, skip, out);
      x = end;
    }
    if (packets > 255) return false;
    out[countAt] = static_cast<uint8_t>(packets);
  }
  return true;
}

bool EncodeFliByteRun(const uint8_t* pixels, std::vector<uint8_t>& out) {
  out.clear();
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t* row = pixels + y * kWidth;
    const size_t countAt = out.size();
    Put8(out, 0);
    int packets = 0;
    int i = 0;
    while (i < kWidth) {
      const int run = RunLength(row, i, kWidth, kLongestPacket);
      ++packets;
      if (run >= 3) {
        Put8(out, static_cast<unsigned>(run));
        Put8(out, row[i]);
        i += run;
        continue;
      }
      int n = 0;
      while (i + n < kWidth && n < kLongestPacket && RunLength(row, i + n, kWidth, 3) < 3) ++n;
      Put8(out, static_cast<uint8_t>(-n));
      out.insert(out.end(), row + i, row + i + n);
      i += n;
    }
    if (packets > 255) return false;
    out[countAt] = static_cast<uint8_t>(packets);
  }
  return true;
}

}  // namespace media

std::vector<uint8_t> EncodeFli(const std::vector<FliFrame>& frames, int16_t delay) {
  using namespace media;
  std::vector<uint8_t> out(kFliHeaderBytes, 0);
  Set16(out, 4, kFliMagic);
  Set16(out, 6, static_cast<unsigned>(frames.size()));
  Set16(out, 8, kWidth);
  Set16(out, 10, kHeight);
  Set16(out, 12, 8);
  Set16(out, 14, 3);  // flags: the file was finished properly
  Set16(out, 16, static_cast<uint16_t>(delay));
  const FliFrame* previous = nullptr;
  std::vector<uint8_t> candidate;
  for (const FliFrame& frame : frames) {
    if (frame.pixels.size() != kFrameBytes) return {};
    std::vector<uint8_t> body;
    unsigned chunks = 0;
    // The first frame carries the whole palette, so that replaying from it restores every colour.
    const std::vector<uint8_t> colour =
        EncodeFliColour(frame.palette.data(), previous ? previous->palette.data() : nullptr);
    if (!colour.empty()) {
      PutChunk(body, kFliColour, colour);
      ++chunks;
    }
    const uint8_t* pixels = frame.pixels.data();
    if (previous == nullptr || previous->pixels != frame.pixels) {
      // The smallest of the encodings that say it all.
      uint16_t bestType = kFliCopy;
      std::vector<uint8_t> best(frame.pixels.begin(), frame.pixels.end());
      if (std::all_of(frame.pixels.begin(), frame.pixels.end(), [](uint8_t p) { return p == 0; })) {
        bestType = kFliBlack;
        best.clear();
      } else {
        if (EncodeFliByteRun(pixels, candidate) && candidate.size() < best.size()) {
          bestType = kFliByteRun;
          best = candidate;
        }
        if (previous != nullptr && EncodeFliLineDelta(pixels, previous->pixels.data(), candidate) &&
            candidate.size() < best.size()) {
          bestType = kFliLineDelta;
          best = candidate;
        }
      }
      PutChunk(body, bestType, best);
      ++chunks;
    }
    Put32(out, static_cast<uint32_t>(kFliFrameHeaderBytes + body.size()));
    Put16(out, kFliFrameMagic);
    Put16(out, chunks);
    for (int i = 0; i < 8; ++i) Put8(out, 0);
    out.insert(out.end(), body.begin(), body.end());
    previous = &frame;
  }
  Set32(out, 0, static_cast<uint32_t>(out.size()));
  return out;
}
