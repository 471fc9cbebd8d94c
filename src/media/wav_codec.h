// The sound reader on bytes in memory: the 44-byte WAV header walked field by field, the samples copied.
#pragma once

#include <cstdint>
#include <span>

namespace media {

// LoadSound's codes for what a file holds: 0, 2 "General file reading error" (it ends inside the header or
// before its samples do), 3 "Unknown or bad file format", 4 "File format not supported", 5 "Sound exceed
// 64k size limit". Fields are checked in file order; dataLength is set once the header passed.
int16_t CheckWavHeader(std::span<const uint8_t> file, uint32_t& dataLength);
// Checks the header, fills the whole slot with 80h (silence) and copies the samples from the slot's start;
// slot must hold 65536 bytes. length gets the samples copied. 2 when the file ends before its samples do.
int16_t ReadWavIntoSlot(std::span<const uint8_t> file, uint8_t* slot, int32_t& length);

constexpr uint32_t kMostSampleRate = 23000;
constexpr uint32_t kMostSoundBytes = 65535;

}  // namespace media
