// The rules of doors and exits in the world (slabs, pockets, trigger lines, where an exit leaves the
// player) and the grid view of a part that the builder and the checks share.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/level_compiler.h"

// A door closes one side of its cell: 20 the +Z side (top of the map), 21 the -X side, 22 the -Z side,
// 23 the +X side. Its slab lies in the strip the collision map blocks, first steps 10 units out of its
// cell's side, then slides 100 along it into the pocket cell, which must be solid. Doors 20, 21 and 22 lie
// deep enough in their strip that the open door rests well inside the pocket, behind the pocket's face on
// the side it stepped to (flush with that face, it showed through the wall); door 23's strip is too narrow
// for that, and its open slab stands 4 units proud of the pocket's face.
struct DoorRule {
  int beyondDr, beyondDc;   // the cell on the other side of the door
  int pocketDr, pocketDc;   // where the open door rests
  bool acrossX;             // slab thin in X (doors 21 and 23) or in Z (20 and 22)
  int slabFrom, slabTo;     // across the slab, from the cell's left or bottom edge
  int line;                 // TriggerTest's A, from the same edge
};
constexpr DoorRule kDoorRules[4] = {
    {-1, 0, 0, 1, false, 65, 75, 170},   // 20: the line Z = A - 100 runs through the slab
    {0, -1, 1, 0, true, 23, 33, -72},    // 21: X = A + 100
    {1, 0, 0, -1, false, 25, 35, -70},   // 22: Z = A + 100
    {0, 1, -1, 0, true, 86, 94, 190},    // 23: X = A - 100 (its strip is one pixel narrower)
};

// An exit cell is solid; it is used from the cell before it (the approach), facing onward, from within
// the zone between its collision box and the line A. The next part is entered 90 units further on,
// where the door named here starts opening.
struct ExitRule {
  int onwardDr, onwardDc;
  int doorOpened;
  int shiftX, shiftZ;
  int line;    // A, from the cell's left or bottom edge
  int boxEdge; // the box's edge on the approach side, from the same edge
};
constexpr ExitRule kExitRules[4] = {
    {1, 0, 22, 0, -90, 165, 125},    // 24: onward -Z, used at Z < A
    {0, 1, 23, 90, 0, -53, -33},     // 25: onward +X, used at X > A
    {-1, 0, 20, 0, 90, -65, -25},    // 26: onward +Z, used at Z > A
    {0, -1, 21, -90, 0, 154, 134},   // 27: onward -X, used at X < A
};

struct DoorPlace {
  int code, r, c;
};
struct SpritePlace {
  Placement what;
  int r, c;
};

struct PartGrid {
  const PartSource* source = nullptr;
  int rows = 0, cols = 0;
  int startR = 0, startC = 0;
  std::vector<DoorPlace> doors;
  std::vector<SpritePlace> sprites;
  std::array<int, 4> exitR{}, exitC{};   // 0 when the part has no such exit

  char At(int r, int c) const { return source->rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]; }
  bool InMap(int r, int c) const { return r >= 1 && r <= rows && c >= 1 && c <= cols; }
  bool Solid(int r, int c) const;
  bool Open(int r, int c) const { return InMap(r, c) && !Solid(r, c); }
  std::string Where(int r, int c) const;   // file:line:column of a cell
};

void BuildGeometry(const PartGrid& grid, CompiledPart& out);

// A start (X0, Z0), in hundreds of world units, is free when the player's map pixel there and its four
// neighbours are all unblocked: the player stands clear of every box and can walk off in any direction.
bool FreeToStart(const std::vector<uint8_t>& map, int rows, int x0, int z0);
// The first open cell in reading order whose lower edge (where '@' would put the player) is free.
bool FirstFreeStart(const CompiledPart& part, const std::vector<uint8_t>& map, int16_t& x0, int16_t& z0);
