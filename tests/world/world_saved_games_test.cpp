// Saved games, screenshots and the death sequence in this process over a copy of the game directory:
// the slot file's layout, what a restore brings back, the sprite state through DATA\TEMP, the messages,
// and the game going on when a slot is empty, a file is no saved game or a write fails.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "media/media.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/xms.h"
#include "shell/shell.h"
#include "state/game_state.h"
#include "world/level_loader.h"
#include "world/saved_games.h"
#include "world/screenshots.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int16_t kEnemySprite = 5;   // the fifth sprite of level 1, part 1 is an enemy (kind 322)

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::array<int16_t, 7> Sprite(int16_t slot) {
  std::array<int16_t, 7> w{};
  XmsToHost(w.data(), game.xmsSprites, static_cast<uint32_t>(slot) * 16, 14);
  return w;
}

void KillEnemy() {
  std::array<int16_t, 7> w = Sprite(kEnemySprite);
  ASSERT_EQ(w[6], 322);
  w[6] = -2;
  ASSERT_EQ(XmsFromHost(game.xmsSprites, static_cast<uint32_t>(kEnemySprite) * 16, w.data(), 14), 1);
}

std::vector<uint8_t> Screen() { return std::vector<uint8_t>(LayerPixels(0), LayerPixels(0) + kLayerBytes); }

// Layer 0 as it was plus the line a message prints: centred at row 100 in the colour nearest (40, 0, 0).
std::vector<uint8_t> WithMessage(const std::vector<uint8_t>& before, const std::string& text) {
  std::copy(before.begin(), before.end(), LayerPixels(13));
  PrintText(13, text, kCentreText, 100, NearestColour(40, 0, 0));
  return std::vector<uint8_t>(LayerPixels(13), LayerPixels(13) + kLayerBytes);
}

// The part of the state a save keeps, with the view the restore resets.
struct Kept {
  int16_t x, y, z, pitch, yaw, roll, weapon, health, level, part, horizon;
  std::array<int16_t, 4> owned, ammo, keys;
  bool operator==(const Kept&) const = default;
};
Kept Now() {
  return {game.cameraX,     game.cameraY,      game.cameraZ,      game.cameraPitch, game.cameraYaw,
          game.cameraRoll,  game.currentWeapon, game.health,       game.currentLevel, game.currentPart,
          game.horizonRow,  game.weaponOwned,  game.ammo,         game.keyHeld};
}

// One start-up for the whole program (the kit starts once); each test begins a fresh game on level 1
// with no saved game, no sprite state and no screenshot left from another test.
class SavedGames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!e2e::GameDirReady()) return;
    sandbox = new e2e::Sandbox;
    ASSERT_EQ(::chdir(sandbox->Dir().c_str()), 0);
    ::setenv("BRASK_VIDEO", "headless", 1);
    ::setenv("BRASK_SEED", "1", 1);
    static char program[] = "brask";
    static char word[] = "nosfx";
    static char* argv[] = {program, word, nullptr};
    SetProgramArguments(2, argv);
    InstallShellHooks();
    InstallGameHooks();
    StartUp(false);
    handles = game;
  }
  static void TearDownTestSuite() {
    if (sandbox == nullptr) return;
    SetDiskSpaceForTests(-1);
    ASSERT_EQ(::chdir("/"), 0);
    delete sandbox;
    sandbox = nullptr;
  }

  void SetUp() override {
    if (sandbox == nullptr) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
    SetDiskSpaceForTests(-1);
    for (const char* folder : {"DATA/SAVES", "DATA/TEMP", "DATA/SCREENS"}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
    for (int k = 1; k < 128; ++k) KitKeyEvent(k, false);
    ResetGameState();
    game.xmsWorldVertices = handles.xmsWorldVertices;
    game.xmsWorldView = handles.xmsWorldView;
    game.xmsWorldTriangles = handles.xmsWorldTriangles;
    game.xmsDrawList = handles.xmsDrawList;
    game.xmsDoorView = handles.xmsDoorView;
    game.xmsSpriteView = handles.xmsSpriteView;
    game.xmsSpriteVertices = handles.xmsSpriteVertices;
    game.xmsSprites = handles.xmsSprites;
    game.xmsDoorVertices = handles.xmsDoorVertices;
    game.xmsDoorTriangles = handles.xmsDoorTriangles;
    game.xmsTexture = handles.xmsTexture;
    game.soundOn = 0;
    LoadLevelPart(1, 1);
  }
  void TearDown() override { SetDiskSpaceForTests(-1); }

  static std::set<std::string> Files(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }

  static inline e2e::Sandbox* sandbox = nullptr;
  static inline GameState handles;
};

