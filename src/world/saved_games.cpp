// Saved games. Until they are built F1-F8 do nothing.
#include "world/saved_games.h"

void SaveGame(int16_t) {}
void LoadGame(int16_t) {}
