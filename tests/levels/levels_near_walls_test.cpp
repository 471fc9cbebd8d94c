// Standing against the walls of the shipped parts: from every place the player can reach, at every
// heading, no wall or door face the renderer keeps has a screen corner past 16 bits or a winding
// difference that wraps (either would draw the face across the whole screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/levels/level_compiler.h"
#include "tools/levels/level_geometry.h"

namespace {

bool Fits16(int64_t v) { return v >= -32768 && v <= 32767; }

// The player stands on free floor or, walking along a wall or running into it, on the outermost pixel of
// a box; never deeper, since the next probe always sees the box.
bool Reachable(const std::vector<uint8_t>& map, int px, int py) {
  if (PixelAt(map, px, py) != kBlocked) return true;
  return PixelAt(map, px - 1, py) != kBlocked || PixelAt(map, px + 1, py) != kBlocked ||
         PixelAt(map, px, py - 1) != kBlocked || PixelAt(map, px, py + 1) != kBlocked;
}

struct Face {
  const VertexRecord* v[3];
};

TEST(ShippedLevelsNearWalls, NoKeptFaceWrapsFromAnyReachablePlace) {
  std::vector<CompiledPart> parts;
  std::string error;
  ASSERT_TRUE(CompileDirectory(std::string(BRASK_SOURCE_DIR) + "/content/levels", parts, error)) << error;
  // Positions every few units; headings every 3 degrees (a turning step).
  const char* fine = std::getenv("BRASK_NEAR_WALL_STEP");
  const int step = fine != nullptr ? std::max(1, std::atoi(fine)) : 10;
  for (const CompiledPart& p : parts) {
    SCOPED_TRACE(p.source.file);
    const std::vector<uint8_t> map = CollisionPicture(p);
    std::vector<Face> faces;
    for (const TriangleRecord& t : p.worldTriangles) {
      faces.push_back({{&p.worldVertices[t.w[0]], &p.worldVertices[t.w[1]], &p.worldVertices[t.w[2]]}});
    }
    for (const TriangleRecord& t : p.doorTriangles) {
      faces.push_back({{&p.doorVertices[t.w[0]], &p.doorVertices[t.w[1]], &p.doorVertices[t.w[2]]}});
    }
    long places = 0, kept = 0, clamped = 0, wraps = 0;
    for (int x = 0; x <= 100 * p.header.cols; x += step) {
      for (int z = 0; z <= 100 * p.header.rows; z += step) {
        if (!Reachable(map, MapX(x), MapY(z, p.header.rows))) continue;
        ++places;
        // A face can wrap only with a corner at or behind the camera plane, and a kept face with such a
        // corner has all its corners within about 100 units: the faces further off need no look.
        std::vector<const Face*> near;
        for (const Face& f : faces) {
          int d = 0;
          for (const VertexRecord* v : f.v) d = std::max({d, std::abs(v->x - x), std::abs(v->z - z)});
          if (d <= 150) near.push_back(&f);
        }
        for (int yaw = 0; yaw < 360; yaw += 3) {
          for (const Face* f : near) {
            const ProjectedTriangle t = ProjectTriangle(*f->v[0], *f->v[1], *f->v[2], x, z, yaw, false);
            if (t.rejected || t.clockwise) continue;
            ++kept;
            bool behind = false, wrapped = false;
            for (int i = 0; i < 3; ++i) {
              behind |= t.cz[i] <= 0;
              wrapped |= !Fits16(t.sx[i]) || !Fits16(t.sy[i]);
              const int j = (i + 1) % 3;
              wrapped |= !Fits16(int64_t{t.sx[i]} - t.sx[j]) || !Fits16(int64_t{t.sy[i]} - t.sy[j]);
            }
            clamped += behind;
            if (wrapped && ++wraps <= 3) {
              ADD_FAILURE() << "face (" << f->v[0]->x << "," << f->v[0]->y << "," << f->v[0]->z << ") wraps from "
                            << x << "," << z << " at heading " << yaw;
            }
          }
        }
      }
    }
    EXPECT_GT(places, 0);
    EXPECT_EQ(wraps, 0);
    // Figures: how often the nearest faces reach behind the camera (drawn with their depth clamped).
    std::printf("%s: %ld places, %ld faces kept, %ld with a corner clamped\n", p.source.file.c_str(), places, kept,
                clamped);
  }
}

}  // namespace
