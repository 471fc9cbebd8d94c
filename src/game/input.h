// The keyboard turned into camera and player changes, and the movement integration.
#pragma once

#include <cstdint>

void ReadPlayerInput();
void IntegrateMovement();   // GameplayStep step 4: move, decay the speeds, quick turn