// A game worth saving: every word of the record different.
void PlayABit() {
  game.cameraX = 310;
  game.cameraY = 50;
  game.cameraZ = 1870;
  game.cameraPitch = 345;
  game.horizonRow = 70;
  game.cameraYaw = 123;
  game.cameraRoll = 7;
  game.currentWeapon = 2;
  game.weaponOwned = {0, 1, 1, 0};
  game.health = 64;
  game.ammo = {0, 33, 12, 0};
  game.keyHeld = {0, 1, 0, 1};
}

TEST_F(SavedGames, TheFileIsEightySevenBytesInTheLayoutOfTheTable) {
  PlayABit();
  game.partVisited[7] = 1;
  SaveGame(2);
  const Bytes f = e2e::ReadBytes("DATA/SAVES/save2.dat");
  ASSERT_EQ(f.size(), 87u);
  EXPECT_EQ(f[0], 0xFD);
  EXPECT_EQ(f[5] | (f[6] << 8), 80);
  auto w = [&f](int n) { return static_cast<int16_t>(f[5 + 2 * n] | (f[6 + 2 * n] << 8)); };  // W1 at byte 7
  const int16_t expected[40] = {310, 50, 1870, 345, 123, 7, 2, 1, 1, 0, 64, 33, 12, 0, 1, 0, 1, 1, 1, 0,
                                1,   0,  0,    0,   0,   0, 1, 0, 0, 0, 0,  0,  0,  0, 0, 0, 0, 0, 0, 0};
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(w(n), expected[n - 1]) << "W" << n;
  EXPECT_EQ(game.restoreSlot, 2);
}

TEST_F(SavedGames, SaveWalkRestoreBringsTheGameBackLookingStraightAhead) {
  struct Case {
    int16_t pitch, horizon;
  };
  for (const Case c : {Case{0, 100}, Case{345, 70}, Case{40, 180}}) {
    SCOPED_TRACE(c.pitch);
    PlayABit();
    game.cameraPitch = c.pitch;
    game.horizonRow = c.horizon;
    const Kept saved = Now();
    SaveGame(3);

    // Walk on, turn, take things, get hurt; motion and doors under way.
    game.cameraX = 999;
    game.cameraZ = 444;
    game.cameraYaw = 271;
    game.cameraPitch = 10;
    game.horizonRow = 120;
    game.currentWeapon = 3;
    game.weaponOwned = {0, 1, 1, 1};
    game.health = 9;
    game.ammo = {0, 1, 2, 3};
    game.keyHeld = {0, 1, 1, 1};
    game.forwardSpeed = 12;
    game.strafeSpeed = -12;
    game.quickTurnFrames = 4;
    game.wireframeOn = 1;
    game.doorCounter[21] = 7;
    game.doorOpen[22] = 1;
    game.weaponAnim[2] = 3;

    LoadGame(3);
    Kept expected = saved;
    expected.pitch = 0;
    expected.horizon = 100;
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(game.forwardSpeed, 0);
    EXPECT_EQ(game.strafeSpeed, 0);
    EXPECT_EQ(game.quickTurnFrames, 0);
    EXPECT_EQ(game.wireframeOn, 0);
    EXPECT_EQ(game.doorCounter[21], 0);
    EXPECT_EQ(game.doorOpen[22], 0);
    EXPECT_EQ(game.weaponAnim[2], 0);
  }
}

TEST_F(SavedGames, TheSaveMessageIsCentredAtRowOneHundredInDarkRed) {
  std::fill(LayerPixels(0), LayerPixels(0) + kLayerBytes, 3);
  const std::vector<uint8_t> before = Screen();
  const float t0 = ClockSeconds();
  SaveGame(2);
  EXPECT_NEAR(ClockSeconds() - t0, 50.0f / 70.0f, 0.02f);
  EXPECT_EQ(Screen(), WithMessage(before, "Game saved successfully in slot 2"));
}

