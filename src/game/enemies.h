// Enemies: the state machine in each sprite record, walking on the collision map, attacks.
#pragma once

#include <cstdint>

void SetSpriteState(int16_t state, int16_t sprite);
void EnemyDecide(int16_t sprite, int16_t h);
void EnemyChooseDirection(int16_t sprite);
void MoveSprite(int16_t sprite, int16_t direction);
void EnemyStrikesPlayer(int16_t kind);
