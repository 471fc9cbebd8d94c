// Doors, exits and the level end.
#pragma once

#include <cstdint>

int16_t TriggerTest(int16_t code);
void MoveDoor(int16_t code, const char* axis);
void UseTriggers();      // Enter or Space held (ReadPlayerInput)
void AnimateDoors();     // GameplayStep step 6
void CheckLevelEnd();    // the last step of ReadPlayerInput