TEST_F(SavedGames, WordTwentyIsNeverRead) {
  PlayABit();
  SaveGame(1);
  Bytes f = e2e::ReadBytes("DATA/SAVES/save1.dat");
  game.cameraX = 5;
  LoadGame(1);
  const Kept reference = Now();
  for (int16_t w20 : {int16_t{1}, int16_t{-1}, int16_t{32767}, int16_t{-32768}, int16_t{20}}) {
    SCOPED_TRACE(w20);
    f[7 + 38] = static_cast<unsigned char>(static_cast<uint16_t>(w20) & 0xFF);
    f[7 + 39] = static_cast<unsigned char>(static_cast<uint16_t>(w20) >> 8);
    WriteBytes("DATA/SAVES/save1.dat", f);
    game.cameraX = 5;
    game.health = 1;
    LoadGame(1);
    EXPECT_EQ(Now(), reference);
  }
}

// Saved in part 2; back in part 1 an enemy dies; leaving part 1 writes its state. Restoring the save and
// walking to part 1 again finds the enemy dead: part 1 is marked visited and its file is newer than the save.
TEST_F(SavedGames, AnEnemyKilledAfterTheSaveInAnotherPartStaysDead) {
  LoadLevelPart(1, 2);
  SaveGame(1);
  LoadLevelPart(1, 1);
  KillEnemy();
  const std::array<int16_t, 7> dead = Sprite(kEnemySprite);
  LoadLevelPart(1, 2);
  LoadGame(1);
  EXPECT_EQ(game.currentPart, 2);
  LoadLevelPart(1, 1);
  EXPECT_EQ(Sprite(kEnemySprite), dead);
}

// Killed in the part the save was made in, without leaving it: the restore rewrites the part's temporary
// files from the restored state, and the enemy is back, in memory and on every later visit.
TEST_F(SavedGames, AnEnemyKilledInThePartOfTheSaveIsBackAfterTheRestore) {
  const std::array<int16_t, 7> alive = Sprite(kEnemySprite);
  SaveGame(1);
  KillEnemy();
  LoadGame(1);
  EXPECT_EQ(Sprite(kEnemySprite), alive);
  LoadLevelPart(1, 2);
  LoadLevelPart(1, 1);
  EXPECT_EQ(Sprite(kEnemySprite), alive);
}

