// Enemies: the state machine in each sprite record (attribute 6), walking on the collision map, attacks.
// An enemy acts only in frames in which it is drawn: the sprite drawing steps it (enemy_states.cpp).
#pragma once

#include <cstdint>

// Attribute 6 of sprite record `sprite` (1-based in xmsSprites) becomes `state`; the rest is untouched.
void SetSpriteState(int16_t state, int16_t sprite);
// The attack roll of an enemy `h` pixels tall on screen this frame (its draw record's Y1 - Y3): with
// r = floor(random * 2), r = 0 and h > 30 start the aim (state 9, the attack sound), anything else state 1.
void EnemyDecide(int16_t sprite, int16_t h);
// A walking direction towards the player (attribute 4: 0 +Z, 1 +X, 2 -Z, 3 -X) and state 3 when a way is
// free 3..6 map pixels ahead; nothing while a door moves. Redraws the collision map.
void EnemyChooseDirection(int16_t sprite);
// The enemy's three vertices 10 units in `direction` (0 +Z, 1 +X, 2 -Z, 3 -X; anything else: none).
void MoveSprite(int16_t sprite, int16_t direction);
// One attack of an enemy of `kind` (321..323) lands: health down by the kind's range, the hit sound,
// the status bar.
void EnemyStrikesPlayer(int16_t kind);
