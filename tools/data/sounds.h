// The sound effects of DATA\SFX, synthesised: mono, unsigned 8-bit, 22050 samples a second.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace art {

constexpr int kSampleRate = 22050;
constexpr int kPeak = 58;  // six voices add; a single sound stays well inside the 8 bits

// The 31 files of the sound table, by file name ("pistol.wav" ...), as unsigned 8-bit samples.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildSounds();

}  // namespace art
