// A parsed part turned into its eight files: wall faces on the squares of solid cells, door slabs in
// their strips, sprites where the collision map marks them, the map, the triggers and the ini groups.
#include <algorithm>
#include <map>
#include <tuple>

#include "tools/levels/level_geometry.h"
#include "tools/levels/level_legend.h"
#include "tools/levels/part_rules.h"

namespace {

struct Mesh {
  std::vector<VertexRecord>* vertices;
  std::vector<TriangleRecord>* triangles;
  std::map<std::tuple<int, int, int>, int16_t> index;

  int16_t Vertex(int x, int y, int z) {
    const auto key = std::make_tuple(x, y, z);
    const auto found = index.find(key);
    if (found != index.end()) return found->second;
    const auto n = static_cast<int16_t>(vertices->size());
    vertices->push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
    index.emplace(key, n);
    return n;
  }
};

constexpr int kDoorStrip = 25;   // the widest upright strip of a door face

struct FaceStyle {
  int16_t kind;
  int16_t flat, top, bottom;
};

// Flat and shaded walls take their light from the north-west, so that two sides of a block seen at once
// differ: a face looking north keeps the part's colours, west two steps darker, east four, south six, each
// within the colour's ramp of the palette (its darkest entry at most) and past the two entries the programs
// keep for themselves. Colours below the ramps (the marks, the messages) stay as given.
constexpr int kNorthLight = 0, kWestLight = -2, kEastLight = -4, kSouthLight = -6;

int16_t Lit(int16_t colour, int step) {
  if (colour < 32 || step == 0) return colour;
  const int first = colour >= 224 ? 224 : 32 + (colour - 32) / 16 * 16;
  int lit = std::max(first, colour + step);
  if (lit == 201 || lit == 222) lit = lit - 1 >= first ? lit - 1 : lit + 1;
  return static_cast<int16_t>(lit);
}

FaceStyle LitStyle(const FaceStyle& s, int step) {
  if (s.kind != 0 && s.kind != 1) return s;
  return {s.kind, Lit(s.flat, step), Lit(s.top, step), Lit(s.bottom, step)};
}

int16_t ShadeAt(const FaceStyle& s, int y) {
  return static_cast<int16_t>(s.bottom + ((s.top - s.bottom) * y + (y >= 0 ? 50 : -50)) / kWallHeight);
}

// An upright face from (ax, az) on the left to (bx, bz) on the right as seen from its front, cut into
// columns x rows quads of two triangles each, both wound counter-clockwise as the viewer sees them.
void EmitFace(Mesh& m, int ax, int az, int bx, int bz, int columns, int rows, int height, const FaceStyle& s) {
  for (int i = 0; i < columns; ++i) {
    const int x0 = ax + (bx - ax) * i / columns, z0 = az + (bz - az) * i / columns;
    const int x1 = ax + (bx - ax) * (i + 1) / columns, z1 = az + (bz - az) * (i + 1) / columns;
    for (int j = 0; j < rows; ++j) {
      const int y0 = height * j / rows, y1 = height * (j + 1) / rows;
      const int16_t bl = m.Vertex(x0, y0, z0), br = m.Vertex(x1, y0, z1);
      const int16_t tr = m.Vertex(x1, y1, z1), tl = m.Vertex(x0, y1, z0);
      const int16_t yOf[4] = {static_cast<int16_t>(y0), static_cast<int16_t>(y0), static_cast<int16_t>(y1),
                              static_cast<int16_t>(y1)};
      const int16_t corner[2][3] = {{0, 1, 2}, {0, 2, 3}};
      const int16_t vertex[4] = {bl, br, tr, tl};
      for (const auto& tri : corner) {
        TriangleRecord t;
        for (int k = 0; k < 3; ++k) {
          t.w[k] = vertex[tri[k]];
          if (s.kind == 0) t.w[3 + k] = k == 0 ? s.flat : int16_t{0};
          else if (s.kind == 1) t.w[3 + k] = ShadeAt(s, yOf[tri[k]]);
          else t.w[3 + k] = tri[k];   // the texture corner: 0 bottom left, 1 bottom right, 2 top right, 3 top left
        }
        t.w[6] = s.kind;
        m.triangles->push_back(t);
      }
    }
  }
}

// The four sides of the box [xa, xb] x [za, zb], each facing outward, cut into upright strips at most
// `width` wide.
void EmitBox(Mesh& m, int xa, int xb, int za, int zb, int width, const FaceStyle& s) {
  auto columns = [&](int length) { return (length + width - 1) / width; };
  EmitFace(m, xb, zb, xa, zb, columns(xb - xa), 1, kWallHeight, s);   // facing +Z
  EmitFace(m, xa, za, xb, za, columns(xb - xa), 1, kWallHeight, s);   // facing -Z
  EmitFace(m, xa, zb, xa, za, columns(zb - za), 1, kWallHeight, s);   // facing -X
  EmitFace(m, xb, za, xb, zb, columns(zb - za), 1, kWallHeight, s);   // facing +X
}

// How a wall face is cut. The renderer maps textures without perspective, and keeps a triangle that reaches
// behind the eye as long as part of it is in view, its corners behind pulled onto the eye's plane: a wide
// triangle seen at a slant bends its texture along the diagonal, and one beside the player smears a wedge
// across the screen. Narrow upright strips keep both small (no strip reaches from behind the eye into the
// view while the player stands further from its wall than about its width), at the cost of a set-up per strip
// and frame. A textured strip always holds its whole texture (a corner code names a corner of the
// texture), so every textured face, see-through ones too, is cut alike, in three strips the textures are
// drawn for; flat and shaded faces, which have no texture to keep, are cut in four where the player can come
// close, and stay whole where not.
struct WallCut {
  int columns, rows;
};
constexpr int kTexturedStrips = 3;
constexpr int kPlainStrips = 4;

WallCut CutOf(int16_t kind, bool nearPlayer) {
  if (kind == 0 || kind == 1) return {nearPlayer ? kPlainStrips : 1, 1};
  return {kTexturedStrips, 1};
}

// The open cells the player can reach from the start, doors taken as open and exits as walls; a part
// without a start of its own counts every open cell.
std::vector<std::vector<bool>> ReachableCells(const PartGrid& g) {
  std::vector<std::vector<bool>> seen(static_cast<size_t>(g.rows + 2), std::vector<bool>(static_cast<size_t>(g.cols + 2)));
  auto open = [&](int r, int c) { return g.Open(r, c) || (g.InMap(r, c) && DoorCode(g.At(r, c)) != 0); };
  std::vector<std::pair<int, int>> todo;
  for (int r = 1; r <= g.rows; ++r) {
    for (int c = 1; c <= g.cols; ++c) {
      const bool start = g.startR == 0 ? open(r, c) : (r == g.startR && c == g.startC);
      if (start) {
        seen[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
        todo.emplace_back(r, c);
      }
    }
  }
  while (!todo.empty()) {
    const auto [r, c] = todo.back();
    todo.pop_back();
    const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : step) {
      const int nr = r + d[0], nc = c + d[1];
      if (!open(nr, nc) || seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)]) continue;
      seen[static_cast<size_t>(nr)][static_cast<size_t>(nc)] = true;
      todo.emplace_back(nr, nc);
    }
  }
  return seen;
}

}  // namespace

