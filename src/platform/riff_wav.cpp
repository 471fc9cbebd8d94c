// The 44-byte RIFF WAVE header of a mono, unsigned 8-bit sound.
#include "platform/riff_wav.h"

namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> WavFileHeader(uint32_t dataLength, uint32_t sampleRate) {
  std::vector<uint8_t> h;
  h.reserve(44);
  PutTag(h, "RIFF");
  Put32(h, 36 + dataLength);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 16);
  Put16(h, 1);           // PCM
  Put16(h, 1);           // mono
  Put32(h, sampleRate);
  Put32(h, sampleRate);  // bytes a second: one byte a sample
  Put16(h, 1);           // block align
  Put16(h, 8);           // bits a sample
  PutTag(h, "data");
  Put32(h, dataLength);
  return h;
}