// Restoring an empty slot or one whose file is no saved game of this format: a message in the place and
// colour of the save message, the same wait, and the game untouched.
TEST_F(SavedGames, AnEmptySlotOrAFileOfAnotherKindOnlySaysSo) {
  PlayABit();
  SaveGame(1);
  const Bytes good = e2e::ReadBytes("DATA/SAVES/save1.dat");
  auto spoiled = [&good](size_t at, unsigned char value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  struct Case {
    const char* what;
    bool present;
    Bytes file;
    const char* message;
  };
  const Case cases[] = {
      {"no file", false, {}, "No game saved in slot 2"},
      {"length 81", true, spoiled(5, 81), "Slot 2 does not hold a saved game"},
      {"length 0", true, spoiled(5, 0), "Slot 2 does not hold a saved game"},
      {"86 bytes", true, Bytes(good.begin(), good.end() - 1), "Slot 2 does not hold a saved game"},
      {"empty", true, {}, "Slot 2 does not hold a saved game"},
      {"first byte FCh", true, spoiled(0, 0xFC), "Slot 2 does not hold a saved game"},
      {"a picture", true, e2e::ReadBytes("DATA/LOADS/l0.bsv"), "Slot 2 does not hold a saved game"},
      {"part 0", true, spoiled(7 + 36, 0), "Slot 2 does not hold a saved game"},
      {"part 21", true, spoiled(7 + 36, 21), "Slot 2 does not hold a saved game"},
      {"heading 360", true, spoiled(7 + 8, 0x68) /* 360 = 0168h */, "Slot 2 does not hold a saved game"},
      {"weapon 4", true, spoiled(7 + 12, 4), "Slot 2 does not hold a saved game"},
      {"a level this game lacks", true, spoiled(7 + 34, 9), "Slot 2 does not hold a saved game"},
      {"level 0", true, spoiled(7 + 34, 0), "Slot 2 does not hold a saved game"},
      {"a part this level lacks", true, spoiled(7 + 36, 7), "Slot 2 does not hold a saved game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("DATA/SAVES/save2.dat");
    Bytes file = c.file;
    if (std::string(c.what) == "heading 360") file[7 + 9] = 0x01;
    if (c.present) WriteBytes("DATA/SAVES/save2.dat", file);
    game.cameraX = 777;
    game.forwardSpeed = 9;
    game.doorCounter[20] = 5;
    const Kept before = Now();
    std::fill(LayerPixels(0), LayerPixels(0) + kLayerBytes, 7);
    const std::vector<uint8_t> screen = Screen();
    const float t0 = ClockSeconds();
    LoadGame(2);
    EXPECT_NEAR(ClockSeconds() - t0, 50.0f / 70.0f, 0.02f);
    EXPECT_EQ(Screen(), WithMessage(screen, c.message));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(game.forwardSpeed, 9);
    EXPECT_EQ(game.doorCounter[20], 5);
    EXPECT_EQ(game.restoreSlot, 1);
  }
}

// A save that cannot be written says why, keeps the slot's old file and the part's old sprite state byte
// for byte, leaves nothing beside them and does not become the slot a death restores.
TEST_F(SavedGames, ASaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
  SaveGame(1);
  SaveGame(3);
  const Bytes oldSave = e2e::ReadBytes("DATA/SAVES/save3.dat");
  KillEnemy();
  game.cameraX = 1111;
  const Bytes oldSprites = e2e::ReadBytes("DATA/TEMP/sprt1_1.dat");
  const std::set<std::string> saves = Files("DATA/SAVES"), temps = Files("DATA/TEMP");

  // Every amount of free space short of what the save needs fails it somewhere in the middle.
  const size_t needed = 87 + e2e::ReadBytes("DATA/TEMP/sprv1_1.dat").size() + oldSprites.size() + 200;
  game.restoreSlot = 1;
  int failed = 0;
  for (int64_t space = 0; space < static_cast<int64_t>(needed); space += 7) {
    SetDiskSpaceForTests(space);
    std::fill(LayerPixels(0), LayerPixels(0) + kLayerBytes, 7);
    const std::vector<uint8_t> screen = Screen();
    SaveGame(3);
    SetDiskSpaceForTests(-1);
    if (game.restoreSlot == 3) break;   // enough room at last
    ++failed;
    ASSERT_EQ(Screen(), WithMessage(screen, "Game not saved: disk full")) << space;
    ASSERT_EQ(e2e::ReadBytes("DATA/SAVES/save3.dat"), oldSave) << space;
    ASSERT_EQ(e2e::ReadBytes("DATA/TEMP/sprt1_1.dat"), oldSprites) << space;
    ASSERT_EQ(Files("DATA/SAVES"), saves) << space;
    ASSERT_EQ(Files("DATA/TEMP"), temps) << space;
    ASSERT_EQ(game.cameraX, 1111);
  }
  EXPECT_GT(failed, 100);
  EXPECT_EQ(game.restoreSlot, 3);
  EXPECT_NE(e2e::ReadBytes("DATA/SAVES/save3.dat"), oldSave);

  // No folder to write into.
  fs::remove_all("DATA/SAVES");
  game.restoreSlot = 1;
  std::fill(LayerPixels(0), LayerPixels(0) + kLayerBytes, 7);
  const std::vector<uint8_t> screen = Screen();
  SaveGame(4);
  EXPECT_EQ(Screen(), WithMessage(screen, "Game not saved: folder missing"));
  EXPECT_EQ(game.restoreSlot, 1);
  EXPECT_EQ(Files("DATA/TEMP"), temps);
  fs::create_directories("DATA/SAVES");
}

// The same on a real filesystem that is full: a small one mounted over DATA\SAVES (needs the right to
// mount; skipped without it).
TEST_F(SavedGames, ASaveOnAFullFilesystemKeepsTheOldFile) {
  SaveGame(2);
  const Bytes oldSave = e2e::ReadBytes("DATA/SAVES/save2.dat");
  const std::string saves = fs::absolute("DATA/SAVES").string();
  if (::mount("tmpfs", saves.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  WriteBytes("DATA/SAVES/save2.dat", oldSave);
  {
    std::ofstream filler(saves + "/filler", std::ios::binary);
    const std::string block(1024, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  game.cameraX = 2222;
  std::fill(LayerPixels(0), LayerPixels(0) + kLayerBytes, 7);
  const std::vector<uint8_t> screen = Screen();
  SaveGame(2);
  const Bytes after = e2e::ReadBytes("DATA/SAVES/save2.dat");
  const std::set<std::string> left = Files("DATA/SAVES");
  ::umount(saves.c_str());
  EXPECT_EQ(Screen(), WithMessage(screen, "Game not saved: disk full"));
  EXPECT_EQ(after, oldSave);
  EXPECT_EQ(left, (std::set<std::string>{"filler", "save2.dat"}));
}

// A part change whose sprite state cannot be written still ends the game, as designed, with a line that
// names the file and the reason.
TEST_F(SavedGames, APartChangeOnAFullDiskEndsWithTheReason) {
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        SetDiskSpaceForTests(100);
        LoadLevelPart(1, 2);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "DATA\\\\TEMP\\\\sprv1_1.dat: Cannot write file: no space left on the device");
}

TEST_F(SavedGames, AfterSavingInSlotFourDeathContinuesFromSlotFour) {
  for (int16_t health : {int16_t{0}, int16_t{-1}, int16_t{-300}}) {
    SCOPED_TRACE(health);
    SaveGame(1);
    PlayABit();
    const Kept saved = Now();
    SaveGame(4);
    game.cameraX = 1500;
    game.cameraZ = 900;
    game.ammo[2] = 0;
    game.health = health;   // below zero is the same as zero
    PlayerDied();
    Kept expected = saved;
    expected.pitch = 0;
    expected.horizon = 100;
    EXPECT_EQ(Now(), expected);
  }
}

TEST_F(SavedGames, TheFadeTakesSeventyStepsOfThreeRetraces) {
  SaveGame(1);
  game.health = 0;
  const float t0 = ClockSeconds();
  PlayerDied();
  EXPECT_NEAR(ClockSeconds() - t0, 210.0f / 70.0f, 0.01f);
}

// Esc held in the frame in which the player dies: the frame loop ends, but only after the restore.
TEST_F(SavedGames, EscHeldWhileDyingEndsTheGameAfterTheRestore) {
  PlayABit();
  SaveGame(1);
  game.cameraX = 1500;
  game.health = -2;
  KitKeyEvent(1, true);
  EXPECT_TRUE(RunFrame());
  KitKeyEvent(1, false);
  EXPECT_EQ(game.cameraX, 310);
  EXPECT_EQ(game.health, 64);
}

// A death with nothing in the slot to restore: the level starts again from its part 1 as on entering it
// (its own sprites, its start, its loading screen), with what the player had on entering the level.
TEST_F(SavedGames, DeathWithoutASavedGameStartsTheLevelAgainWithWhatThePlayerBroughtIn) {
  game.health = 80;
  game.weaponOwned = {0, 1, 1, 0};
  game.currentWeapon = 2;
  game.ammo = {0, 40, 6, 0};
  LoadLevelPart(2, 1);
  const int16_t startX = game.cameraX, startZ = game.cameraZ;
  const std::array<int16_t, 7> firstSprite = Sprite(1);
  LoadLevelPart(2, 2);
  game.cameraX = 1234;
  game.cameraYaw = 90;
  game.health = -10;
  game.ammo = {0, 2, 0, 9};
  game.weaponOwned = {0, 1, 1, 1};
  game.currentWeapon = 3;
  game.keyHeld = {0, 1, 1, 0};
  std::array<int16_t, 7> changed = firstSprite;
  changed[6] = -2;
  XmsFromHost(game.xmsSprites, 16, changed.data(), 14);

  PlayerDied();
  EXPECT_EQ(game.currentLevel, 2);
  EXPECT_EQ(game.currentPart, 1);
  EXPECT_EQ(game.cameraX, startX);
  EXPECT_EQ(game.cameraZ, startZ);
  EXPECT_EQ(game.cameraYaw, 0);
  EXPECT_EQ(game.health, 80);
  EXPECT_EQ(game.currentWeapon, 2);
  EXPECT_EQ(game.weaponOwned, (std::array<int16_t, 4>{0, 1, 1, 0}));
  EXPECT_EQ(game.ammo, (std::array<int16_t, 4>{0, 40, 6, 0}));
  EXPECT_EQ(game.keyHeld, (std::array<int16_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Sprite(1), firstSprite);
  for (int p = 1; p <= kMaxParts; ++p) EXPECT_EQ(game.partVisited[p], p == 1 ? 1 : 0) << p;

  // Dying again before any save does the same.
  game.health = 0;
  game.cameraX = 77;
  PlayerDied();
  EXPECT_EQ(game.cameraX, startX);
  EXPECT_EQ(game.health, 80);

  // Once the slot has a file, even one from an earlier run, the design's restore stands.
  const Kept atSave = Now();
  SaveGame(1);
  game.health = 0;
  game.cameraX = 77;
  PlayerDied();
  EXPECT_EQ(Now(), atSave);
}

// A slot file that is no saved game at death: the player is told, and the level starts again.
TEST_F(SavedGames, DeathOnASlotOfAnotherKindSaysSoAndStartsTheLevelAgain) {
  const int16_t startX = game.cameraX;
  WriteBytes("DATA/SAVES/save1.dat", Bytes(87, 0));
  game.cameraX = 500;
  game.health = 0;
  PlayerDied();
  EXPECT_EQ(game.cameraX, startX);
  EXPECT_EQ(game.health, 100);
  EXPECT_EQ(game.currentPart, 1);
}

TEST_F(SavedGames, ScreenshotNamesAreEightLettersFromAToX) {
  const std::regex pattern("[a-x]{8}\\.bmp");
  std::set<char> letters;
  SeedRandom(12345);
  for (int i = 0; i < 2000; ++i) {
    const std::string name = ScreenshotName();
    ASSERT_TRUE(std::regex_match(name, pattern)) << name;
    letters.insert(name.begin(), name.begin() + 8);
  }
  EXPECT_EQ(letters.size(), 24u);
}

// The file is layer 0 with the game palette of that moment (not the DAC, not the message); the message
// follows it; a file of the same name is replaced.
TEST_F(SavedGames, AScreenshotHoldsTheScreenAndThePaletteWithoutItsMessage) {
  for (int i = 0; i < kLayerBytes; ++i) LayerPixels(0)[i] = static_cast<uint8_t>((i * 7 + i / 320) & 0xFF);
  MarkScreenChanged();
  const std::vector<uint8_t> screen = Screen();
  const std::array<uint8_t, 768> kept = game.palette;
  for (int i = 0; i < 768; ++i) game.palette[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 5) % 64);
  SeedRandom(99);
  const std::string name = ScreenshotName();
  WriteBytes("DATA/SCREENS/" + name, Bytes(10, 'x'));
  SeedRandom(99);
  const float t0 = ClockSeconds();
  TakeScreenshot();
  EXPECT_NEAR(ClockSeconds() - t0, 50.0f / 70.0f, 0.02f);
  const Bytes file = e2e::ReadBytes("DATA/SCREENS/" + name);
  const std::vector<uint8_t> expected = EncodeBmp(screen.data(), 320, 200, game.palette.data());
  EXPECT_EQ(file.size(), 65078u);
  EXPECT_TRUE(file == Bytes(expected.begin(), expected.end()));
  EXPECT_EQ(Files("DATA/SCREENS"), std::set<std::string>{name});
  // The DAC still has the start-up palette: the message colour is the one nearest dark red in it.
  EXPECT_EQ(Screen(), WithMessage(screen, "Screen taken as " + name));
  game.palette = kept;
}

TEST_F(SavedGames, AScreenshotThatCannotBeWrittenSaysWhyAndPlayGoesOn) {
  struct Case {
    const char* what;
    bool folder;
    int64_t space;
    const char* message;
  };
  for (const Case& c : {Case{"no folder", false, -1, "Screen not saved: folder missing"},
                        Case{"full disk", true, 30000, "Screen not saved: disk full"},
                        Case{"no room at all", true, 0, "Screen not saved: disk full"}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all("DATA/SCREENS");
    if (c.folder) fs::create_directories("DATA/SCREENS");
    std::fill(LayerPixels(0), LayerPixels(0) + kLayerBytes, 9);
    const std::vector<uint8_t> screen = Screen();
    SetDiskSpaceForTests(c.space);
    TakeScreenshot();
    SetDiskSpaceForTests(-1);
    EXPECT_EQ(Screen(), WithMessage(screen, c.message));
    if (c.folder) {
      EXPECT_TRUE(Files("DATA/SCREENS").empty());
    }
  }
  fs::create_directories("DATA/SCREENS");

  // A file-size limit of the host smaller than the picture (SIGXFSZ is ignored since start-up).
  std::fill(LayerPixels(0), LayerPixels(0) + kLayerBytes, 9);
  const std::vector<uint8_t> screen = Screen();
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = 32768;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  TakeScreenshot();
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(Screen(), WithMessage(screen, "Screen not saved: file too large"));
  EXPECT_TRUE(Files("DATA/SCREENS").empty());
}

}  // namespace
