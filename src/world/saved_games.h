// The four saved-game slots (F1-F4 save, F5-F8 restore; death restores the slot saved last).
#pragma once

#include <cstdint>

void SaveGame(int16_t slot);
void LoadGame(int16_t slot);
