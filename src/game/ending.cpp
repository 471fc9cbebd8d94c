// The ending screen shown when the level after the one just ended has no files: the game is over, and
// it says so instead of failing on the missing file.
#include "game/ending.h"

#include <filesystem>

#include "media/media.h"
#include "platform/dos_file.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "world/level_files.h"

namespace {

bool complete = false;

// Every key still down (the Insert that ended the level, a key the player still holds) is let go first,
// and the presses no frame has read are forgotten with them: the prompt waits for a new press.
void LetGoOfEveryKey() {
  for (int16_t k = 1; k < 128; ++k) {
    if (KeyDown(k) != 0) WaitKeyReleased(k);
  }
}

// A retrace at a time, so the window stays drawn and the clock moves, until a key is pressed and let go
// (or the program is asked to quit: the window closed, the harness ending the run).
void WaitForAKey() {
  while (!HarnessShouldQuit()) {
    if (AnyKeyDown()) {
      InKey();
      return;
    }
    WaitRetrace(1);
  }
}

}  // namespace

bool LevelExists(int16_t level) {
  for (int kind = kVerFile; kind <= kSprtFile; ++kind) {
    std::error_code ec;
    if (std::filesystem::exists(HostPath(LevelFileName(static_cast<LevelFileKind>(kind), level, 1)), ec)) return true;
  }
  return false;
}

void ShowEnding(int16_t levelsPlayed) {
  ClearLayer(0);
  // The picture is the ending's only file: without it the words stand on black and the game still ends well.
  LoadImage(0, 32, 0, "DATA\\LOADS\\end.bsv", game.palette.data());
  // The lines stand where the loading screen has its own, in its colours.
  PrintText(0, "The game is complete", kCentreText, 150, 111);
  PrintText(0, "Levels played: " + NumberText(levelsPlayed), kCentreText, 170, 45);
  PrintText(0, "Press a key", kCentreText, 190, 206);
  complete = true;
  LetGoOfEveryKey();
  WaitForAKey();
}

bool GameComplete() { return complete; }
