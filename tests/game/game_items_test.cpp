// Pick-ups and keys: the table of colours with its conditions, limits and sounds, every item of a kind
// going at once with the map redrawn, the weapons switched in hand at once, the keys on the status bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/collision_map.h"
#include "game/items.h"
#include "game/weapons.h"
#include "game_test_support.h"
#include "media/media.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "weapons_test_support.h"

namespace gameplay_test {
namespace {

using Sounds = std::vector<std::string>;

// Health and the pistol, rifle and machine-gun rounds, in the order of game.ammo[1] to
// game.ammo[3]. The defaulted comparison lets one EXPECT_EQ check all four, so a pick-up that
// raises the wrong count fails too.
struct Values {
  int16_t health, ammo1, ammo2, ammo3;
  bool operator==(const Values&) const = default;
};

void Set(const Values& v) {
  game.health = v.health;
  game.ammo[1] = v.ammo1;
  game.ammo[2] = v.ammo2;
  game.ammo[3] = v.ammo3;
}

Values Now() { return {game.health, game.ammo[1], game.ammo[2], game.ammo[3]}; }

// One row: the state goes to before, PickUpCheck runs on colour, and the state must then equal
// after. taken tells whether sprite 1 has to go; an empty sounds list demands silence.
struct PickUpCase {
  const char* what;
  int16_t colour;
  Values before;
  bool taken;
  Values after;
  Sounds sounds;
};

// Sprite 1 is of the colour's kind (colour + 290), sprite 2 of another; only sprite 1 may go.
TEST_F(GameplayTest, ThePickUpTable) {
  // Also the upper limits: 100 health and 100, 50 and 250 rounds. It serves as the result of a
  // capped supply pack and as the start of the one that must stay.
  const Values full{100, 100, 50, 250};
  // Large health adds 25, so 20 gives 45 and 90 stops at 100. A supply pack is taken if any one of
  // the four values is short, and it raises 20, 10 and 30 rounds to 27, 17 and 45. Health and
  // rounds at their limit stay on the floor, but a weapon is taken even with its rounds full.
  const PickUpCase cases[] = {
      {"large health at 90: 100, not 115", 11, {90, 70, 0, 0}, true, {100, 70, 0, 0}, {"5/4"}},
      {"large health at 100 stays", 11, {100, 70, 0, 0}, false, {100, 70, 0, 0}, {}},
      {"large health at 20", 11, {20, 70, 0, 0}, true, {45, 70, 0, 0}, {"5/4"}},
      {"small health at 99", 12, {99, 70, 0, 0}, true, {100, 70, 0, 0}, {"5/4"}},
      {"small health at 100 stays", 12, {100, 0, 0, 0}, false, {100, 0, 0, 0}, {}},
      {"supply pack, only machine-gun rounds short", 13, {100, 100, 50, 249}, true, full, {"16/4"}},
      {"supply pack raises everything", 13, {95, 20, 10, 30}, true, {100, 27, 17, 45}, {"16/4"}},
      {"supply pack, only health short", 13, {99, 100, 50, 250}, true, full, {"16/4"}},
      {"supply pack, nothing short: stays", 13, full, false, full, {}},
      {"pistol rounds", 14, {50, 95, 0, 0}, true, {50, 100, 0, 0}, {"15/4"}},
      {"pistol rounds at 100 stay", 14, {50, 100, 0, 0}, false, {50, 100, 0, 0}, {}},
      {"rifle rounds", 15, {50, 0, 45, 0}, true, {50, 0, 50, 0}, {"15/4"}},
      {"rifle rounds at 50 stay", 15, {50, 0, 50, 0}, false, {50, 0, 50, 0}, {}},
      {"machine-gun rounds", 16, {50, 0, 0, 240}, true, {50, 0, 0, 250}, {"15/4"}},
      {"machine-gun rounds at 250 stay", 16, {50, 0, 0, 250}, false, {50, 0, 0, 250}, {}},
      {"the rifle, even with its rounds full", 17, {50, 0, 50, 0}, true, {50, 0, 50, 0}, {"4/4"}},
      {"the rifle", 17, {50, 0, 10, 0}, true, {50, 0, 17, 0}, {"4/4"}},
      {"the machine gun", 18, {50, 0, 0, 240}, true, {50, 0, 0, 250}, {"4/4"}},
      {"key 1", 19, {50, 0, 0, 0}, true, {50, 0, 0, 0}, {"17/4"}},
      {"key 2", 20, {50, 0, 0, 0}, true, {50, 0, 0, 0}, {"18/4"}},
      {"key 3", 21, {50, 0, 0, 0}, true, {50, 0, 0, 0}, {"19/4"}},
      {"free floor", 0, {50, 0, 0, 0}, false, {50, 0, 0, 0}, {}},
      {"a wall", 201, {50, 0, 0, 0}, false, {50, 0, 0, 0}, {}},
      {"below the items", 10, {50, 0, 0, 0}, false, {50, 0, 0, 0}, {}},
      {"above the items", 22, {50, 0, 0, 0}, false, {50, 0, 0, 0}, {}},
  };
  for (const PickUpCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a fresh state, since weapons, keys and the weapon in hand would
    // otherwise carry over from the row before.
    FreshState(10, 10);
    SoundCalls sound;
    Set(c.before);
    const auto kind = static_cast<int16_t>(c.colour + 290);
    PutSpriteVertex(1, 100, 0, 100);
    PutSprite(1, 1, 3, 3, 0, kind);
    // Kind 302 is small health, colour 12; that row gets 301 instead, so the two sprites differ in
    // every row.
    PutSprite(2, 1, 5, 5, 0, kind == 302 ? 301 : 302);
    game.spriteCount = 2;
    // The colour is handed over directly, so this test needs neither a drawn map nor a player
    // standing on the item.
    PickUpCheck(c.colour);
    EXPECT_EQ(Now(), c.after);
    // A sprite taken keeps its record and its number; only the kind in word 6 turns to -2.
    EXPECT_EQ(ReadSpriteRecord(1).w[6], c.taken ? -2 : kind);
    EXPECT_NE(ReadSpriteRecord(2).w[6], -2);
    EXPECT_EQ(sound.Next(), c.sounds);
    const int16_t weapon = c.colour == 17 ? 2 : c.colour == 18 ? 3 : 0;
    if (weapon != 0) {
      EXPECT_EQ(game.weaponOwned[weapon], 1);
      EXPECT_EQ(game.currentWeapon, weapon);
    } else {
      EXPECT_EQ(game.currentWeapon, 1);
    }
    // Colours 19 to 21 give keys 1 to 3, and the loop below also checks that the other two keys
    // are still not held.
    const int16_t key = c.colour >= 19 && c.colour <= 21 ? static_cast<int16_t>(c.colour - 18) : 0;
    for (int16_t k = 1; k <= 3; ++k) EXPECT_EQ(game.keyHeld[k], k == key ? 1 : 0) << "key " << k;
  }
}

// Stands the player on the middle of the mark of an item at map row r, column c.
void StandOnItem(int16_t r, int16_t c) {
  // For row 3, column 3 this gives X 200, which is map x 20, and a Z half a cell into the row,
  // which is map y 22. The two checks below tie these positions to the map formulas.
  game.cameraX = static_cast<int16_t>(100 * (c - 1));
  game.cameraZ = static_cast<int16_t>(100 * (game.mapRows - r) + 50);
  ASSERT_EQ(MapX(game.cameraX), 6 * c + 2);
  ASSERT_EQ(MapY(game.cameraZ), 6 * r + 4);
}

// Searches the whole of layer 2, the collision map, and stops at the first match.
bool MapHasColour(int16_t colour) {
  const uint8_t* map = LayerPixels(2);
  for (int i = 0; i < kLayerBytes; ++i) {
    if (map[i] == colour) return true;
  }
  return false;
}

TEST_F(GameplayTest, WalkingOverOneItemTakesEveryItemOfItsKind) {
  SoundCalls sound;
  WallTheEdge();
  PutSpriteVertex(1, 100, 0, 100);
  PutSprite(1, 1, 3, 3, 0, 304);
  PutSprite(2, 1, 7, 7, 0, 304);
  PutSprite(3, 1, 5, 5, 0, 305);
  game.spriteCount = 3;
  // The marks are drawn from the sprite records, so the sprites and spriteCount have to be set
  // before this call.
  DrawCollisionMap(0, 0, 2);
  StandOnItem(3, 3);
  ASSERT_EQ(GetPixel(2, 20, 22), 14);
  Frame();
  // Two sprites go but the rounds are added once: the amount belongs to the pick-up, not to each
  // sprite removed.
  EXPECT_EQ(game.ammo[1], 80);
  EXPECT_EQ(ReadSpriteRecord(1).w[6], -2);
  EXPECT_EQ(ReadSpriteRecord(2).w[6], -2);
  EXPECT_EQ(ReadSpriteRecord(3).w[6], 305);
  EXPECT_FALSE(MapHasColour(14)) << "the map is redrawn without them";
  EXPECT_TRUE(MapHasColour(15));
  EXPECT_EQ(sound.Next(), (Sounds{"15/4"}));
  // The player has not moved, but the mark under him is gone from the map, so a second frame finds
  // nothing to take.
  Frame();
  EXPECT_EQ(game.ammo[1], 80) << "taken once";
}

TEST_F(GameplayTest, TheRiflePickedUpIsInHandAtOnceEvenWithTheMachineGunSelected) {
  InGameDir dir;
  game.weaponOwned[3] = 1;
  game.currentWeapon = 3;
  // The machine gun's picture is put in place first, so the checks at the end show that the
  // rifle's picture replaced it.
  LoadRestingPicture(3);
  PutSpriteVertex(1, 100, 0, 100);
  PutSprite(1, 1, 4, 4, 0, 307);
  game.spriteCount = 1;
  DrawCollisionMap(0, 0, 2);
  StandOnItem(4, 4);
  // Emptied so that whatever layer 1 holds afterwards was drawn by this one frame.
  ClearLayer(1);
  Frame();
  EXPECT_EQ(game.currentWeapon, 2);
  EXPECT_EQ(game.weaponOwned[2], 1);
  EXPECT_EQ(game.ammo[2], 7);
  // The checks on the state above need no game files and have run by now; only the picture checks
  // are skipped.
  if (!dir.Ready()) GTEST_SKIP() << "no game directory with the weapon pictures";
  EXPECT_TRUE(LayerHoldsOnly(12, "DATA\\WEAPONS\\riffle1.bsv", 100, 105));
  EXPECT_TRUE(LayerHoldsOnly(1, "DATA\\WEAPONS\\riffle1.bsv", 100, 105)) << "and drawn over the frame";
}

// Both corners are inclusive: x 280 to 296 covers the 17 columns of a key icon.
int CountColour(int16_t layer, int x1, int y1, int x2, int y2, int16_t colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += GetPixel(layer, static_cast<int16_t>(x), static_cast<int16_t>(y)) == colour;
  }
  return n;
}

TEST_F(GameplayTest, TheThirdKeyLightsUpOnTheBarAndAllThreeAreHeldInTheFrameItIsTaken) {
  InGameDir dir;
  if (dir.Ready()) LoadImage(11, 0, 0, "DATA\\SPRITES\\spr2.bsv", game.palette.data());
  SoundCalls sound;
  // Keys 1 and 2 are held beforehand, so kind 311, colour 21, brings the third.
  game.keyHeld[1] = 1;
  game.keyHeld[2] = 1;
  PutSpriteVertex(1, 100, 0, 100);
  PutSprite(1, 1, 6, 2, 0, 311);
  game.spriteCount = 1;
  DrawCollisionMap(0, 0, 2);
  StandOnItem(6, 2);
  Frame();
  EXPECT_EQ(game.keyHeld[3], 1);
  EXPECT_EQ(sound.Next(), (Sounds{"19/4"}));
  if (!dir.Ready()) return;
  // The key icons are 17 x 17 at x = 230, 255, 280, y = 175; one not held is a colour-208 silhouette.
  EXPECT_EQ(CountColour(6, 280, 175, 296, 191, 208), 0) << "key 3 in colour";
  int iconPixels = 0;
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 17; ++x) {
      const int16_t icon = GetPixel(11, static_cast<int16_t>(140 + x), static_cast<int16_t>(180 + y));
      // Colour 0 in the icon is see-through, so the bar's own pixel there is not compared.
      if (icon == 0) continue;
      ++iconPixels;
      EXPECT_EQ(GetPixel(6, static_cast<int16_t>(280 + x), static_cast<int16_t>(175 + y)), icon);
    }
  }
  // Without this count a blank picture in layer 11 would pass the loop above with nothing
  // compared.
  EXPECT_GT(iconPixels, 0) << "the key's own picture";
  game.keyHeld[2] = 0;
  // No sprite has kind 999, so nothing is removed; the call is here because it redraws the status
  // bar, which must now show key 2 as a silhouette.
  RemoveSpritesOfKind(999);
  EXPECT_GT(CountColour(6, 255, 175, 271, 191, 208), 0) << "a key not held stays dark";
}

}  // namespace
}  // namespace gameplay_test
