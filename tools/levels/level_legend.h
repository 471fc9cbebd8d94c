// The letters of a part's grid: which are cells of their own (floor, walls, doors, exits, the start) and
// which stand a sprite on a floor cell, with the heights the sprites are given in the world.
#pragma once

#include <cstdint>
#include <map>

#include "tools/levels/level_compiler.h"

// How the faces of a solid cell are drawn (attribute 7), or none for a cell that is not solid.
struct CellLook {
  bool solid = false;
  int16_t kind = -1;   // 0 flat, 1 shaded, 10..27 textured, 400 see-through
};

CellLook LookOf(char cell);
bool StructuralCell(char cell);                 // floor, walls, doors, exits, start
int DoorCode(char cell);                        // 20..23 or 0
int ExitCode(char cell);                        // 24..27 or 0
bool KnownCell(char cell, const std::map<char, Placement>& legend);
bool PlaceableKind(int kind);                   // 50..57, 60..69, 300..311, 321..323
std::map<char, Placement> DefaultLegend();
// World height of a standing sprite (its corner 3 above its foot).
int SpriteHeight(int kind);
