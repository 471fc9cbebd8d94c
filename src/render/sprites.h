// Sprite pictures cut from the sheets and scaled onto the frame; enemies and explosions advance as drawn.
#pragma once

#include <cstdint>

// One sprite draw record (its ten words, 1-based in w[1..10]) met by DrawFaces.
void DrawSprite(const int16_t (&w)[11]);
bool IsSpriteKind(int16_t kind);
