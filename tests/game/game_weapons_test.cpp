// The weapons: the three firing sequences frame by frame with their sounds and rounds, the empty click,
// selection, the pictures each frame leaves in layers 12 and 1, and the shot's hit test over the draw
// records (the aimed-at window, damage by height, barrels, several enemies, the dying and the dead).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/input.h"
#include "game/weapons.h"
#include "game_test_support.h"
#include "media/media.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "state/game_state.h"
#include "weapons_test_support.h"

namespace gameplay_test {
namespace {

using Sounds = std::vector<std::string>;

class WeaponsTest : public GameplayTest {
 protected:
  // The base class must run first, since it starts the kit and sets the fresh state. The count of
  // draw records is then zeroed, so a shot finds no target but those the test itself puts in.
  void SetUp() override {
    GameplayTest::SetUp();
    game.faceCount = 0;
  }
};

// One frame of a sequence: weaponAnim of the weapon and its rounds after the frame, the sounds it made.
struct SequenceFrame {
  // The counter falls by one each frame and 0 means idle. A six-frame sequence therefore reads 5
  // after its first frame and 0 after its sixth.
  int16_t anim;
  int16_t ammo;
  // Health of sprite 1 after the frame; a drop shows in which frame the hit test ran.
  int16_t enemyHealth;
  // Slot and voice of each sound, compared in order; an empty list demands silence.
  Sounds sounds;
};

// The length of the frame list is also how many frames the trigger stays down, so a list longer
// than the sequence shows what the next pull does.
struct SequenceCase {
  const char* name;
  int16_t weapon;
  int16_t rounds;
  std::vector<SequenceFrame> frames;  // the trigger held through all of them
};

// An enemy of kind 321 at the crosshair, 56 pixels tall, with much health: every hit test takes F.
TEST_F(WeaponsTest, EachSequenceRunsItsFramesWithItsSoundsShotsAndRounds) {
  // The damages are 40, 50 and 20 for weapons 1, 2 and 3. The pistol and the machine gun lose
  // their round in the first frame, the rifle only with its shot in the second. The machine gun
  // spends one round on two hit tests, 1000 to 980 to 960. The rifle's tenth row is a new sequence
  // started by the trigger still being down.
  const SequenceCase cases[] = {
      {"pistol with one round: one sequence, then only the empty click",
       1,
       1,
       {{5, 0, 960, {"1/1", "22/5"}},
        {4, 0, 960, {}},
        {3, 0, 960, {}},
        {2, 0, 960, {}},
        {1, 0, 960, {}},
        {0, 0, 960, {}},
        {0, 0, 960, {"4/1"}},
        {0, 0, 960, {"4/1"}}}},
      {"rifle: the shot on its second frame, cocked on its fifth",
       2,
       3,
       {{8, 3, 1000, {"2/1"}},
        {7, 2, 950, {"22/5"}},
        {6, 2, 950, {}},
        {5, 2, 950, {}},
        {4, 2, 950, {"3/1"}},
        {3, 2, 950, {}},
        {2, 2, 950, {}},
        {1, 2, 950, {}},
        {0, 2, 950, {}},
        {8, 2, 950, {"2/1"}}}},
      {"machine gun with one round: two hit tests, then the click",
       3,
       1,
       {{2, 0, 980, {"14/1", "22/5"}}, {1, 0, 960, {"22/5", "14/1"}}, {0, 0, 960, {}}, {0, 0, 960, {"4/1"}}}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState(10, 10);
    SoundCalls sound;
    game.weaponOwned[c.weapon] = 1;
    game.currentWeapon = c.weapon;
    game.ammo[c.weapon] = c.rounds;
    PutSprite(1, 1, 0, 1000, 1, 321);
    // Frame does not draw the scene, so this record stays as put for the whole sequence and each
    // hit test sees the same 56 pixels, wherever the player or enemy would be.
    PutAimedSprite(1, 1, 321, 56);
    Hold({kCtrl});
    for (size_t f = 0; f < c.frames.size(); ++f) {
      Frame();
      const SequenceFrame& want = c.frames[f];
      EXPECT_EQ(game.weaponAnim[c.weapon], want.anim) << "frame " << f + 1;
      EXPECT_EQ(game.ammo[c.weapon], want.ammo) << "frame " << f + 1;
      // The words count from 0 and the attributes from 1, so w[4] is attribute 5, the health.
      EXPECT_EQ(ReadSpriteRecord(1).w[4], want.enemyHealth) << "frame " << f + 1;
      EXPECT_EQ(sound.Next(), want.sounds) << "frame " << f + 1;
    }
    LetGoAll();
  }
}

TEST_F(WeaponsTest, TheTriggerDoesNothingHolsteredAndStartsNoSequenceBeforeTheLastEnds) {
  SoundCalls sound;
  game.currentWeapon = 0;
  PullTrigger();
  EXPECT_EQ(game.weaponAnim, (std::array<int16_t, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(sound.Next().empty());

  // Mid-sequence the trigger neither restarts it nor clicks, even with no rounds left.
  game.currentWeapon = 1;
  game.ammo[1] = 0;
  game.weaponAnim[1] = 3;
  PullTrigger();
  EXPECT_EQ(game.weaponAnim[1], 3);
  EXPECT_TRUE(sound.Next().empty());
  // With rounds back in the gun the pull is still ignored, so it is the running counter that
  // blocks it and not the empty magazine.
  game.ammo[1] = 5;
  PullTrigger();
  EXPECT_EQ(game.weaponAnim[1], 3);
}

TEST_F(WeaponsTest, ASequenceRunsToItsEndWhenTheWeaponIsSwitched) {
  game.weaponOwned[3] = 1;
  game.ammo[1] = 10;
  Hold({kCtrl});
  Frame();
  LetGo({kCtrl});
  EXPECT_EQ(game.weaponAnim[1], 5);
  Hold({kKey3});
  Frame();
  LetGo({kKey3});
  EXPECT_EQ(game.currentWeapon, 3);
  EXPECT_EQ(game.weaponAnim[1], 4) << "selection leaves the counter alone";
  // The counter stood at 4 after the switch, so four more frames bring it to 0. Weapon 3 stays at
  // 0 because the trigger was let go before it was selected.
  for (int f = 0; f < 4; ++f) Frame();
  EXPECT_EQ(game.weaponAnim[1], 0);
  EXPECT_EQ(game.weaponAnim[3], 0);
  EXPECT_EQ(game.ammo[1], 9);

  // Holstered in the middle of a sequence: it still finishes.
  Hold({kCtrl});
  // Weapon 3 is in hand when both keys go down, yet the round comes from the pistol, 9 to 8.
  // Selection must therefore take effect before the trigger within one frame.
  Hold({kKey1});
  Frame();
  LetGoAll();
  Hold({kKeyH});
  Frame();
  LetGoAll();
  EXPECT_EQ(game.currentWeapon, 0);
  // The first frame left 5 and the holstering frame 4, so these four finish the sequence with no
  // weapon in hand.
  for (int f = 0; f < 4; ++f) Frame();
  EXPECT_EQ(game.weaponAnim[1], 0);
  EXPECT_EQ(game.ammo[1], 8);
}

TEST_F(WeaponsTest, OnlyOwnedWeaponsAreSelected) {
  InGameDir dir;
  // A counter that is not zero, so that the check after the selection can tell a kept value from a
  // reset one. Only ReadPlayerInput runs here, without the gameplay step that would count it down.
  game.weaponAnim[1] = 4;
  Hold({kKey2});
  ReadPlayerInput();
  LetGoAll();
  EXPECT_EQ(game.currentWeapon, 1) << "the rifle is not owned yet";

  game.weaponOwned[2] = 1;
  Hold({kKey2});
  ReadPlayerInput();
  LetGoAll();
  EXPECT_EQ(game.currentWeapon, 2);
  EXPECT_EQ(game.weaponAnim[1], 4);
  // The selection rule is tested with or without the game directory; only the picture check needs
  // the shipped file.
  if (dir.Ready()) {
    EXPECT_TRUE(LayerHoldsOnly(12, "DATA\\WEAPONS\\riffle1.bsv", 100, 105));
  }
}

TEST_F(WeaponsTest, TheRestingPictureIsCopiedOverTheFrameOnlyWhileTheWeaponInHandIsIdle) {
  // One marked pixel stands in for a weapon picture, so the test needs no image files.
  SetPixel(12, 160, 150, 77);
  FillLayer(1, 5);
  WeaponStep();
  EXPECT_EQ(GetPixel(1, 160, 150), 77);
  EXPECT_EQ(GetPixel(1, 10, 10), 5) << "colour 0 of layer 12 lets the frame through";

  // Layer 1 is filled again to wipe the 77 left by the first step; otherwise the second check
  // could not tell a new copy from the old one.
  FillLayer(1, 5);
  game.currentWeapon = 0;
  WeaponStep();
  EXPECT_EQ(GetPixel(1, 160, 150), 5);
}

struct Shown {
  const char* file;
  int16_t x, y;
};

struct PictureCase {
  int16_t weapon;
  // One inner list for each frame of the sequence, 6, 9 and 3 of them for the three weapons. An
  // inner list must not be empty, since its last picture is taken with back().
  std::vector<std::vector<Shown>> frames;  // the pictures each frame shows, in order
};

// Layer 1 cleared before each frame shows exactly the frame's pictures, each over the one before; layer 12
// holds the last of them, and the resting picture once the sequence is over.
TEST_F(WeaponsTest, EachFrameShowsItsPicturesAndTheSequenceEndsOnTheRestingOne) {
  InGameDir dir;
  if (!dir.Ready()) GTEST_SKIP() << "no game directory with the weapon pictures";
  const Shown pistol1{"pistol1.bsv", 110, 115}, pistols1{"pistols1.bsv", 133, 97}, pistol2{"pistol2.bsv", 110, 100};
  const Shown riffle1{"riffle1.bsv", 100, 105}, riffles1{"riffles1.bsv", 143, 95}, riffles2{"riffles2.bsv", 138, 83},
              riffle2{"riffle2.bsv", 20, 40}, riffle3{"riffle3.bsv", 30, 20}, riffle4{"riffle4.bsv", 10, 35};
  const Shown machin1{"machin1.bsv", 100, 115}, machins1{"machins1.bsv", 114, 99}, machin2{"machin2.bsv", 100, 115},
              machins2{"machins2.bsv", 116, 99};
  const PictureCase cases[] = {
      {1, {{pistol1, pistols1}, {pistol2}, {pistol2}, {pistol2}, {pistol1}, {pistol1}}},
      {2,
       {{riffle1, riffles1},
        {riffle1, riffles2},
        {riffle2},
        {riffle2},
        {riffle3},
        {riffle3},
        {riffle4},
        {riffle4},
        {riffle1}}},
      {3, {{machin1, machins1}, {machin2, machins2}, {machin1}}},
  };
  for (const PictureCase& c : cases) {
    FreshState(10, 10);
    game.weaponOwned[c.weapon] = 1;
    game.currentWeapon = c.weapon;
    game.ammo[c.weapon] = 10;
    // Pulled once; from here WeaponStep alone carries the sequence on, with no keys read in
    // between.
    PullTrigger();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("weapon " + std::to_string(c.weapon) + " frame " + std::to_string(f + 1));
      ClearLayer(1);
      WeaponStep();
      // The expected image is built in layer 3. Each picture is loaded alone into a cleared layer
      // 13 and then laid over the ones before it with colour 0 left out, so the order in the list
      // decides what covers what.
      ClearLayer(3);
      for (const Shown& s : c.frames[f]) {
        ClearLayer(13);
        ASSERT_EQ(LoadImage(13, s.x, s.y, std::string("DATA\\WEAPONS\\") + s.file, game.palette.data()), 0);
        CopyLayerTransparent(13, 3);
      }
      EXPECT_EQ(std::memcmp(LayerPixels(1), LayerPixels(3), kLayerBytes), 0);
      // Layer 12 keeps a single picture, not the stack: after the pistol's first frame it holds
      // pistols1 alone, although layer 1 shows pistol1 beneath it.
      const Shown& last = c.frames[f].back();
      EXPECT_TRUE(LayerHoldsOnly(12, (std::string("DATA\\WEAPONS\\") + last.file).c_str(), last.x, last.y));
    }
    EXPECT_EQ(game.weaponAnim[c.weapon], 0);
  }
}

// ---- The shot ---------------------------------------------------------------------------------------------

struct DamageCase {
  const char* what;
  // The state is attribute 6: 14 is hurt, 16 to 23 the fall, 24 dead.
  int16_t weapon, kind, height, health, state;
  int16_t healthAfter, stateAfter;
  Sounds sounds;
};

// New health is health - height * F / 56 + (2 * kind - 642), rounded to nearest with halves to
// even; F is 40, 50 or 20 by weapon, and the last term is an armour of 0, 2 or 4 for kinds 321,
// 322 and 323. Pistol, 56 pixels, kind 322: 100 - 40 + 2 = 62. Rifle, 14 pixels, kind 321: 100 -
// 12.5 = 87.5, which becomes 88, while 92.5 becomes 92.
TEST_F(WeaponsTest, DamageGrowsWithHeightLessTheKindsArmour) {
  // Health of 0 or less kills, and a hit may lower it further below zero, but no hit raises it. A
  // living enemy goes to state 14 whatever state it was in, even when the damage is nothing. One
  // already falling keeps its state, so the fall does not start over. The sound follows the kind:
  // slots 22 to 24 for hurt, 25 to 27 for killed.
  const DamageCase cases[] = {
      {"pistol, 56 px", 1, 321, 56, 100, 1, 60, 14, {"22/5"}},
      {"pistol, 56 px, kind 322", 1, 322, 56, 100, 3, 62, 14, {"23/5"}},
      {"pistol, 56 px, kind 323", 1, 323, 56, 100, 1, 64, 14, {"24/5"}},
      {"machine gun, one hit test", 3, 321, 56, 100, 1, 80, 14, {"22/5"}},
      {"rifle", 2, 321, 56, 100, 1, 50, 14, {"22/5"}},
      {"rifle, 14 px: 87.5 to even", 2, 321, 14, 100, 1, 88, 14, {"22/5"}},
      {"rifle, 14 px, kind 322: 89.5 to even", 2, 322, 14, 100, 1, 90, 14, {"23/5"}},
      {"machine gun, 7 px: 97.5 to even", 3, 321, 7, 100, 1, 98, 14, {"22/5"}},
      {"machine gun, 21 px: 92.5 to even", 3, 321, 21, 100, 1, 92, 14, {"22/5"}},
      {"a 16-bit product: 700 x 50 wraps to -30536, which heals nobody", 2, 321, 700, 100, 1, 100, 14, {"22/5"}},
      {"armour above the damage: 1 px, kind 323, heals nobody", 1, 323, 1, 100, 1, 100, 14, {"24/5"}},
      {"armour just below the damage: 8 px, kind 322", 1, 322, 8, 100, 1, 96, 14, {"23/5"}},
      {"killed", 1, 321, 56, 40, 5, 0, 16, {"25/5"}},
      {"killed, kind 323", 1, 323, 56, 30, 14, -6, 16, {"27/5"}},
      {"dying, hit again: the cry again, the fall goes on", 1, 322, 56, -10, 18, -48, 18, {"26/5"}},
      {"dead: ignored", 1, 321, 56, -10, 24, -10, 24, {}},
      {"not drawn (state 0) is still hit", 1, 321, 56, 100, 0, 60, 14, {"22/5"}},
      {"holstered: no damage, but hurt", 0, 323, 56, 100, 1, 100, 14, {"24/5"}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    FreshState(10, 10);
    SoundCalls sound;
    game.currentWeapon = c.weapon;
    PutSprite(1, 1, 2, c.health, c.state, c.kind);
    PutAimedSprite(1, 1, c.kind, c.height);
    // Called without trigger or frame, so rounds and counters play no part and the weapon in hand
    // matters only for its damage.
    FireShot();
    const SpriteWords r = ReadSpriteRecord(1);
    EXPECT_EQ(r.w[4], c.healthAfter);
    EXPECT_EQ(r.w[5], c.stateAfter);
    EXPECT_EQ(r.w[3], 2) << "the walking direction is kept";
    EXPECT_EQ(sound.Next(), c.sounds);
  }
}

struct AimCase {
  int16_t x1, x2;
  bool hit;
};

// The middle is a whole-number division: 178 and 179 give 178, which is 14 from 164 and hits,
// while 179 and 179 give 179, which is 15 away and misses. Only the middle counts, so a record
// from -20 to 340 is hit at 160.
TEST_F(WeaponsTest, ARecordIsAimedAtWhenTheMiddleOfItsFeetIsWithinFourteenOfColumn164) {
  const AimCase cases[] = {
      {150, 150, true},  {149, 150, false},  // (149 + 150) \ 2 = 149
      {178, 179, true},  {179, 179, false}, {100, 228, true}, {-20, 340, true},
      {0, 0, false},     {164, 164, true},  {320, 0, true},  // corners either way round
  };
  for (const AimCase& c : cases) {
    FreshState(10, 10);
    PutSprite(1, 1, 0, 100, 1, 321);
    // The feet are at row 150 and the top at row 94, which makes 56 pixels; a hit then takes 40
    // and is seen as any change of health.
    PutDrawRecord(1, c.x1, 150, c.x2, 94, 1, 321);
    FireShot();
    EXPECT_EQ(ReadSpriteRecord(1).w[4] != 100, c.hit) << c.x1 << ".." << c.x2;
  }
}

TEST_F(WeaponsTest, OneShotHitsEveryEnemyOverTheCrosshairUntilABarrelTakesIt) {
  SoundCalls sound;
  // Records in the order they were made: an enemy, one off to the side, another enemy, a barrel, an enemy
  // behind it (in record order), a wall picture that is not a target.
  PutSprite(1, 1, 0, 100, 1, 321);
  PutSprite(2, 1, 0, 100, 1, 322);
  PutSprite(3, 1, 0, 100, 1, 323);
  PutSprite(4, 1, 5, 5, 10, 300);
  PutSprite(5, 1, 0, 100, 1, 321);
  PutAimedSprite(1, 1, 321, 56);
  // The middle of 20 and 60 is 40, far from column 164, so sprite 2 keeps its 100.
  PutDrawRecord(2, 20, 150, 60, 94, 2, 322);
  PutAimedSprite(3, 3, 323, 56);
  // At 20 pixels the barrel is too small on screen to hurt the player, so no slot 13 sound is
  // expected below.
  PutAimedSprite(4, 4, 300, 20);
  PutAimedSprite(5, 5, 321, 56);
  PutAimedSprite(6, 1, 50, 56);
  FireShot();
  EXPECT_EQ(ReadSpriteRecord(1).w[4], 60);
  EXPECT_EQ(ReadSpriteRecord(2).w[4], 100);
  EXPECT_EQ(ReadSpriteRecord(3).w[4], 64);
  EXPECT_EQ(ReadSpriteRecord(4).w[5], 9) << "the barrel goes off";
  EXPECT_EQ(ReadSpriteRecord(5).w[4], 100) << "shielded by the barrel";
  EXPECT_EQ(ReadSpriteRecord(5).w[5], 1);
  // The sounds come in record order, and there is no second 22/5 because the shot ended at the
  // barrel before reaching sprite 5.
  EXPECT_EQ(sound.Next(), (Sounds{"22/5", "24/5", "12/5"}));
}

struct BarrelCase {
  int16_t state, height;
  int16_t stateAfter, healthAfter;
  Sounds sounds;
};

TEST_F(WeaponsTest, ABarrelHurtsThePlayerOnlyWhenItGoesOffMoreThan35PixelsTall) {
  // Sound 12 is heard in every case, but the 20 health and sound 13 need both a state of 9 or 10
  // and a height of at least 36. A barrel in state 9 can hurt again because its state stays 9
  // until it is drawn.
  const BarrelCase cases[] = {
      {10, 36, 9, 80, {"12/5", "13/6"}},
      {10, 35, 9, 100, {"12/5"}},
      {10, 120, 9, 80, {"12/5", "13/6"}},
      {7, 60, 7, 100, {"12/5"}},  // already blowing up: the shot is taken, nothing more
      {9, 60, 9, 80, {"12/5", "13/6"}},  // set off and not yet drawn since
  };
  for (const BarrelCase& c : cases) {
    FreshState(10, 10);
    SoundCalls sound;
    PutSprite(1, 1, 3, 4, c.state, 300);
    PutAimedSprite(1, 1, 300, c.height);
    FireShot();
    const SpriteWords r = ReadSpriteRecord(1);
    EXPECT_EQ(r.w[5], c.stateAfter) << c.state << ", " << c.height << " px";
    // The shot only starts the blast; the sprite keeps its barrel kind.
    EXPECT_EQ(r.w[6], 300);
    EXPECT_EQ(game.health, c.healthAfter) << c.state << ", " << c.height << " px";
    EXPECT_EQ(sound.Next(), c.sounds) << c.state << ", " << c.height << " px";
  }
}

TEST_F(WeaponsTest, AShotThatCannotReadItsRecordEndsTheGame) {
  // The body runs in a child process, so neither the exit nor the ruined draw list touches the
  // other tests. Zeroed records have their middle at column 0 and are passed over, which lets the
  // loop get as far as record 8192; at 32 bytes each it would start at 262144, exactly the end of
  // the block.
  EXPECT_EXIT(
      {
        uint32_t size = 0;
        uint8_t* list = XmsBlockData(game.xmsDrawList, &size);
        std::memset(list, 0, size);
        game.faceCount = 8192;  // record 8192 would lie past the end of the 256 KB draw list
        FireShot();
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace gameplay_test