void BuildGeometry(const PartGrid& g, CompiledPart& out) {
  const PartSource& s = *g.source;
  Mesh world{&out.worldVertices, &out.worldTriangles, {}};
  const std::vector<std::vector<bool>> reachable = ReachableCells(g);
  for (int r = 1; r <= g.rows; ++r) {
    for (int c = 1; c <= g.cols; ++c) {
      const CellLook look = LookOf(g.At(r, c));
      if (!look.solid) continue;
      const FaceStyle style{look.kind, s.flatColour, s.shadeTop, s.shadeBottom};
      const int x0 = CellLeft(c), x1 = x0 + 100, z0 = CellBottom(r, g.rows), z1 = z0 + 100;
      auto face = [&](int dr, int dc, int light, int ax, int az, int bx, int bz) {
        if (!g.Open(r + dr, c + dc)) return;
        const WallCut cut = CutOf(look.kind, reachable[static_cast<size_t>(r + dr)][static_cast<size_t>(c + dc)]);
        EmitFace(world, ax, az, bx, bz, cut.columns, cut.rows, kWallHeight, LitStyle(style, light));
      };
      face(-1, 0, kNorthLight, x1, z1, x0, z1);
      face(1, 0, kSouthLight, x0, z0, x1, z0);
      face(0, -1, kWestLight, x0, z1, x0, z0);
      face(0, 1, kEastLight, x1, z0, x1, z1);
    }
  }

  Mesh doors{&out.doorVertices, &out.doorTriangles, {}};
  for (const DoorPlace& d : g.doors) {
    const DoorRule& rule = kDoorRules[d.code - 20];
    const int x0 = CellLeft(d.c), z0 = CellBottom(d.r, g.rows);
    const FaceStyle style{static_cast<int16_t>(d.code), 0, 0, 0};
    // The player can stand pressed against a closed door, nearer than to any wall: its faces are cut
    // into narrow strips so that the one beside the camera never smears across the screen.
    if (rule.acrossX) EmitBox(doors, x0 + rule.slabFrom, x0 + rule.slabTo, z0, z0 + 100, kDoorStrip, style);
    else EmitBox(doors, x0, x0 + 100, z0 + rule.slabFrom, z0 + rule.slabTo, kDoorStrip, style);
  }

  for (const SpritePlace& p : g.sprites) {
    const int kind = p.what.kind;
    const int xc = CellLeft(p.c) + 50, zc = CellBottom(p.r, g.rows) + 50;
    VertexRecord foot1{static_cast<int16_t>(xc), 0, static_cast<int16_t>(zc)}, foot2 = foot1, top = foot1;
    top.y = static_cast<int16_t>(SpriteHeight(kind));
    if (kind >= 50 && kind <= 57) {
      // On the wall of its side, just in front of it; corner 3 above corner 1, the viewer's left.
      const bool large = kind <= 53;
      const int half = large ? 18 : 7, bottom = large ? 25 : 30, height = large ? 70 : 50;
      const int x0 = CellLeft(p.c), z0 = CellBottom(p.r, g.rows);
      int lx = xc, lz = zc, rx = xc, rz = zc;
      switch (kind % 4) {
        case 0: lz = rz = z0 + 100 - 3; lx = xc - half; rx = xc + half; break;
        case 1: lx = rx = x0 + 3; lz = zc - half; rz = zc + half; break;
        case 2: lz = rz = z0 + 3; lx = xc + half; rx = xc - half; break;
        default: lx = rx = x0 + 100 - 3; lz = zc + half; rz = zc - half; break;
      }
      foot1 = {static_cast<int16_t>(lx), static_cast<int16_t>(bottom), static_cast<int16_t>(lz)};
      foot2 = {static_cast<int16_t>(rx), static_cast<int16_t>(bottom), static_cast<int16_t>(rz)};
      top = foot1;
      top.y = static_cast<int16_t>(bottom + height);
    }
    const auto first = static_cast<int16_t>(out.spriteVertices.size());
    out.spriteVertices.push_back(foot1);
    out.spriteVertices.push_back(foot2);
    out.spriteVertices.push_back(top);
    TriangleRecord t;
    t.w = {first, static_cast<int16_t>(first + 1), static_cast<int16_t>(first + 2), static_cast<int16_t>(p.r),
           static_cast<int16_t>(p.c), 0, static_cast<int16_t>(kind)};
    if (kind == 300) t.w[5] = 10;          // standing, whole
    if (kind >= 321) {
      t.w[3] = -1;                          // no walking direction yet
      t.w[4] = p.what.health;
      t.w[5] = 1;                           // ready
    }
    out.sprites.push_back(t);
  }
}
