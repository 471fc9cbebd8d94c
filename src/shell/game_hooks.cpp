// What the game hands down to the parts below it, once, before anything is loaded: the level loader draws
// the collision map, the sky and the status bar with the game's own operations, and the sprite drawing steps
// the enemies and explosive objects it draws with the game's state machines.
#include "game/collision_map.h"
#include "game/enemy_states.h"
#include "render/panorama.h"
#include "render/status_bar.h"
#include "shell/shell.h"
#include "world/level_loader.h"

namespace {

void RedrawCollisionMap() { DrawCollisionMap(0, 0, 2); }
void DrawSkyForHeading() { ScrollPanorama(1, 0); }

}  // namespace

void InstallGameHooks() {
  SetLoaderDrawing(LoaderDrawing{RedrawCollisionMap, DrawSkyForHeading, DrawStatusBar});
  SetSpriteActions(kGameSpriteActions);
}
