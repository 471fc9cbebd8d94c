// The state machines the sprite drawing drives: an enemy steps through its table once a frame it is drawn
// (so enemies out of view freeze), an explosive object through its blast.
#include "game/enemy_states.h"

#include "game/collision_map.h"
#include "game/enemies.h"
#include "platform/arith.h"
#include "platform/xms.h"
#include "state/game_state.h"
#include "world/sound_table.h"

namespace {

struct SpriteRecord {
  int16_t w[7];  // corners 1..3, attributes 4..7
};

SpriteRecord ReadSprite(int16_t t) {
  SpriteRecord r{};
  XmsToHost(r.w, game.xmsSprites, 16u * static_cast<uint16_t>(t), 14);
  return r;
}

void WriteSprite(int16_t t, const SpriteRecord& r) {
  XmsFromHost(game.xmsSprites, 16u * static_cast<uint16_t>(t), r.w, 14);
}

}  // namespace

// Called after the enemy's picture is put. A body (state 24) redraws the collision map every frame it is
// seen; the redraw touches layer 2 only, so it may come after the picture as well as before it.
void StepEnemy(int16_t t, int16_t kind, int16_t state, int16_t h) {
  switch (state) {
    case 1:
      SetSpriteState(2, t);
      EnemyChooseDirection(t);
      return;
    case 2: EnemyDecide(t, h); return;
    case 3:
    case 5:
    case 7:
      // A walking enemy rolls for an attack too, but walks on: the state the roll writes is replaced at
      // once by the next walking state, so only its sound is heard (slot 28, when it comes out for an attack
      // and the enemy is more than 30 pixels tall). The approaching enemy is heard before it fires, and every
      // walking step draws one random number.
      EnemyDecide(t, h);
      MoveSprite(t, ReadSprite(t).w[3]);
      SetSpriteState(Wrap16(state + 1), t);
      return;
    case 8: {
      SpriteRecord r = ReadSprite(t);
      r.w[5] = 1;
      r.w[3] = -1;
      WriteSprite(t, r);
      return;
    }
    case 11:
      EnemyStrikesPlayer(kind);
      PlayGameSound(kind == 323 ? 30 : 29, 5);
      SetSpriteState(12, t);
      return;
    case 12:
    case 15: SetSpriteState(1, t); return;
    case 24: DrawCollisionMap(0, 0, 2); return;
    default: SetSpriteState(Wrap16(state + 1), t); return;  // 4, 6, 9, 10, 14, 16..23
  }
}

void StepExplosive(int16_t t, int16_t state) {
  if (state >= 2 && state <= 9) {
    SetSpriteState(Wrap16(state - 1), t);
  } else if (state == 1) {
    // The last frame of the blast: the object is gone and no longer blocks the way.
    SpriteRecord r = ReadSprite(t);
    r.w[6] = -2;
    WriteSprite(t, r);
    DrawCollisionMap(0, 0, 2);
  }
}
