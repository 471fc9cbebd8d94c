// The collision map in layer 2, the four movement probes and the wall slide. Its boxes and the
// world-to-map formulas are the shared rules of rules/map_cells.h.
#pragma once

#include <cstdint>

#include "rules/map_cells.h"

// The modes of DrawCollisionMap by name.
constexpr int16_t kRedrawMap = 2;    // layer 2 cleared and drawn again from levelMap and the sprites (x, y unused);
                                     // done whenever a cell or a sprite changes
constexpr int16_t kOverlayMap = 1;   // any mode but 2: layer 2 copied over the view in layer 1, colour 0 left
                                     // out, and the player drawn as one colour-0 pixel at map pixel (x, y)
void DrawCollisionMap(int16_t x, int16_t y, int16_t mode);
// A box in colour c over the map, as FillBox on layer 2 draws it: the player's, while an enemy looks for its
// way. The next redraw takes it away with the sprites' marks that changed, without drawing the map anew.
void MarkPlayerOnMap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c);
// m is the blocked direction in degrees (a probe's base angle minus the heading, not yet reduced); the
// player is moved along the wall, or left where it stands.
void SlideAlongWall(int16_t m);
// GameplayStep step 2: the four probes around the player's map position of this frame.
void MovementProbes(int16_t mapX, int16_t mapY);
// World Z to collision-map pixel row in the part loaded now (mapRows); MapX(x) and MapY(z, rows) are the
// rules themselves.
int16_t MapY(int16_t z);
