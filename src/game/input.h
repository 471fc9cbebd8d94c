// The keyboard turned into camera and player changes, movement integration, and the sky panorama.
#pragma once

#include <cstdint>

void ReadPlayerInput();
void IntegrateMovement();   // GameplayStep step 4: move, decay the speeds, quick turn
void ScrollPanorama(int16_t count, int16_t direction);
