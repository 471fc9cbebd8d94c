// WAV sounds: mono, unsigned 8-bit PCM behind a fixed 44-byte header; the reader's checks and the writer.
#include <algorithm>
#include <cstring>

#include "media/media.h"
#include "media/media_bytes.h"
#include "media/wav_codec.h"
#include "platform/riff_wav.h"

namespace media {
namespace {
constexpr int16_t kReadError = 2, kBadFormat = 3, kNotSupported = 4, kTooLarge = 5;
constexpr size_t kHeaderBytes = 44;

bool Tag(std::span<const uint8_t> file, size_t at, const char* tag) { return std::memcmp(&file[at], tag, 4) == 0; }
}  // namespace

int16_t CheckWavHeader(std::span<const uint8_t> file, uint32_t& dataLength) {
  if (!Has(file, 0, 4)) return kReadError;
  if (!Tag(file, 0, "RIFF")) return kBadFormat;
  if (!Has(file, 4, 8)) return kReadError;
  if (!Tag(file, 8, "WAVE")) return kBadFormat;
  // The "fmt " id and size are skipped: the format chunk is taken to be 16 bytes long.
  if (!Has(file, 12, 10)) return kReadError;
  if (Get16(file, 20) != 1) return kNotSupported;
  if (!Has(file, 22, 2)) return kReadError;
  if (Get16(file, 22) != 1) return kNotSupported;
  if (!Has(file, 24, 4)) return kReadError;
  if (Get32(file, 24) > kMostSampleRate) return kNotSupported;
  // Byte rate, block align and bits are skipped: samples are taken as unsigned 8-bit, and the data
  // chunk is taken to follow at once.
  if (!Has(file, 28, 16)) return kReadError;
  if (Get32(file, 40) > kMostSoundBytes) return kTooLarge;
  dataLength = Get32(file, 40);
  return 0;
}

int16_t ReadWavIntoSlot(std::span<const uint8_t> file, uint8_t* slot, int32_t& length) {
  uint32_t dataLength = 0;
  const int16_t code = CheckWavHeader(file, dataLength);
  if (code != 0) return code;
  std::memset(slot, 0x80, 65536);
  const size_t count = std::min<size_t>(dataLength, file.size() - kHeaderBytes);
  std::memcpy(slot, file.data() + kHeaderBytes, count);
  length = static_cast<int32_t>(count);
  return count < dataLength ? kReadError : 0;
}

}  // namespace media

std::vector<uint8_t> EncodeWav(std::span<const uint8_t> samples, uint32_t sampleRate) {
  std::vector<uint8_t> out = WavFileHeader(static_cast<uint32_t>(samples.size()), sampleRate);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}
