// Painting the frame's draw list back to front: flat, shaded, textured, see-through faces and sprites.
#pragma once

void DrawFaces();
