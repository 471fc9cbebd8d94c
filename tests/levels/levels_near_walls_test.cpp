// Standing against the walls of the shipped parts: from every place the player can reach, at every
// heading, no wall or door face the renderer keeps has a screen corner past 16 bits or a winding
// difference that wraps (either would draw the face across the whole screen), and none reaches from behind
// the eye into the view unless the player stands within about a strip's width of it (its corners behind are
// pulled onto the eye's plane, which smears it across the screen: the compiler cuts walls into strips a
// third of a cell wide, so a whole-cell face would reach from much further off).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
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

// A triangle reaches from behind the eye into the view only from within about 1.25 times its width.
constexpr double kStripReach = 1.25 * 100 / 3;

// How far (x, z) is from the face's ground line, and how wide the face is along it.
void Reach(const Face& f, int x, int z, double& distance, double& width) {
  double lo = 1e9, hi = -1e9;
  const double ax = f.v[0]->x, az = f.v[0]->z;
  double dx = 0, dz = 0;
  for (const VertexRecord* v : f.v) {
    if (v->x != ax || v->z != az) dx = v->x - ax, dz = v->z - az;
  }
  const double len = std::hypot(dx, dz);
  if (len == 0) {
    distance = std::hypot(x - ax, z - az), width = 0;
    return;
  }
  for (const VertexRecord* v : f.v) {
    const double s = ((v->x - ax) * dx + (v->z - az) * dz) / len;
    lo = std::min(lo, s), hi = std::max(hi, s);
  }
  const double s = std::clamp(((x - ax) * dx + (z - az) * dz) / len, lo, hi);
  distance = std::hypot(x - (ax + s * dx / len), z - (az + s * dz / len));
  width = hi - lo;
}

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
    long places = 0, kept = 0, clamped = 0, wraps = 0, smears = 0;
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
            double distance = 0, width = 0;
            Reach(*f, x, z, distance, width);
            if (behind && distance > kStripReach && ++smears <= 3) {
              ADD_FAILURE() << "face (" << f->v[0]->x << "," << f->v[0]->z << ") " << width << " wide reaches behind the eye from "
                            << x << "," << z << " at heading " << yaw << ", " << distance << " away";
            }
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
    EXPECT_EQ(smears, 0);
    // Figures: how often the nearest faces reach behind the camera (drawn with their depth clamped).
    std::printf("%s: %ld places, %ld faces kept, %ld with a corner clamped\n", p.source.file.c_str(), places, kept,
                clamped);
  }
}

}  // namespace
