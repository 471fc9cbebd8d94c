// Doors, exits and the level end. Until the doors are built these steps do nothing.
#include "game/doors.h"

int16_t TriggerTest(int16_t) { return 0; }
void MoveDoor(int16_t, const char*) {}
void UseTriggers() {}
void AnimateDoors() {}
void CheckLevelEnd() {}
