// The collision map of a compiled part and the renderer's view of a triangle, both by the game's rules.
#include "tools/levels/level_geometry.h"

#include "rules/projection_rule.h"
#include "rules/sine_table.h"

namespace {

// Fills the box with both end rows and columns included, clipped to the picture. Pixel (5, 2) is
// index 645. Later boxes overwrite earlier ones, so the order of calls matters.
void Box(std::vector<uint8_t>& map, const MapBox& b) {
  for (int y = b.y1; y <= b.y2; ++y) {
    for (int x = b.x1; x <= b.x2; ++x) {
      if (x >= 0 && x < 320 && y >= 0 && y < 200) map[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(b.colour);
    }
  }
}

}  // namespace

std::vector<uint8_t> CollisionPicture(const CompiledPart& part) {
  std::vector<uint8_t> map(320 * 200, 0);
  const int rows = part.header.rows;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= part.header.cols; ++c) {
      MapBox box;
      // Rows and columns count from 1 for CellMapBox but from 0 in the cells array. A cell for
      // which it returns false paints nothing and leaves the pixels as they were.
      if (CellMapBox(part.cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)], r, c, box)) Box(map, box);
    }
  }
  // Sprites come after the cells so that their marks lie on top. Each is placed by its third
  // corner, found through w[2] in the part's sprite vertices.
  for (const TriangleRecord& s : part.sprites) {
    const VertexRecord& corner = part.spriteVertices[static_cast<size_t>(s.w[2])];
    MapBox box;
    if (SpriteMapBox(s.w[6], s.w[5], s.w[3], s.w[4], corner.x, corner.z, rows, box)) Box(map, box);
  }
  return map;
}

// Turns the corners into camera space for an eye height of 50, tests them against the view, then
// projects them. Screen positions are filled in even for a rejected triangle, so callers must look
// at the flag.
ProjectedTriangle ProjectTriangle(const VertexRecord& a, const VertexRecord& b, const VertexRecord& c, int cameraX,
                                  int cameraZ, int yaw, bool spritePass) {
  ProjectedTriangle t;
  const VertexRecord* v[3] = {&a, &b, &c};
  const int32_t cs = CosineOfDegrees(yaw), sn = SineOfDegrees(yaw);
  ViewVertex corner[3];
  for (int i = 0; i < 3; ++i) {
    corner[i] = TurnByHeading(v[i]->x, v[i]->y, v[i]->z, cameraX, 50, cameraZ, cs, sn);
    t.cx[i] = corner[i].x;
    t.cz[i] = corner[i].z;
  }
  t.rejected = OutsideView(corner);
  for (int i = 0; i < 3; ++i) {
    // Depth is clamped only for the projection; the view test above and the stored cz use the
    // unclamped value.
    const int16_t depth = ClampedDepth(corner[i].z);
    t.sx[i] = ScreenX(corner[i].x, depth);
    t.sy[i] = ScreenY(corner[i].y, depth);
  }
  // Sprites skip the winding test and keep clockwise false, so they count from either side.
  if (!spritePass) t.clockwise = Clockwise(t.sx[0], t.sy[0], t.sx[1], t.sy[1], t.sx[2], t.sy[2]);
  return t;
}

// Counts triangles that are neither rejected nor clockwise. Corner numbers index the vertex list
// of their own group, so each pass must pair matching lists. The total is not capped.
int FacesInView(const CompiledPart& part, int cameraX, int cameraZ, int yaw) {
  int count = 0;
  auto pass = [&](const std::vector<VertexRecord>& vs, const std::vector<TriangleRecord>& ts, bool sprites) {
    for (const TriangleRecord& t : ts) {
      // A negative kind marks a triangle that is not drawn, so it is left out before any
      // projection.
      if (t.w[6] < 0) continue;
      const ProjectedTriangle p = ProjectTriangle(vs[static_cast<size_t>(t.w[0])], vs[static_cast<size_t>(t.w[1])],
                                                  vs[static_cast<size_t>(t.w[2])], cameraX, cameraZ, yaw, sprites);
      if (!p.rejected && !p.clockwise) ++count;
    }
  };
  pass(part.worldVertices, part.worldTriangles, false);
  pass(part.doorVertices, part.doorTriangles, false);
  pass(part.spriteVertices, part.sprites, true);
  return count;
}
