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

// Waits a retrace at a time, so the window stays drawn and the clock moves; false when the program is
// asked to quit meanwhile (the window closed, or the harness ending the run).
bool WaitWhile(bool (*condition)()) {
  while (condition()) {
    if (HarnessShouldQuit()) return false;
    WaitRetrace(1);
  }
  return true;
}

bool KeysHeld() { return AnyKeyDown(); }
bool NoKeyPressed() { return !AnyKeyDown(); }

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
  PrintText(0, "The game is complete", kCentreText, 152, NearestColour(63, 50, 10));
  PrintText(0, "Levels played: " + NumberText(levelsPlayed), kCentreText, 168, NearestColour(50, 50, 50));
  PrintText(0, "Press a key", kCentreText, 186, NearestColour(20, 40, 63));
  complete = true;
  // The keys that ended the level are let go first, so that the prompt waits for a new press.
  if (!WaitWhile(KeysHeld)) return;
  if (!WaitWhile(NoKeyPressed)) return;
  WaitWhile(KeysHeld);
}

bool GameComplete() { return complete; }
