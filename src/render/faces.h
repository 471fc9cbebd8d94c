// Painting the frame's draw list back to front: flat, shaded, textured, see-through faces and sprites.
#pragma once

#include <cstdint>

void DrawFaces();

// The texture block (1..5) a textured face of this code loads when the textured face painted before it in
// the same call had lastCode; 0 when nothing is loaded (the buffer is taken to hold it already).
int TextureToLoad(int16_t code, int16_t lastCode);
