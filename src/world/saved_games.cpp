// Saved games: the 87-byte file of a slot (a BSAVE container of the 40 words W1-W40), the save and the
// restore with the part's sprite state in DATA\TEMP, and what happens when a slot holds no game.
#include "world/saved_games.h"

#include <array>
#include <vector>

#include "media/media.h"
#include "platform/dos_file.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "world/level_files.h"
#include "world/level_loader.h"
#include "world/saved_game_file.h"
#include "world/sprite_state.h"

namespace {

constexpr int kWords = 40;
constexpr size_t kDataBytes = 2 * kWords;   // the length field: 80

// What the player had on arriving in the current level, for a death with no saved game to go back to.
struct LevelEntry {
  int16_t health = 100;
  int16_t currentWeapon = 1;
  std::array<int16_t, 4> weaponOwned{0, 1, 0, 0};
  std::array<int16_t, 4> ammo{0, 70, 0, 0};
  std::array<int16_t, 4> keyHeld{};
};
LevelEntry levelEntry;

// Messages of saves and restores: centred at row 100 in the colour nearest dark red, shown for 50
// retraces; the next frame covers them.
void ShowMessage(const std::string& text) {
  PrintText(0, text, kCentreText, 100, NearestColour(40, 0, 0));
  WaitRetrace(50);
}

std::string SlotText(int16_t slot) { return " " + NumberText(slot); }


SavedWords WordsOfGame() {
  SavedWords w{};
  w[0] = game.cameraX;
  w[1] = game.cameraY;
  w[2] = game.cameraZ;
  w[3] = game.cameraPitch;
  w[4] = game.cameraYaw;
  w[5] = game.cameraRoll;
  w[6] = game.currentWeapon;
  for (int i = 1; i <= 3; ++i) {
    w[6 + i] = game.weaponOwned[i];
    w[10 + i] = game.ammo[i];
    w[13 + i] = game.keyHeld[i];
  }
  w[10] = game.health;
  w[17] = game.currentLevel;
  w[18] = game.currentPart;
  w[19] = 0;   // W20: written as 0, never read
  for (int p = 1; p <= kMaxParts; ++p) w[19 + p] = game.partVisited[p];
  return w;
}

// W1-W19 and W21-W40 into the shared state; W20 is not read.
void GameOfWords(const SavedWords& w) {
  game.cameraX = w[0];
  game.cameraY = w[1];
  game.cameraZ = w[2];
  game.cameraPitch = w[3];
  game.cameraYaw = w[4];
  game.cameraRoll = w[5];
  game.currentWeapon = w[6];
  for (int i = 1; i <= 3; ++i) {
    game.weaponOwned[i] = w[6 + i];
    game.ammo[i] = w[10 + i];
    game.keyHeld[i] = w[13 + i];
  }
  game.health = w[10];
  game.currentLevel = w[17];
  game.currentPart = w[18];
  for (int p = 1; p <= kMaxParts; ++p) game.partVisited[p] = w[19 + p];
}

std::string FileOfWords(const SavedWords& w) {
  std::array<uint8_t, kDataBytes> data{};
  for (int i = 0; i < kWords; ++i) {
    const auto u = static_cast<uint16_t>(w[i]);
    data[2 * i] = static_cast<uint8_t>(u & 0xFF);
    data[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  const std::vector<uint8_t> file = EncodeBsaveData(data);
  return std::string(file.begin(), file.end());
}

enum class Slot { kGame, kEmpty, kNotASave };

// The slot's file read and checked before anything of the game in progress is touched: a saved game of
// this format (ParseSavedGame), of a level part this game has (a file naming another game's level would
// end the program on its missing level files, the game in progress lost with it).
Slot ReadSlot(int16_t slot, SavedWords& w) {
  const std::string name = SavedGameName(slot);
  std::vector<uint8_t> file;
  const ReadResult read = ReadFileLimited(name, kBsaveFileLimit, file);
  if (read == ReadResult::kNotFound) return Slot::kEmpty;
  if (read != ReadResult::kOk || !ParseSavedGame(file, w)) return Slot::kNotASave;
  std::vector<uint8_t> levelFile;
  if (ReadFileLimited(LevelFileName(kVerFile, w[17], w[18]), kLevelFileLimit, levelFile) != ReadResult::kOk) {
    return Slot::kNotASave;
  }
  return Slot::kGame;
}

// Speeds, the wireframe, the doors and the weapon animations stop on every restore.
void StopMotion() {
  StopMotionAndDoors();
  for (int i = 1; i <= 3; ++i) game.weaponAnim[i] = 0;
}

void Restore(const SavedWords& w) {
  const int16_t levelBefore = game.currentLevel;
  StopMotion();
  GameOfWords(w);
  // The sprites of the restored part as its files hold them now; the part reload then writes them to
  // its temporary files and marks it visited (the level is the one asked for: no loading screen).
  ReadSpriteState(game.currentLevel, game.currentPart);
  LoadLevelPart(game.currentLevel, game.currentPart);
  LoaderDrawStatusBar();
  game.cameraPitch = 0;
  game.horizonRow = 100;
  // Arriving in another level by a restore counts as entering it.
  if (game.currentLevel != levelBefore) RememberLevelEntry();
}

// A death with no game to go back to: the level starts over from its part 1, entered afresh (its own
// sprite files, its start, the loading screen), with what the player brought into it.
void RestartLevel() {
  const int16_t level = game.currentLevel;
  const LevelEntry entry = levelEntry;
  StopMotion();
  game.currentLevel = 0;   // so that the loader enters the level anew
  game.currentPart = 0;    // and keeps nothing of the part the player died in
  LoadLevelPart(level, 1);
  game.health = entry.health;
  game.currentWeapon = entry.currentWeapon;
  game.weaponOwned = entry.weaponOwned;
  game.ammo = entry.ammo;
  game.keyHeld = entry.keyHeld;
  levelEntry = entry;
  LoaderDrawStatusBar();
}

}  // namespace

std::string SavedGameName(int16_t slot) { return "DATA\\SAVES\\save" + NumberText(slot) + ".dat"; }

void SaveGame(int16_t slot) {
  // The slot's file and the part's sprite state are made current together: a failure or a kill leaves
  // the old ones, never a new save beside old sprites.
  std::vector<FileContents> files = {{SavedGameName(slot), FileOfWords(WordsOfGame())}};
  for (FileContents& f : SpriteStateFiles(game.currentLevel, game.currentPart)) files.push_back(std::move(f));
  if (!WriteFilesTogether(files)) {
    ShowMessage("Game not saved: " + WriteErrorShortText(LastWriteError()));
    return;
  }
  game.restoreSlot = slot;
  ShowMessage("Game saved successfully in slot" + SlotText(slot));
}

void LoadGame(int16_t slot) {
  SavedWords w{};
  switch (ReadSlot(slot, w)) {
    case Slot::kEmpty: ShowMessage("No game saved in slot" + SlotText(slot)); return;
    case Slot::kNotASave: ShowMessage("Slot" + SlotText(slot) + " does not hold a saved game"); return;
    case Slot::kGame: Restore(w); return;
  }
}

void RestoreAfterDeath(int16_t slot) {
  SavedWords w{};
  switch (ReadSlot(slot, w)) {
    case Slot::kGame: Restore(w); return;
    case Slot::kNotASave: ShowMessage("Slot" + SlotText(slot) + " does not hold a saved game"); break;
    case Slot::kEmpty: break;
  }
  RestartLevel();
}

void RememberLevelEntry() {
  levelEntry.health = game.health;
  levelEntry.currentWeapon = game.currentWeapon;
  levelEntry.weaponOwned = game.weaponOwned;
  levelEntry.ammo = game.ammo;
  levelEntry.keyHeld = game.keyHeld;
}
