// The four saved-game slots (F1-F4 save, F5-F8 restore; death restores the slot saved last).
#pragma once

#include <cstdint>
#include <string>

// "DATA\SAVES\save" N ".dat"
std::string SavedGameName(int16_t slot);

// Writes the slot's file and the current part's sprite state as one; a write that fails says so on the
// screen and changes nothing (the slot's old file stays, restoreSlot too).
void SaveGame(int16_t slot);
// Restores the slot; an empty slot or a file that is not a saved game only says so, and play goes on.
void LoadGame(int16_t slot);
// The restore of the death sequence: the slot's game, or, when the slot holds none, the current level
// from its part 1 with what the player brought into the level.
void RestoreAfterDeath(int16_t slot);
// Called by the loader on entering a new level: health, weapons, ammunition and keys as they are then.
void RememberLevelEntry();
