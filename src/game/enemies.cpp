// Enemies: the record write every sprite animation uses, the attack roll, the choice of a way toward the
// player on the collision map, the walk step and the strike.
#include "game/enemies.h"

#include <cmath>
#include <cstdlib>

#include "game/collision_map.h"
#include "platform/arith.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "render/status_bar.h"
#include "state/game_state.h"
#include "world/sound_table.h"

namespace {

constexpr int16_t kMapLayer = 2;
constexpr int16_t kBlocked = 201;
constexpr int16_t kStep = 10;  // world units an enemy moves in one walking frame

struct SpriteRecord {
  int16_t w[7];  // corners 1..3, attributes 4..7
};

uint32_t SpriteOffset(int16_t sprite) { return 16u * static_cast<uint16_t>(sprite); }
uint32_t VertexOffset(int16_t vertex) { return 8u * static_cast<uint16_t>(vertex); }

// A whole number 0..n-1, the one generator of the game.
int16_t RandomBelow(int n) { return static_cast<int16_t>(std::floor(RandomUniform() * n)); }

// The way is blocked when anything lies 3 to 6 map pixels from the enemy in that direction.
bool Blocked(int16_t ex, int16_t ey, int dx, int dy) {
  for (int m = 3; m <= 6; ++m) {
    if (GetPixel(kMapLayer, Wrap16(ex + dx * m), Wrap16(ey + dy * m)) == kBlocked) return true;
  }
  return false;
}

// Damage of one attack: most - r, r a whole number 0..spread-1.
struct Strike {
  int16_t kind, most, spread;
};
constexpr Strike kStrikes[] = {
    {321, 7, 4},   // 4..7
    {322, 12, 5},  // 8..12
    {323, 17, 6},  // 12..17
};

bool DoorMoving() {
  for (int d = 20; d <= 23; ++d) {
    if (game.doorCounter[static_cast<size_t>(d)] != 0) return true;
  }
  return false;
}

}  // namespace

void SetSpriteState(int16_t state, int16_t sprite) {
  int16_t record[7];
  const uint32_t offset = SpriteOffset(sprite);
  if (XmsToHost(record, game.xmsSprites, offset, 14) == 0) return;
  record[5] = state;
  XmsFromHost(game.xmsSprites, offset, record, 14);
}

// Half of the tries of an enemy close enough (more than 30 pixels tall on screen) take aim.
void EnemyDecide(int16_t sprite, int16_t h) {
  const int16_t r = RandomBelow(2);
  if (r == 0 && h > 30) {
    PlayGameSound(28, 5);
    SetSpriteState(9, sprite);
  } else {
    SetSpriteState(1, sprite);
  }
}

// The horizontal gap is closed first, then the vertical one; the player stands in the map as a 5 x 5
// obstacle while the way is probed, so the enemy stops short of him. While a door moves, no one walks.
void EnemyChooseDirection(int16_t sprite) {
  if (DoorMoving()) return;
  SpriteRecord r{};
  XmsToHost(r.w, game.xmsSprites, SpriteOffset(sprite), 14);
  int16_t vertex[3] = {};
  XmsToHost(vertex, game.xmsSpriteVertices, VertexOffset(r.w[2]), 6);
  const int16_t ex = MapX(vertex[0]);
  const int16_t ey = MapY(vertex[2]);
  const int16_t px = MapX(game.cameraX);
  const int16_t py = MapY(game.cameraZ);

  DrawCollisionMap(0, 0, 2);
  MarkPlayerOnMap(Wrap16(px - 2), Wrap16(py - 2), Wrap16(px + 2), Wrap16(py + 2), kBlocked);
  const bool leftFree = !Blocked(ex, ey, -1, 0);
  const bool rightFree = !Blocked(ex, ey, +1, 0);
  const bool upFree = !Blocked(ex, ey, 0, -1);
  const bool downFree = !Blocked(ex, ey, 0, +1);

  const bool sameRows = std::abs(Wrap16(py - ey)) < 200;
  const bool sameColumns = std::abs(Wrap16(px - ex)) < 200;
  int16_t direction = -1;
  if (sameRows && px < ex && leftFree) {
    direction = 3;  // -X
  } else if (sameRows && px > ex && rightFree) {
    direction = 1;  // +X
  } else if (sameColumns && py < ey && upFree) {
    direction = 0;  // +Z: up the map
  } else if (sameColumns && py > ey && downFree) {
    direction = 2;  // -Z
  }
  if (direction >= 0) {
    r.w[3] = direction;
    r.w[5] = 3;
  }
  XmsFromHost(game.xmsSprites, SpriteOffset(sprite), r.w, 14);
  // The player's box goes and every enemy is marked where it now stands.
  DrawCollisionMap(0, 0, 2);
}

// No collision test here: the way was probed when the direction was chosen. The three vertices are all read
// before any is written, so corners sharing a vertex move it once.
void MoveSprite(int16_t sprite, int16_t direction) {
  SpriteRecord r{};
  XmsToHost(r.w, game.xmsSprites, SpriteOffset(sprite), 14);
  int16_t vertices[3][3] = {};
  for (int c = 0; c < 3; ++c) XmsToHost(vertices[c], game.xmsSpriteVertices, VertexOffset(r.w[c]), 6);
  for (auto& v : vertices) {
    switch (direction) {
      case 0: v[2] = Wrap16(v[2] + kStep); break;
      case 1: v[0] = Wrap16(v[0] + kStep); break;
      case 2: v[2] = Wrap16(v[2] - kStep); break;
      case 3: v[0] = Wrap16(v[0] - kStep); break;
      default: break;
    }
  }
  for (int c = 0; c < 3; ++c) XmsFromHost(game.xmsSpriteVertices, VertexOffset(r.w[c]), vertices[c], 6);
}

// Every attack lands, whatever stands between.
void EnemyStrikesPlayer(int16_t kind) {
  for (const Strike& s : kStrikes) {
    if (s.kind == kind) game.health = Wrap16(game.health - s.most + RandomBelow(s.spread));
  }
  PlayGameSound(31, 6);
  DrawStatusBar();
}
