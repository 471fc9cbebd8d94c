// Doors 20..23 (one sliding door a side of a part), exits 24..27 to the neighbouring parts, and the level end.
#pragma once

#include <cstdint>

// 22 when the player stands in the trigger zone of `code` (a door 20..23 or an exit 24..27) facing it,
// else 0 (and 0 for any other code).
int16_t TriggerTest(int16_t code);
// Every vertex of door `code`'s triangles 5 units along `axis` ("X+", "X-", "Z+" or "Z-"), each shared
// vertex once.
void MoveDoor(int16_t code, const char* axis);
// Enter or Space held (ReadPlayerInput): doors 23, 22, 21, 20 start opening, then exits 27..24 are used.
void UseTriggers();
// GameplayStep step 6: doors 23, 21, 22, 20 move, finish, close after eight seconds.
void AnimateDoors();
// The last step of ReadPlayerInput: the prompt while all three keys are held; Insert ends the level.
void CheckLevelEnd();
