// Pick-ups and keys, taken by walking onto their marks on the collision map.
#pragma once

#include <cstdint>

void PickUpCheck(int16_t c);    // GameplayStep step 3, c = the collision-map colour under the player
void RemoveSpritesOfKind(int16_t kind);
