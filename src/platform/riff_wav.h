// The 44-byte RIFF WAVE header of a mono, unsigned 8-bit sound: the layout the game's sound reader walks.
// Used by the sound encoder of the media files and by the harness's recording of the mixer.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> WavFileHeader(uint32_t dataLength, uint32_t sampleRate);
