// The collision map: the level part drawn top-down into layer 2, read back a pixel at a time by the four
// movement probes and the wall slide, and shown over the view as the map.
#include "game/collision_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/arith.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "render/trig.h"
#include "state/game_state.h"

namespace {

constexpr int16_t kMapLayer = 2;
constexpr int16_t kBlocked = kMapBlocked;

// Angles made by subtracting a heading from the probes' base angles are reduced into 0..359.
int16_t Degrees(int32_t a) { return static_cast<int16_t>(((a % 360) + 360) % 360); }

void Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  FillBox(kMapLayer, Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2), Wrap16(colour));
}

void DrawCells() {
  for (int r = 1; r <= game.mapRows && r <= kMaxMapRows; ++r) {
    for (int c = 1; c <= game.mapCols && c <= kMaxMapCols; ++c) {
      const int16_t v = game.levelMap[r][c];
      if (v <= 0) continue;
      for (const CellBox& b : kCellBoxes) {
        if (b.code == v) Box(6 * c + b.x1, 6 * r + b.y1, 6 * c + b.x2, 6 * r + b.y2, kBlocked);
      }
    }
  }
}

// The cells as last drawn, with the map they were drawn from. Enemies looking for their way redraw the map
// several times a frame while the cells rarely change: the same map gives the same pixels, copied.
struct DrawnCells {
  int16_t rows = -1, cols = -1;
  decltype(game.levelMap) map{};
  std::vector<uint8_t> pixels;
};
DrawnCells drawnCells;

bool SameCells() {
  return !drawnCells.pixels.empty() && drawnCells.rows == game.mapRows && drawnCells.cols == game.mapCols &&
         drawnCells.map == game.levelMap;
}

// The layer cleared and the cells drawn on it.
void RedrawCells() {
  uint8_t* layer = LayerPixels(kMapLayer);
  if (layer != nullptr && SameCells()) {
    std::memcpy(layer, drawnCells.pixels.data(), kLayerBytes);
    return;
  }
  ClearLayer(kMapLayer);
  DrawCells();
  if (layer == nullptr) return;
  drawnCells.rows = game.mapRows;
  drawnCells.cols = game.mapCols;
  drawnCells.map = game.levelMap;
  drawnCells.pixels.assign(layer, layer + kLayerBytes);
}

// A box drawn over the cells: a sprite's mark, or the player's while an enemy looks for its way.
struct Mark {
  int16_t x1, y1, x2, y2, colour;
  bool operator==(const Mark&) const = default;
};

void DrawMark(const Mark& m) { FillBox(kMapLayer, m.x1, m.y1, m.x2, m.y2, m.colour); }

// What the layer holds while `known` and its write count is still `writes`: the cells as last drawn, and
// over them `marks`, in their order. A redraw then only has to take the marks that changed away and put the
// new ones on, instead of copying the whole layer.
struct LayerHolds {
  bool known = false;
  uint64_t writes = 0;
  std::vector<Mark> marks;
};
LayerHolds onLayer;

bool LayerAsLeft() {
  return onLayer.known && LayerWrites(kMapLayer) == onLayer.writes && SameCells();
}

// The cells' own pixels back over what FillBox drew of a mark: its rectangle, as much as lies on the layer.
void TakeAway(uint8_t* layer, const Mark& m) {
  const int left = std::max<int>(m.x1, 0), right = std::min<int>(m.x2, kLayerWidth - 1);
  const int top = std::max<int>(m.y1, 0), bottom = std::min<int>(m.y2, kLayerHeight - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    const size_t at = static_cast<size_t>(y * kLayerWidth + left);
    std::memcpy(layer + at, drawnCells.pixels.data() + at, static_cast<size_t>(right - left + 1));
  }
}

// Every sprite's mark, in sprite order; a sprite that cannot be read ends the game.
void SpriteMarks(std::vector<Mark>& marks) {
  marks.clear();
  for (int s = 1; s <= game.spriteCount; ++s) {
    int16_t record[7];
    int16_t vertex[3];
    if (XmsToHost(record, game.xmsSprites, 16u * static_cast<uint32_t>(s), 14) == 0) FatalError();
    const uint32_t at = 8u * static_cast<uint16_t>(record[2]);
    if (XmsToHost(vertex, game.xmsSpriteVertices, at, 6) == 0) FatalError();
    MapBox m;
    if (SpriteMapBox(record[6], record[5], record[3], record[4], vertex[0], vertex[2], game.mapRows, m)) {
      marks.push_back(Mark{Wrap16(m.x1), Wrap16(m.y1), Wrap16(m.x2), Wrap16(m.y2), Wrap16(m.colour)});
    }
  }
}

