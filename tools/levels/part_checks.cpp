// BuildPart: the grid read cell by cell and refused where the game could not play it (an open border,
// a door without its pocket, an exit with walkable ground beyond, too much to draw), then the files.
#include <algorithm>
#include <cmath>

#include "rules/face_limit.h"
#include "tools/levels/level_geometry.h"
#include "tools/levels/level_legend.h"
#include "tools/levels/part_rules.h"

// At() indexes the rows unchecked, so (r, c) must lie in the map; Open() tests InMap first for
// that reason.
bool PartGrid::Solid(int r, int c) const { return LookOf(At(r, c)).solid; }

std::string PartGrid::Where(int r, int c) const {
  return source->file + ":" + std::to_string(source->firstRowLine + r - 1) + ":" + std::to_string(c) + ": ";
}

namespace {

// Door pockets and the walls behind wall pictures must pass this: a solid cell that is neither an
// exit nor of kind 400.
bool PlainWall(char cell) {
  const CellLook look = LookOf(cell);
  return look.solid && look.kind != 400 && ExitCode(cell) == 0;
}

// Fills g in one pass and stops at the first fault. Neighbours are looked up in the text itself,
// not in the lists being filled, so a door may depend on a cell the loop has not reached yet. The
// grid must have at least one row, which ParsePart ensures.
bool ReadGrid(const PartSource& s, PartGrid& g, std::string& error) {
  g.source = &s;
  g.rows = static_cast<int>(s.rows.size());
  g.cols = static_cast<int>(s.rows[0].size());
  std::array<bool, 4> doorSeen{};
  for (int r = 1; r <= g.rows; ++r) {
    for (int c = 1; c <= g.cols; ++c) {
      const char cell = g.At(r, c);
      const bool border = r == 1 || c == 1 || r == g.rows || c == g.cols;
      if (border && !g.Solid(r, c)) return error = g.Where(r, c) + "the border of the map must be solid", false;
      if (cell == '@') {
        if (g.startR != 0) return error = g.Where(r, c) + "a second start", false;
        g.startR = r;
        g.startC = c;
      } else if (const int door = DoorCode(cell)) {
        if (doorSeen[door - 20]) return error = g.Where(r, c) + "door " + std::to_string(door) + " twice", false;
        doorSeen[door - 20] = true;
        const DoorRule& rule = kDoorRules[door - 20];
        // Open() is false outside the map, so a door on the border facing outward is refused here
        // too. Door 20 at row 5, column 7 needs row 4, column 7 open and a plain wall at row 5,
        // column 8 as its pocket.
        if (!g.Open(r + rule.beyondDr, c + rule.beyondDc)) {
          return error = g.Where(r, c) + "door " + std::to_string(door) + " opens onto a solid cell", false;
        }
        if (!g.InMap(r + rule.pocketDr, c + rule.pocketDc) || !PlainWall(g.At(r + rule.pocketDr, c + rule.pocketDc))) {
          return error = g.Where(r, c) + "door " + std::to_string(door) + " needs a wall to slide into at row " +
                         std::to_string(r + rule.pocketDr) + " column " + std::to_string(c + rule.pocketDc),
                 false;
        }
        g.doors.push_back({door, r, c});
      } else if (const int exit = ExitCode(cell)) {
        const int k = exit - 24;
        // Rows count from 1, so an exitR of 0 can stand for an exit not met yet.
        if (g.exitR[k] != 0) return error = g.Where(r, c) + "exit " + std::to_string(exit) + " twice", false;
        if (!s.exits[k].defined) {
          return error = g.Where(r, c) + "exit " + std::to_string(exit) + " has no line \"exit " +
                         std::to_string(exit) + " LEVEL PART\"",
                 false;
        }
        const ExitRule& rule = kExitRules[k];
        // The approach cell lies opposite to the onward step: exit 24 at row 9 goes on towards row
        // 10 and is reached from row 8.
        if (!g.Open(r - rule.onwardDr, c - rule.onwardDc)) {
          return error = g.Where(r, c) + "exit " + std::to_string(exit) + " cannot be reached from its approach side",
                 false;
        }
        // The zone runs on without end beyond the exit: nothing walkable may lie there.
        for (int rr = r + rule.onwardDr, cc = c + rule.onwardDc; g.InMap(rr, cc); rr += rule.onwardDr, cc += rule.onwardDc) {
          // The walk goes straight on to the edge of the map: exit 25 at column 48 of 50 has
          // columns 49 and 50 tested, and an exit on the border has none.
          if (!g.Solid(rr, cc)) {
            return error = g.Where(rr, cc) + "walkable cell beyond exit " + std::to_string(exit), false;
          }
        }
        g.exitR[k] = r;
        g.exitC[k] = c;
      } else if (s.legend.count(cell) != 0) {
        const Placement& p = s.legend.at(cell);
        if (p.kind >= 50 && p.kind <= 57) {
          // The remainder of the kind by 4 picks the side, as in BuildGeometry's switch: 52 gives
          // 0, the row above; 53 gives 1, the column to the left; 50 gives 2, the row below; 51
          // gives 3, the column to the right.
          static constexpr int kSide[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
          const int* d = kSide[p.kind % 4];
          if (!g.InMap(r + d[0], c + d[1]) || !PlainWall(g.At(r + d[0], c + d[1]))) {
            return error = g.Where(r, c) + "wall picture " + std::to_string(p.kind) + " has no wall on its side", false;
          }
        }
        g.sprites.push_back({p, r, c});
      }
    }
  }
  // The loop above refuses an exit cell without its line; this refuses a line without its cell,
  // and points at the header line the parser remembered.
  for (int k = 0; k < 4; ++k) {
    if (s.exits[k].defined && g.exitR[k] == 0) {
      return error = s.file + ":" + std::to_string(s.exits[k].line) + ":1: exit " + std::to_string(24 + k) +
                     " is not in the grid",
             false;
    }
  }
  // A level is entered at the start of its first part; the other parts may leave '@' out and get one chosen.
  if (g.startR == 0) {
    // Returning true with startR still 0 tells BuildPart to choose a start. It must happen before
    // the test below, which would otherwise look at column 0.
    if (s.part == 1) return error = s.file + ":" + std::to_string(s.firstRowLine) + ":1: no start '@'", false;
    return true;
  }
  if (!g.Open(g.startR + 1, g.startC)) {
    return error = g.Where(g.startR, g.startC) + "the player starts on the edge below the start: that cell must be open",
           false;
  }
  return true;
}

void FillMapAndIni(const PartGrid& g, CompiledPart& out) {
  const PartSource& s = *g.source;
  out.header = {static_cast<int16_t>(g.rows), static_cast<int16_t>(g.cols), 0, 0};
  if (g.startR != 0) {
    // Rows run down the map while Z grows upward. In a map of 10 rows, '@' at row 8, column 3
    // gives startZ 2 and startX 2, that is Z 200 and X 200.
    out.header.startZ = static_cast<int16_t>(g.rows - g.startR);
    out.header.startX = static_cast<int16_t>(g.startC - 1);
    out.startGiven = true;
  }
  out.cells.assign(static_cast<size_t>(g.rows), std::vector<int16_t>(static_cast<size_t>(g.cols), 0));
  for (int r = 1; r <= g.rows; ++r) {
    for (int c = 1; c <= g.cols; ++c) {
      const char cell = g.At(r, c);
      int16_t code = 0;
      // Doors and exits are tested before solidity because an exit cell is solid as well and would
      // otherwise be stored as a plain 1.
      if (DoorCode(cell) != 0) code = static_cast<int16_t>(DoorCode(cell));
      else if (ExitCode(cell) != 0) code = static_cast<int16_t>(ExitCode(cell));
      else if (g.Solid(r, c)) code = 1;
      out.cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = code;
    }
  }
  for (const DoorPlace& d : g.doors) {
    const DoorRule& rule = kDoorRules[d.code - 20];
    const int x0 = CellLeft(d.c), z0 = CellBottom(d.r, g.rows);
    // A door thin in X stretches along Z, so its 100-unit span starts at z0 and its line is
    // measured from x0; the other doors swap the two. For door 21 the line is x0 - 72, and the
    // trigger's X = A + 100 gives x0 + 28, the middle of the slab from 23 to 33.
    const int lo = rule.acrossX ? z0 : x0;
    const int line = (rule.acrossX ? x0 : z0) + rule.line;
    out.ini.door[static_cast<size_t>(d.code - 20)] = {static_cast<int16_t>(lo), static_cast<int16_t>(lo + 100),
                                                      static_cast<int16_t>(line), static_cast<int16_t>(d.r),
                                                      static_cast<int16_t>(d.c)};
  }
  for (int k = 0; k < 4; ++k) {
    if (g.exitR[k] == 0) continue;
    const ExitRule& rule = kExitRules[k];
    const int x0 = CellLeft(g.exitC[k]), z0 = CellBottom(g.exitR[k], g.rows);
    const bool alongZ = rule.onwardDc == 0;
    const int lo = alongZ ? x0 : z0;
    const int line = (alongZ ? z0 : x0) + rule.line;
    out.ini.exit[static_cast<size_t>(k)] = {static_cast<int16_t>(lo), static_cast<int16_t>(lo + 100),
                                            static_cast<int16_t>(line), s.exits[k].level, s.exits[k].part};
  }
  out.ini.texture = s.textures;
  out.ini.floorColour = s.floorColour;
}

// Runs after BuildGeometry, since the counts exist only then. A count equal to its limit passes,
// and the first one exceeded is reported at the grid's first row, as no single cell is to blame.
bool WithinBlocks(const PartGrid& g, const CompiledPart& out, std::string& error) {
  struct Limit {
    size_t count;
    int most;
    const char* what;
  };
  const Limit limits[] = {{out.worldVertices.size(), kMaxWorldVertices, "world vertices"},
                          {out.worldTriangles.size(), kMaxWorldTriangles, "world triangles"},
                          {out.doorVertices.size(), kMaxSmallVertices, "door vertices"},
                          {out.doorTriangles.size(), kMaxSmallTriangles, "door triangles"},
                          {out.spriteVertices.size(), kMaxSmallVertices, "sprite vertices"},
                          {out.sprites.size(), kMaxSmallTriangles, "sprites"}};
  for (const Limit& l : limits) {
    if (l.count > static_cast<size_t>(l.most)) {
      error = g.source->file + ":" + std::to_string(g.source->firstRowLine) + ":1: " + std::to_string(l.count) + " " +
              l.what + ", more than the game holds (" + std::to_string(l.most) + ")";
      return false;
    }
  }
  return true;
}

// The renderer keeps at most kMaxFaces faces a frame. From the middle of every open cell, count what faces
// the player there (every sprite counts); only where that bound is too high are the headings tried.
bool FacesFitInView(const PartGrid& g, const CompiledPart& out, std::string& error) {
  for (int r = 1; r <= g.rows; ++r) {
    for (int c = 1; c <= g.cols; ++c) {
      if (!g.Open(r, c)) continue;
      const int px = CellLeft(c) + 50, pz = CellBottom(r, g.rows) + 50;
      // The bound also counts faces behind the player, so it can exceed what one heading shows;
      // passing it is enough to accept the cell, failing it is not enough to refuse.
      int bound = static_cast<int>(out.sprites.size());
      auto facing = [&](const std::vector<VertexRecord>& vs, const std::vector<TriangleRecord>& ts) {
        for (const TriangleRecord& t : ts) {
          const VertexRecord& a = vs[static_cast<size_t>(t.w[0])];
          const VertexRecord& b = vs[static_cast<size_t>(t.w[1])];
          const VertexRecord& d = vs[static_cast<size_t>(t.w[2])];
          const double e1[3] = {double(b.x - a.x), double(b.y - a.y), double(b.z - a.z)};
          const double e2[3] = {double(d.x - a.x), double(d.y - a.y), double(d.z - a.z)};
          const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                               e1[0] * e2[1] - e1[1] * e2[0]};
          // With this winding the cross product points away from the side a face is seen from, so
          // a negative product means the player, with the eye at height 50, is in front. A strip
          // 25 wide looking towards +Z has a normal of -25 times its height in Z; standing 50
          // units before it makes the product negative.
          if ((px - a.x) * n[0] + (50 - a.y) * n[1] + (pz - a.z) * n[2] < 0) ++bound;
        }
      };
      facing(out.worldVertices, out.worldTriangles);
      // Triangles index their own vertex list, so the doors need a call of their own; they are
      // counted in their closed position.
      facing(out.doorVertices, out.doorTriangles);
      if (bound <= kMaxFaces) continue;
      int most = 0;
      // Tries 72 headings, from 0 to 355 degrees, and keeps the worst.
      for (int yaw = 0; yaw < 360; yaw += 5) most = std::max(most, FacesInView(out, px, pz, yaw));
      if (most > kMaxFaces) {
        error = g.Where(r, c) + std::to_string(most) + " faces in view from here, more than the " +
                std::to_string(kMaxFaces) + " the game draws";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Each step needs the one before: the grid fills the lists, and the header and geometry come from
// them. The source must not be out.source, because out is cleared before the copy is made. On
// failure out stays partly filled.
bool BuildPart(const PartSource& source, CompiledPart& out, std::string& error) {
  out = CompiledPart{};
  out.source = source;
  PartGrid g;
  // The grid keeps a pointer to the source it reads, so it is given the copy inside out, which the
  // later steps go on using.
  if (!ReadGrid(out.source, g, error)) return false;
  FillMapAndIni(g, out);
  BuildGeometry(g, out);
  if (!WithinBlocks(g, out, error)) return false;
  const std::vector<uint8_t> map = CollisionPicture(out);
  // A part reached only through exits still gets a start of its own, for entering it directly.
  if (g.startR == 0) {
    // The chosen start goes straight into the header, while startGiven stays unset, which is how
    // the check command knows to print "(chosen)".
    if (!FirstFreeStart(out, map, out.header.startX, out.header.startZ)) {
      return error = source.file + ":" + std::to_string(source.firstRowLine) +
                     ":1: no free place to start: give the part an '@'",
             false;
    }
    return FacesFitInView(g, out, error);
  }
  const int sx = MapX(100 * out.header.startX), sy = MapY(100 * out.header.startZ, g.rows);
  // For a start marked '@' only the pixel under the player has to be unblocked; a chosen one must
  // have its four neighbours free as well.
  if (PixelAt(map, sx, sy) == kBlocked) return error = g.Where(g.startR, g.startC) + "the start is blocked", false;
  return FacesFitInView(g, out, error);
}
