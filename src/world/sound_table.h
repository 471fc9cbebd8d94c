// The 31 sound effects of the game, loaded once into the kit's sound slots and played by slot number.
#pragma once

#include <cstdint>

constexpr int kSoundTableSize = 31;
extern const char* const kSoundFiles[kSoundTableSize + 1];  // (1..31) DOS file names

void LoadSoundTable();
// PlaySound(slot, voice, 22050, 0), only while sound is on: the game's one way of playing a sound.
void PlayGameSound(int16_t slot, int16_t voice);
