// The collision map in layer 2, the four movement probes and the wall slide.
#pragma once

#include <cstdint>

void DrawCollisionMap(int16_t x, int16_t y, int16_t mode);
void SlideAlongWall(int16_t m);
// GameplayStep step 2: the four probes around the player's map position of this frame.
void MovementProbes(int16_t mapX, int16_t mapY);
// World position to collision-map pixel (real arithmetic, ties to even).
int16_t MapX(int16_t x);
int16_t MapY(int16_t z);
