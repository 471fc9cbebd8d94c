// Pick-ups and keys: the colour under the player on the collision map names the item; taking it applies
// its effect and removes every item of its kind in the part.
#include "game/items.h"

#include "game/collision_map.h"
#include "game/weapons.h"
#include "platform/arith.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "render/status_bar.h"
#include "state/game_state.h"
#include "world/sound_table.h"

namespace {

constexpr int16_t kItemVoice = 4;

// What an item adds to health and to the rounds of weapons 1..3, and the limits they are held to.
constexpr int kStats = 4;
constexpr int16_t kLimits[kStats] = {100, 100, 50, 250};

int16_t& Stat(int i) { return i == 0 ? game.health : game.ammo[i]; }

struct PickUp {
  int16_t colour;
  int16_t kind;
  int16_t gains[kStats];  // health, ammo (1), ammo (2), ammo (3)
  bool always;            // taken whatever the values; else only while one of its gains is below its limit
  int16_t weapon;         // the weapon it puts in hand, 0 none
  int16_t key;            // the key it gives, 0 none
  int16_t sound;
};

constexpr PickUp kPickUps[] = {
    {11, 301, {25, 0, 0, 0}, false, 0, 0, 5},    // large health
    {12, 302, {15, 0, 0, 0}, false, 0, 0, 5},    // small health
    {13, 303, {10, 7, 7, 15}, false, 0, 0, 16},  // supply pack
    {14, 304, {0, 10, 0, 0}, false, 0, 0, 15},   // pistol rounds
    {15, 305, {0, 0, 10, 0}, false, 0, 0, 15},   // rifle rounds
    {16, 306, {0, 0, 0, 20}, false, 0, 0, 15},   // machine-gun rounds
    {17, 307, {0, 0, 7, 0}, true, 2, 0, 4},      // rifle
    {18, 308, {0, 0, 0, 15}, true, 3, 0, 4},     // machine gun
    {19, 309, {0, 0, 0, 0}, true, 0, 1, 17},     // key 1
    {20, 310, {0, 0, 0, 0}, true, 0, 2, 18},     // key 2
    {21, 311, {0, 0, 0, 0}, true, 0, 3, 19},     // key 3
};

bool Wanted(const PickUp& p) {
  if (p.always) return true;
  for (int i = 0; i < kStats; ++i) {
    if (p.gains[i] != 0 && Stat(i) < kLimits[i]) return true;
  }
  return false;
}

// Added first, then lowered to the limit: 90 health and 25 more make 100.
void Apply(const PickUp& p) {
  for (int i = 0; i < kStats; ++i) {
    if (p.gains[i] == 0) continue;
    int16_t& v = Stat(i);
    v = Wrap16(v + p.gains[i]);
    if (v > kLimits[i]) v = kLimits[i];
  }
  if (p.weapon != 0) {
    const int16_t w = p.weapon;
    game.weaponOwned[w] = 1;
    game.currentWeapon = w;
    // In hand at once, whatever was held or firing.
    LoadRestingPicture(w);
    CopyLayerTransparent(12, 1);
  }
  if (p.key != 0) game.keyHeld[p.key] = 1;
}

}  // namespace

void PickUpCheck(int16_t c) {
  for (const PickUp& p : kPickUps) {
    if (p.colour != c) continue;
    if (!Wanted(p)) return;  // left lying
    Apply(p);
    RemoveSpritesOfKind(p.kind);
    PlayGameSound(p.sound, kItemVoice);
    return;
  }
}

// Every item of the kind goes at once: two boxes of rounds in a part are taken together.
void RemoveSpritesOfKind(int16_t kind) {
  for (int16_t s = 1; s <= game.spriteCount; ++s) {
    int16_t record[7];
    const uint32_t offset = 16u * static_cast<uint16_t>(s);
    if (XmsToHost(record, game.xmsSprites, offset, 14) == 0) FatalError();
    if (record[6] == kind) record[6] = -2;
    if (XmsFromHost(game.xmsSprites, offset, record, 14) == 0) FatalError();
  }
  DrawCollisionMap(0, 0, 2);
  DrawStatusBar();
}
