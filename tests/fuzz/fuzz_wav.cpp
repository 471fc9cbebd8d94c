// Fuzz target: the WAV reader, header checks and samples into a 64 KB slot.
#include <cstdint>
#include <span>
#include <vector>

#include "media/wav_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> slot(65536);
  int32_t length = -1;
  media::ReadWavIntoSlot(std::span<const uint8_t>(data, size), slot.data(), length);
  return 0;
}
