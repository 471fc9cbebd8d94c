// Where the player starts in a part that has no '@': a free place the player can walk from, as near as
// the floor allows to where an exit into the part leaves the player, so that starting there is playable.
#include <array>
#include <queue>

#include "tools/levels/level_geometry.h"
#include "tools/levels/part_rules.h"

bool FreeToStart(const std::vector<uint8_t>& map, int rows, int x0, int z0) {
  const int x = MapX(100 * x0), y = MapY(100 * z0, rows);
  static constexpr int kAround[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& d : kAround) {
    const int px = x + d[0], py = y + d[1];
    if (px < 0 || px >= 320 || py < 0 || py >= 200 || PixelAt(map, px, py) == kBlocked) return false;
  }
  return true;
}

bool FirstFreeStart(const CompiledPart& part, const std::vector<uint8_t>& map, int16_t& x0, int16_t& z0) {
  const int rows = part.header.rows;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= part.header.cols; ++c) {
      if (part.cells[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] != 0) continue;
      if (!FreeToStart(map, rows, c - 1, rows - r)) continue;
      x0 = static_cast<int16_t>(c - 1);
      z0 = static_cast<int16_t>(rows - r);
      return true;
    }
  }
  return false;
}

namespace {

// The middle of the zone where exit k of a part is used, carried 90 units on into the next part.
void ArrivalPlace(const CompiledPart& p, int k, int& x, int& z) {
  const auto& e = p.ini.exit[static_cast<size_t>(k)];
  const ExitRule& rule = kExitRules[k];
  const int across = (e[0] + e[1]) / 2;
  const int along = (e[2] + e[2] - rule.line + rule.boxEdge) / 2;
  const bool alongZ = rule.onwardDc == 0;
  x = (alongZ ? across : along) + rule.shiftX;
  z = (alongZ ? along : across) + rule.shiftZ;
}

// Walks the map outward from the arrival pixel, through free pixels only, and stops at the first pixel
// that is a free start; the door the exit opens counts as open, as it is when the player arrives.
bool NearestStart(const CompiledPart& t, int door, int ax, int az, int16_t& x0, int16_t& z0) {
  CompiledPart opened = t;
  const auto& d = t.ini.door[static_cast<size_t>(door - 20)];
  opened.cells[static_cast<size_t>(d[3] - 1)][static_cast<size_t>(d[4] - 1)] = 0;
  const std::vector<uint8_t> open = CollisionPicture(opened), closed = CollisionPicture(t);
  const int rows = t.header.rows;
  const int sx = MapX(ax), sy = MapY(az, rows);
  if (sx < 0 || sx >= 320 || sy < 0 || sy >= 200 || PixelAt(open, sx, sy) == kBlocked) return false;
  std::vector<bool> seen(320 * 200, false);
  std::queue<std::array<int, 2>> next;
  next.push({sx, sy});
  seen[static_cast<size_t>(sy * 320 + sx)] = true;
  while (!next.empty()) {
    const auto [x, y] = next.front();
    next.pop();
    // Starts in whole hundreds fall on map pixels (6 X0 + 8, 6 (rows - Z0) + 7).
    if ((x - 8) % 6 == 0 && (y - 7) % 6 == 0 && x >= 8 && y >= 7) {
      const int cx = (x - 8) / 6, cz = rows - (y - 7) / 6;
      if (cx <= t.header.cols && cz >= 0 && FreeToStart(closed, rows, cx, cz)) {
        x0 = static_cast<int16_t>(cx);
        z0 = static_cast<int16_t>(cz);
        return true;
      }
    }
    static constexpr int kStep[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    for (const auto& s : kStep) {
      const int nx = x + s[0], ny = y + s[1];
      if (nx < 0 || nx >= 320 || ny < 0 || ny >= 200) continue;
      const size_t i = static_cast<size_t>(ny * 320 + nx);
      if (seen[i] || open[i] == kBlocked) continue;
      seen[i] = true;
      next.push({nx, ny});
    }
  }
  return false;
}

}  // namespace

void PlaceStartsAtArrivals(std::vector<CompiledPart>& parts) {
  for (CompiledPart& t : parts) {
    if (t.startGiven) continue;
    bool placed = false;
    for (const CompiledPart& p : parts) {
      if (placed || p.source.level != t.source.level) continue;
      for (int k = 0; k < 4 && !placed; ++k) {
        const ExitTarget& target = p.source.exits[static_cast<size_t>(k)];
        if (p.ini.exit[static_cast<size_t>(k)][4] == 0 || target.level != t.source.level ||
            target.part != t.source.part) {
          continue;
        }
        const int door = kExitRules[k].doorOpened;
        if (t.ini.door[static_cast<size_t>(door - 20)][3] == 0) continue;   // refused later by the pairing checks
        int ax = 0, az = 0;
        ArrivalPlace(p, k, ax, az);
        placed = NearestStart(t, door, ax, az, t.header.startX, t.header.startZ);
      }
    }
  }
}
