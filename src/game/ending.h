// The end of the game: after the last level the player sees a screen of its own, then the game ends
// through its normal shutdown.
#pragma once

#include <cstdint>

// True when any of the eight files of the level's first part is there.
bool LevelExists(int16_t level);
// The ending screen on layer 0: its picture, that the game is complete, how many levels were played, and
// a prompt; returns once a key has been pressed and let go (or the program is asked to quit).
void ShowEnding(int16_t levelsPlayed);
// True once the ending has been shown: the frame loop stops at once and the game shuts down.
bool GameComplete();
