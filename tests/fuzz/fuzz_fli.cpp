// Fuzz target: the FLI player's decoding: header, frames and chunks as PlayFLI walks them, and each
// chunk decoder alone on the raw input.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "media/fli_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  std::vector<uint8_t> pixels(64000, 0);
  std::array<uint8_t, 768> palette{};
  media::FliHeader header;
  if (media::ReadFliHeader(file, header) == 0) {
    size_t pos = media::kFliHeaderBytes;
    for (unsigned f = 0; f < header.frames && f < 64; ++f) {
      bool changed = false;
      if (media::DecodeFliFrame(file, pos, pixels.data(), palette.data(), changed) == media::FliFrameResult::kReadError)
        break;
    }
  }
  if (size > 1) {
    const auto chunk = file.subspan(1);
    switch (data[0] % 4) {
      case 0: media::ApplyFliColour(chunk, palette.data()); break;
      case 1: media::ApplyFliLineDelta(chunk, pixels.data()); break;
      case 2: media::ApplyFliByteRun(chunk, pixels.data()); break;
      default: media::ApplyFliCopy(chunk, pixels.data()); break;
    }
  }
  return 0;
}
