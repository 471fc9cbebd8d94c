// The frame loop of brask: one pass composes a frame in layer 1, runs the player's input and the world,
// shows the frame and waits for the next tick of the 30-per-second timer.
#include "game/collision_map.h"
#include "game/gameplay_step.h"
#include "game/input.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "render/scene.h"
#include "render/status_bar.h"
#include "state/game_state.h"
#include "shell/shell.h"

namespace {
constexpr int16_t kEsc = 1;
}

bool RunFrame() {
  // 1-7. Sky, floor and every face in view, back to front.
  RenderScene();

  // 8-10. The player, the world, the frame rate.
  ReadPlayerInput();
  GameplayStep();
  if (game.fpsOverlayOn != 0) DrawFpsOverlay();

  // 11-12. The status bar over the scene (its colour 0 lets the scene through), then the whole frame at once.
  CopyRegion(6, 0, 169, 319, 199, 1, 0, 169);
  CopyLayer(1, 0);

  // 13. A slow frame finds its tick already pending; ticks never pile up.
  while (FrameReady() == 0) {
  }

  // 14. Death runs before Esc is looked at.
  if (game.health <= 0) PlayerDied();

  // 15. Esc is looked at once a frame, here.
  return KeyDown(kEsc) != 0;
}

void RunFrameLoop() {
  for (;;) {
    HarnessFrameStart();
    if (RunFrame()) break;
    if (HarnessShouldQuit()) break;
  }
}
