// The death sequence: the scream, the fade to dark red, and the game carried on from the slot saved last.
#include "media/media.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "shell/shell.h"
#include "world/saved_games.h"

void PlayerDied() {
  if (game.soundOn == 1) PlaySound(7, 6, 22050, 0);

  // Seventy steps of three retraces each: about three seconds.
  for (int step = 0; step < 70; ++step) {
    FadeStepToColour(40, 0, 0);
    WaitRetrace(3);
  }
  ClearLayer(0);

  // The screen is dark red now: the game palette comes back from its file.
  LoadBsaveData("DATA\\mainpal.dat", game.palette);
  SetPalette(game.palette.data());

  StopMotionAndDoors();

  // The slot saved last (slot 1 if none was saved in this run); without a game in it the level starts over.
  RestoreAfterDeath(game.restoreSlot);
}
