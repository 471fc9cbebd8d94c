// The collision map in layer 2, the four movement probes, the wall slide and the per-frame gameplay order.
#pragma once

#include <cstdint>

void DrawCollisionMap(int16_t x, int16_t y, int16_t mode);
void SlideAlongWall(int16_t m);
void GameplayStep();
// World position to collision-map pixel (real arithmetic, ties to even).
int16_t MapX(int16_t x);
int16_t MapY(int16_t z);
