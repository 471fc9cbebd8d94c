// Start-up of brask, steps 1-14 in their fixed order, and the two texts it reads: the command-line tail
// and the level warp of the harness.
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/program.h"
#include "platform/xms.h"
#include "media/media.h"
#include "state/game_state.h"
#include "shell/shell.h"
#include "world/level_loader.h"
#include "world/sound_table.h"

namespace {

constexpr int16_t kLayers = 13;
constexpr int16_t kSoundSlots = 31;

// The level of a start-up: 1, 1 unless BRASK_WARP names another. A bad value ends the run at once,
// before anything has been started.
WarpTarget StartLevel() {
  const std::string warp = Environment("BRASK_WARP");
  if (warp.empty()) return WarpTarget{};
  std::string reason;
  const std::optional<WarpTarget> target = ParseWarp(warp, reason);
  if (!target) {
    HarnessStop("BRASK_WARP=" + warp + ": " + reason);
  }
  return *target;
}

}  // namespace

std::string NormaliseCommandLine(const std::string& tail) {
  std::string text = UpperCaseTail(tail);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::optional<WarpTarget> ParseWarp(const std::string& text, std::string& reason) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    reason = "expected level,part";
    return std::nullopt;
  }
  // Plain decimal digits, at most five of them, so a value never overflows on its way in.
  auto number = [](const std::string& digits, long& value) {
    if (digits.empty() || digits.size() > 5) return false;
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  long level = 0;
  long part = 0;
  if (!number(text.substr(0, comma), level) || !number(text.substr(comma + 1), part)) {
    reason = "expected level,part as two whole numbers";
    return std::nullopt;
  }
  if (level < 1 || level > 32767) {
    reason = "level must be 1 to 32767";
    return std::nullopt;
  }
  if (part < 1 || part > kMaxParts) {
    reason = "part must be 1 to 20";
    return std::nullopt;
  }
  return WarpTarget{static_cast<int16_t>(level), static_cast<int16_t>(part)};
}

void StartUp(bool realTimeClock) {
  const WarpTarget start = StartLevel();

  // Before anything reads them: a set of files a kill interrupted is finished or dropped, and what killed
  // writes left beside the game's files goes.
  for (const char* folder : {"DATA\\TEMP", "DATA\\SAVES", "DATA\\SCREENS"}) RecoverFileWrites(folder);

  // 1. The staging buffers as the conventional-memory side of the extended-memory moves.
  game.textureBufferAddress =
      XmsConventionalAddress(game.textureBuffer.data(), static_cast<uint32_t>(game.textureBuffer.size()));
  game.spriteBufferAddress =
      XmsConventionalAddress(game.spriteBuffer.data(), static_cast<uint32_t>(game.spriteBuffer.size()));

  // 2. The palette, not yet shown.
  LoadBsaveData("DATA\\mainpal.dat", game.palette);

  // 3. Initial values.
  ResetGameState();

  // 4. The command line.
  game.commandLine = NormaliseCommandLine(CommandLineTail());
  const bool noSound = game.commandLine == "NOSFX";

  // 5. The kit: 13 layers, and 31 sound slots unless sound is off.
  if (InitKit(kLayers, noSound ? int16_t{0} : kSoundSlots, 0) != 0) FatalError();
  if (!noSound) game.soundOn = 1;

  // 6. The screen mode and the keyboard.
  if (InitVideo() != 0) FatalError();
  InstallKeyboard();

  // 7-9. Palette, random numbers, frame timer.
  SetPalette(game.palette.data());
  SeedRandom(ClockSeed());
  if (realTimeClock) UseRealTimeClock();
  SetFrameRate(30);

  // 10-11. Extended memory; a machine without enough of it fails later, on the first move.
  XmsInit();
  AllocateGameMemory(game);

  // 12. The pistol in hand; a missing picture only leaves the hand empty.
  LoadImage(12, 110, 115, "DATA\\WEAPONS\\pistol1.bsv", game.palette.data());

  // 13. The first level, with its loading screen.
  LoadLevelPart(start.level, start.part);

  // 14. The sound effects.
  if (!noSound) LoadSoundTable();
}
