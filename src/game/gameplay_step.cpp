// GameplayStep: the world's part of a frame, after the keys are read: the movement probes, the pick-up,
// the movement itself, the map overlay, the doors and the weapon.
#include "game/gameplay_step.h"

#include "game/collision_map.h"
#include "game/doors.h"
#include "game/input.h"
#include "game/items.h"
#include "game/weapons.h"
#include "platform/kit.h"
#include "state/game_state.h"

void GameplayStep() {
  // One map position a frame: the probes and the pick-up use it even after a slide has moved the player.
  const int16_t mapX = MapX(game.cameraX);
  const int16_t mapY = MapY(game.cameraZ);

  MovementProbes(mapX, mapY);
  PickUpCheck(GetPixel(2, mapX, mapY));
  IntegrateMovement();
  if (game.mapOverlayOn == 1) DrawCollisionMap(mapX, mapY, 1);
  AnimateDoors();
  WeaponStep();
}
