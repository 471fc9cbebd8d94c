// Where cells lie in the world, the picture of the collision map as the game draws it, and the renderer's
// view of a triangle for the checks, all by the game's own rules (src/rules).
#pragma once

#include <cstdint>
#include <vector>

#include "rules/map_cells.h"
#include "tools/levels/level_compiler.h"

// A cell (r, c) is the square X in [100c-142, 100c-42], Z in [100(rows-r), 100(rows-r)+100]: the middle of
// its collision box, so walls drawn on the square stay inside what blocks.
inline int CellLeft(int c) { return 100 * c - 142; }
inline int CellBottom(int r, int rows) { return 100 * (rows - r); }
constexpr int kWallHeight = 100;

// The collision map of a part as DrawCollisionMap draws it (cells, then sprite marks): 320 x 200.
std::vector<uint8_t> CollisionPicture(const CompiledPart& part);
inline uint8_t PixelAt(const std::vector<uint8_t>& map, int x, int y) {
  return (x < 0 || x >= 320 || y < 0 || y >= 200) ? 0 : map[static_cast<size_t>(y * 320 + x)];
}
constexpr uint8_t kBlocked = kMapBlocked;

// One triangle through the renderer's steps for a camera at (x, 50, z) with heading yaw and no pitch.
struct ProjectedTriangle {
  bool rejected = false;      // outside one plane of the view, or hidden
  bool clockwise = false;     // fails the winding test
  int32_t sx[3]{}, sy[3]{};   // screen position before the low 16 bits are kept
  int32_t cx[3]{}, cz[3]{};   // camera space (depth before the clamp)
};
ProjectedTriangle ProjectTriangle(const VertexRecord& a, const VertexRecord& b, const VertexRecord& c, int cameraX,
                                  int cameraZ, int yaw, bool spritePass);
// Faces the renderer would keep for this camera (world, doors and sprites), before its limit of kMaxFaces.
int FacesInView(const CompiledPart& part, int cameraX, int cameraZ, int yaw);
