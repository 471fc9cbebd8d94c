// Enemies. SetSpriteState is the record write every sprite animation uses; the rest waits for the enemies.
#include "game/enemies.h"

#include "platform/xms.h"
#include "state/game_state.h"

void SetSpriteState(int16_t state, int16_t sprite) {
  int16_t record[7];
  const uint32_t offset = 16u * static_cast<uint16_t>(sprite);
  if (XmsToHost(record, game.xmsSprites, offset, 14) == 0) return;
  record[5] = state;
  XmsFromHost(game.xmsSprites, offset, record, 14);
}
void EnemyDecide(int16_t, int16_t) {}
void EnemyChooseDirection(int16_t) {}
void MoveSprite(int16_t, int16_t) {}
void EnemyStrikesPlayer(int16_t) {}
