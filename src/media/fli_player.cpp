// The kit's PlayFLI: an FLI animation played through a layer, blocking, with its frame delay in vertical
// retraces, a stop key and looping.
#include <array>
#include <cstring>

#include "media/fli_codec.h"
#include "media/media.h"
#include "platform/dos_file.h"
#include "platform/kit.h"

namespace {
int32_t freeBaseMemory = 400 * 1024;

bool StopKeyHeld(int16_t stopKey) { return stopKey == -1 ? AnyKeyDown() : KeyDown(stopKey) != 0; }
}  // namespace

void SetFreeBaseMemory(int32_t bytes) { freeBaseMemory = bytes; }
int32_t FreeBaseMemory() { return freeBaseMemory; }

int16_t PlayFLI(const std::string& fileName, int16_t bufferLayer, int16_t stopKey, int16_t loop) {
  using namespace media;
  if (freeBaseMemory < static_cast<int32_t>(kFliChunkBufferBytes)) {
    SetKitError(kErrBaseMemory);
    return 1;
  }
  // Frames are drawn in the buffer layer; one that does not exist gets a picture of its own instead.
  std::vector<uint8_t> scratch;
  uint8_t* pixels = LayerPixels(bufferLayer);
  if (pixels == nullptr) {
    scratch.assign(kLayerBytes, 0);
    pixels = scratch.data();
  } else {
    ClearLayer(bufferLayer);
  }
  KitNoteFile(fileName);
  std::vector<uint8_t> file;
  const ReadResult read = ReadFileLimited(fileName, kAnimationFileLimit, file);
  if (read != ReadResult::kOk) {
    SetKitError(read == ReadResult::kTooLarge ? kErrBadFormat : kErrOpenFile);
    return 2;
  }
  FliHeader header;
  const int16_t code = ReadFliHeader(file, header);
  if (code != 0) {
    SetKitError(code == kFliReadError ? kErrReadFile : kErrBadFormat);
    return code;
  }
  const bool stopKeySet = stopKey != 0;
  const auto delay = static_cast<int16_t>(header.delay > 0x7FFF ? 0x7FFF : header.delay);
  std::array<uint8_t, 768> palette{};
  for (;;) {
    size_t pos = kFliHeaderBytes;
    bool shownAny = false;
    for (unsigned frame = 0; frame < header.frames; ++frame) {
      if (const uint8_t* dac = KitDac()) std::memcpy(palette.data(), dac, palette.size());
      bool paletteChanged = false;
      const FliFrameResult result = DecodeFliFrame(file, pos, pixels, palette.data(), paletteChanged);
      if (paletteChanged) SetPalette(palette.data());
      if (result == FliFrameResult::kReadError) {
        SetKitError(kErrReadFile);
        return kFliReadError;
      }
      // A frame the player does not understand is passed over: play goes on at the next frame.
      if (result == FliFrameResult::kShown) {
        if (bufferLayer == 0) MarkScreenChanged();
        WaitRetrace(delay);
        if (bufferLayer != 0) CopyLayer(bufferLayer, 0);
        shownAny = true;
      }
      if (stopKeySet && KeyboardInstalled() && StopKeyHeld(stopKey)) return 0;
    }
    // Replays need a way out: a stop key, and a file with at least one frame to show.
    if (!(KeyboardInstalled() && stopKeySet && loop != 0) || !shownAny) break;
  }
  return 0;
}
