// The collision map of a compiled part and the renderer's view steps, copied small for the checks.
#include "tools/levels/level_geometry.h"

#include <array>
#include <cmath>

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }  // the default mode rounds halves to even

void Box(std::vector<uint8_t>& map, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (x >= 0 && x < 320 && y >= 0 && y < 200) map[static_cast<size_t>(y * 320 + x)] = colour;
    }
  }
}

}  // namespace

int MapPixelX(double x) { return RoundEven(x * 6.0 / 100.0 + 8.0); }
int MapPixelY(double z, int rows) { return RoundEven((rows - z / 100.0) * 6.0 + 7.0); }

std::vector<uint8_t> CollisionPicture(const CompiledPart& part) {
  std::vector<uint8_t> map(320 * 200, 0);
  const int rows = part.header.rows;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= part.header.cols; ++c) {
      const int v = part.cells[r - 1][c - 1];
      if (v == 1 || (v >= 24 && v <= 27)) Box(map, 6 * c - 2, 6 * r, 6 * c + 7, 6 * r + 8, kBlocked);
      if (v == 20) Box(map, 6 * c - 2, 6 * r, 6 * c + 7, 6 * r + 3, kBlocked);
      if (v == 21) Box(map, 6 * c - 2, 6 * r, 6 * c + 1, 6 * r + 8, kBlocked);
      if (v == 22) Box(map, 6 * c - 2, 6 * r + 5, 6 * c + 7, 6 * r + 8, kBlocked);
      if (v == 23) Box(map, 6 * c + 5, 6 * r, 6 * c + 7, 6 * r + 8, kBlocked);
    }
  }
  for (const TriangleRecord& s : part.sprites) {
    const int r = s.w[3], c = s.w[4], k = s.w[6];
    const VertexRecord& top = part.spriteVertices[static_cast<size_t>(s.w[2])];
    if (k >= 50 && k <= 58) {
      switch (k % 4) {
        case 0: Box(map, 6 * c + 2, 6 * r, 6 * c + 3, 6 * r + 3, kBlocked); break;
        case 1: Box(map, 6 * c - 2, 6 * r + 4, 6 * c + 2, 6 * r + 4, kBlocked); break;
        case 2: Box(map, 6 * c + 2, 6 * r + 5, 6 * c + 3, 6 * r + 8, kBlocked); break;
        default: Box(map, 6 * c + 3, 6 * r + 4, 6 * c + 7, 6 * r + 4, kBlocked); break;
      }
    }
    if (k >= 60 && k <= 300) Box(map, 6 * c + 1, 6 * r + 3, 6 * c + 4, 6 * r + 5, kBlocked);
    if (k >= 321 && k <= 323 && s.w[5] < 24) {
      const int ex = MapPixelX(top.x), ey = MapPixelY(top.z, rows);
      Box(map, ex - 1, ey - 1, ex + 1, ey + 1, kBlocked);
    }
    if (k >= 301 && k <= 311) Box(map, 6 * c + 1, 6 * r + 3, 6 * c + 4, 6 * r + 5, static_cast<uint8_t>(k - 290));
  }
  return map;
}

int Sin256(int degrees) {
  // Worked out once: the checks look all round from every cell, and the tests from every reachable place.
  static const std::array<int, 360> table = [] {
    std::array<int, 360> t{};
    for (int d = 0; d < 360; ++d) {
      const double v = std::round(std::sin(d * M_PI / 180.0) * 256.0);
      t[static_cast<size_t>(d)] = static_cast<int>(v > 255.0 ? 255.0 : v);
    }
    return t;
  }();
  return table[static_cast<size_t>((degrees % 360 + 360) % 360)];
}
int Cos256(int degrees) { return Sin256(degrees + 90); }

ProjectedTriangle ProjectTriangle(const VertexRecord& a, const VertexRecord& b, const VertexRecord& c, int cameraX,
                                  int cameraZ, int yaw, bool spritePass) {
  ProjectedTriangle t;
  const VertexRecord* v[3] = {&a, &b, &c};
  const int cs = Cos256(yaw), sn = Sin256(yaw);
  int32_t y[3];
  for (int i = 0; i < 3; ++i) {
    const int32_t x = v[i]->x - cameraX, z = v[i]->z - cameraZ;
    t.cx[i] = (x * cs - z * sn) / 256;
    t.cz[i] = (x * sn + z * cs) / 256;
    y[i] = v[i]->y - 50;
  }
  auto all = [&](auto test) { return test(0) && test(1) && test(2); };
  t.rejected = all([&](int i) { return t.cz[i] < -y[i]; }) || all([&](int i) { return t.cz[i] < y[i]; }) ||
               all([&](int i) { return t.cx[i] < -t.cz[i]; }) || all([&](int i) { return t.cz[i] < t.cx[i]; });
  for (int i = 0; i < 3; ++i) {
    const int32_t z = t.cz[i] <= 0 ? 1 : t.cz[i];
    t.sx[i] = t.cx[i] * 160 / z + 160;
    t.sy[i] = 100 - y[i] * 100 / z;
  }
  if (!spritePass) {
    const int64_t p = int64_t{static_cast<int16_t>(t.sx[0] - t.sx[1])} * static_cast<int16_t>(t.sy[0] - t.sy[2]);
    const int64_t q = int64_t{static_cast<int16_t>(t.sx[0] - t.sx[2])} * static_cast<int16_t>(t.sy[0] - t.sy[1]);
    t.clockwise = p > q;
  }
  return t;
}

int FacesInView(const CompiledPart& part, int cameraX, int cameraZ, int yaw) {
  int count = 0;
  auto pass = [&](const std::vector<VertexRecord>& vs, const std::vector<TriangleRecord>& ts, bool sprites) {
    for (const TriangleRecord& t : ts) {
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