// The cells, and every sprite marked over them.
void RedrawMap() {
  static std::vector<Mark> marks;
  SpriteMarks(marks);
  uint8_t* layer = LayerAsLeft() ? LayerPixels(kMapLayer) : nullptr;
  if (layer != nullptr) {
    if (marks != onLayer.marks) {
      for (const Mark& m : onLayer.marks) TakeAway(layer, m);
      for (const Mark& m : marks) DrawMark(m);
    }
  } else {
    RedrawCells();
    for (const Mark& m : marks) DrawMark(m);
  }
  onLayer.known = LayerWrites(kMapLayer) != 0;  // the cells were just drawn, or were the same already
  onLayer.writes = LayerWrites(kMapLayer);
  onLayer.marks = marks;
}

// A probe reads the pixel at most one map pixel from the player, in the direction (base − heading).
struct Probe {
  int16_t* speed;
  int16_t sign;  // the probe runs while the speed has this sign
  int16_t base;
  int16_t divisor;
};

bool ProbeHits(int16_t mapX, int16_t mapY, int16_t base, int16_t divisor) {
  const int16_t a = Degrees(base - game.cameraYaw);
  const auto px = static_cast<int16_t>(RoundHalfEven(mapX + Sin256(a) / static_cast<double>(divisor)));
  const auto py = static_cast<int16_t>(RoundHalfEven(mapY + Cos256(a) / static_cast<double>(divisor)));
  return GetPixel(kMapLayer, px, py) == kBlocked;
}

// Tries the angles from..to one degree at a time; the first step of about 2.5 units that lands on a free
// pixel is taken.
void SlidePass(int32_t from, int32_t to, int32_t step) {
  for (int32_t i = from;; i += step) {
    const int16_t a = Degrees(i);
    const auto nx = static_cast<int16_t>(RoundHalfEven(game.cameraX + Sin256(a) / 100.0));
    const auto nz = static_cast<int16_t>(RoundHalfEven(game.cameraZ + Cos256(a) / 100.0));
    if (GetPixel(kMapLayer, MapX(nx), MapY(nz)) != kBlocked) {
      game.cameraX = nx;
      game.cameraZ = nz;
      return;
    }
    if (i == to) return;
  }
}

bool In(int16_t a, int16_t lo, int16_t hi) { return a >= lo && a <= hi; }

}  // namespace

// Forward, backward, right, left: a probe that hits stops its speed for this frame, and the slide takes
// over the blocked motion.
void MovementProbes(int16_t mapX, int16_t mapY) {
  const Probe probes[] = {
      {&game.forwardSpeed, +1, 540, 256},  // forward
      {&game.forwardSpeed, -1, 720, 200},  // backward
      {&game.strafeSpeed, +1, 810, 200},   // right
      {&game.strafeSpeed, -1, 630, 200},   // left
  };
  for (const Probe& p : probes) {
    const bool runs = p.sign > 0 ? *p.speed > 0 : *p.speed < 0;
    if (!runs || !ProbeHits(mapX, mapY, p.base, p.divisor)) continue;
    *p.speed = 0;
    SlideAlongWall(static_cast<int16_t>(p.base - game.cameraYaw));
  }
}

int16_t MapY(int16_t z) { return MapY(z, game.mapRows); }

void DrawCollisionMap(int16_t x, int16_t y, int16_t mode) {
  if (mode == kRedrawMap) {
    RedrawMap();
    return;
  }
  // The map over the view, the player a single colour-0 pixel on it.
  CopyLayerTransparent(kMapLayer, 1);
  SetPixel(1, x, y, 0);
}

// m is the blocked direction; the slide turns away from the wall towards whichever side the heading
// leans, in two passes, so one call can move the player twice. Straight at a wall, or exactly
// diagonal to it, the player just stops.
void SlideAlongWall(int16_t m) {
  const int16_t a = Degrees(m);
  if (In(a, 1, 44) || In(a, 46, 89) || In(a, 181, 224) || In(a, 226, 269)) {
    SlidePass(m + 90, m, -1);
    SlidePass(m + 90, m + 180, +1);
  } else if (In(a, 91, 179) || In(a, 271, 314) || In(a, 316, 359)) {
    SlidePass(m - 90, m - 1, +1);
    SlidePass(m - 90, m - 180, -1);
  }
}

void MarkPlayerOnMap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  const bool asLeft = LayerAsLeft();
  const Mark m{x1, y1, x2, y2, colour};
  DrawMark(m);
  if (!asLeft) return;
  onLayer.marks.push_back(m);
  onLayer.writes = LayerWrites(kMapLayer);
}
