// Pick-ups and keys, taken by walking onto their marks on the collision map (colour = kind - 290).
#pragma once

#include <cstdint>

// GameplayStep step 3, `c` the collision-map colour under the player (11..21 an item of kind c + 290):
// the item's effect when its condition holds, every item of its kind removed, its sound on voice 4.
void PickUpCheck(int16_t c);
// Every sprite of `kind` marked removed (attribute 7 = -2), then the map and the status bar redrawn.
void RemoveSpritesOfKind(int16_t kind);
