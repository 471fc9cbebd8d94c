// The three weapons: the picture in hand (layer 12), selection and the trigger, the firing sequences that
// run frame by frame in GameplayStep, and the shot that tests this frame's draw records near the crosshair.
#include "game/weapons.h"

#include <algorithm>

#include "media/media.h"
#include "platform/arith.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "render/status_bar.h"
#include "state/game_state.h"
#include "world/sound_table.h"

namespace {

constexpr int16_t kDrawLayer = 1;
constexpr int16_t kWeaponLayer = 12;
constexpr int16_t kWeaponVoice = 1;
constexpr int16_t kTargetVoice = 5;
constexpr int16_t kPlayerVoice = 6;

constexpr int16_t kSoundPistol = 1;
constexpr int16_t kSoundShotgun = 2;
constexpr int16_t kSoundCock = 3;
constexpr int16_t kSoundEmpty = 4;
constexpr int16_t kSoundBarrelHit = 12;
constexpr int16_t kSoundBarrelHurts = 13;
constexpr int16_t kSoundMachineGun = 14;

constexpr int16_t kExplosive = 300;
constexpr int16_t kFirstEnemy = 321;
constexpr int16_t kLastEnemy = 323;
constexpr int16_t kDeadState = 24;
constexpr int16_t kDyingState = 16;
constexpr int16_t kHurtState = 14;

struct HandPicture {
  const char* file;
  int16_t x, y;
};

// One row of the weapon table: the resting picture where it is loaded, the first value of the firing
// sequence, and the damage factor F of a hit.
struct Weapon {
  HandPicture resting;
  int16_t sequenceStart;
  int16_t damageFactor;
};

constexpr Weapon kWeapons[4] = {
    {{nullptr, 0, 0}, 0, 0},
    {{"DATA\\WEAPONS\\pistol1.bsv", 110, 115}, 6, 40},
    {{"DATA\\WEAPONS\\riffle1.bsv", 100, 105}, 9, 50},
    {{"DATA\\WEAPONS\\machin1.bsv", 100, 115}, 3, 20},
};

constexpr HandPicture kPistolUp{"DATA\\WEAPONS\\pistol2.bsv", 110, 100};
constexpr HandPicture kPistolFlash{"DATA\\WEAPONS\\pistols1.bsv", 133, 97};
constexpr HandPicture kRifleFlash1{"DATA\\WEAPONS\\riffles1.bsv", 143, 95};
constexpr HandPicture kRifleFlash2{"DATA\\WEAPONS\\riffles2.bsv", 138, 83};
constexpr HandPicture kRiflePump1{"DATA\\WEAPONS\\riffle2.bsv", 20, 40};
constexpr HandPicture kRiflePump2{"DATA\\WEAPONS\\riffle3.bsv", 30, 20};
constexpr HandPicture kRiflePump3{"DATA\\WEAPONS\\riffle4.bsv", 10, 35};
constexpr HandPicture kGunTurned{"DATA\\WEAPONS\\machin2.bsv", 100, 115};
constexpr HandPicture kGunFlash1{"DATA\\WEAPONS\\machins1.bsv", 114, 99};
constexpr HandPicture kGunFlash2{"DATA\\WEAPONS\\machins2.bsv", 116, 99};

bool IsWeapon(int16_t w) { return w >= 1 && w <= 3; }

// The picture alone in layer 12 (a missing file only leaves it empty), drawn over the frame.
void Show(const HandPicture& p) {
  ClearLayer(kWeaponLayer);
  LoadImage(kWeaponLayer, p.x, p.y, p.file, game.palette.data());
  CopyLayerTransparent(kWeaponLayer, kDrawLayer);
}

void SpendRound(int16_t w) {
  game.ammo[w] = Wrap16(game.ammo[w] - 1);
  DrawStatusBar();
}

void PistolStep() {
  int16_t& anim = game.weaponAnim[1];
  const HandPicture& resting = kWeapons[1].resting;
  switch (anim) {
    case 6:
      Show(resting);
      Show(kPistolFlash);
      anim = 5;
      PlayGameSound(kSoundPistol, kWeaponVoice);
      FireShot();
      SpendRound(1);
      return;
    case 5:
    case 4:
    case 3: Show(kPistolUp); --anim; return;
    case 2:
    case 1: Show(resting); --anim; return;
    default: return;
  }
}

// The rifle fires on its second frame, then is pumped: swung up to the left, cocked at the top of the
// swing, and brought back down.
void RifleStep() {
  int16_t& anim = game.weaponAnim[2];
  const HandPicture& resting = kWeapons[2].resting;
  switch (anim) {
    case 9:
      Show(resting);
      Show(kRifleFlash1);
      anim = 8;
      PlayGameSound(kSoundShotgun, kWeaponVoice);
      return;
    case 8:
      Show(resting);
      Show(kRifleFlash2);
      anim = 7;
      FireShot();
      SpendRound(2);
      return;
    case 7:
    case 6: Show(kRiflePump1); --anim; return;
    case 5:
      PlayGameSound(kSoundCock, kWeaponVoice);
      Show(kRiflePump2);
      --anim;
      return;
    case 4: Show(kRiflePump2); --anim; return;
    case 3:
    case 2: Show(kRiflePump3); --anim; return;
    case 1: Show(resting); anim = 0; return;
    default: return;
  }
}

// Two hit tests for one round: the second frame shoots again without spending.
void MachineGunStep() {
  int16_t& anim = game.weaponAnim[3];
  const HandPicture& resting = kWeapons[3].resting;
  switch (anim) {
    case 3:
      Show(resting);
      Show(kGunFlash1);
      anim = 2;
      PlayGameSound(kSoundMachineGun, kWeaponVoice);
      FireShot();
      SpendRound(3);
      return;
    case 2:
      Show(kGunTurned);
      Show(kGunFlash2);
      anim = 1;
      FireShot();
      PlayGameSound(kSoundMachineGun, kWeaponVoice);
      return;
    case 1: Show(resting); anim = 0; return;
    default: return;
  }
}

struct SpriteRecord {
  int16_t w[7];  // corners 1..3, attributes 4..7
};

uint32_t SpriteOffset(int16_t sprite) { return 16u * static_cast<uint16_t>(sprite); }

SpriteRecord ReadSprite(int16_t sprite) {
  SpriteRecord r{};
  if (XmsToHost(r.w, game.xmsSprites, SpriteOffset(sprite), 14) == 0) FatalError();
  return r;
}

void WriteSprite(int16_t sprite, const SpriteRecord& r) {
  if (XmsFromHost(game.xmsSprites, SpriteOffset(sprite), r.w, 14) == 0) FatalError();
}

// A barrel that is hit starts its blast; one that is close (tall on screen) hurts the player too, but only
// at the moment the blast starts.
void HitExplosive(int16_t sprite, int16_t height) {
  SpriteRecord r = ReadSprite(sprite);
  int16_t& state = r.w[5];
  if (state > 9) state = 9;
  PlayGameSound(kSoundBarrelHit, kTargetVoice);
  if (height > 35 && state == 9) {
    game.health = Wrap16(game.health - 20);
    DrawStatusBar();
    PlayGameSound(kSoundBarrelHurts, kPlayerVoice);
  }
  WriteSprite(sprite, r);
}

// The damage grows with the enemy's height on screen: F at 56 pixels, less the kind's armour
// (0, 2 or 4). A dead body (state 24) takes no more hits; a dying one cries out again but keeps falling.
// A hit never heals: where the armour is more than the damage (a far, small enemy) or the 16-bit product
// has wrapped below zero (one a few units from the muzzle), the enemy flinches and keeps its health.
void HitEnemy(int16_t sprite, int16_t kind, int16_t height) {
  SpriteRecord r = ReadSprite(sprite);
  int16_t& health = r.w[4];
  int16_t& state = r.w[5];
  if (state >= kDeadState) return;
  const int16_t w = game.currentWeapon;
  if (IsWeapon(w)) {
    const int16_t product = Wrap16(height * kWeapons[w].damageFactor);
    const double armour = 2 * kind - 642;
    health = std::min(health, Wrap16(RoundHalfEven(health - product / 56.0 + armour)));
  }
  if (health < 1) {
    PlayGameSound(static_cast<int16_t>(kind - 296), kTargetVoice);  // 25, 26, 27
    if (state < kDyingState) state = kDyingState;
  } else {
    state = kHurtState;
    PlayGameSound(static_cast<int16_t>(kind - 299), kTargetVoice);  // 22, 23, 24
  }
  WriteSprite(sprite, r);
}

}  // namespace

void SelectWeapon(int16_t w) {
  if (!IsWeapon(w) || game.weaponOwned[w] != 1) return;
  game.currentWeapon = w;
  DrawStatusBar();
  LoadRestingPicture(w);
}

void LoadRestingPicture(int16_t w) {
  ClearLayer(kWeaponLayer);
  if (!IsWeapon(w)) return;
  const HandPicture& p = kWeapons[w].resting;
  LoadImage(kWeaponLayer, p.x, p.y, p.file, game.palette.data());
}

// A sequence starts only from rest and with a round to spend; an empty weapon clicks every frame the
// trigger is held.
void PullTrigger() {
  const int16_t w = game.currentWeapon;
  if (!IsWeapon(w)) return;
  if (game.weaponAnim[w] == 0 && game.ammo[w] > 0) game.weaponAnim[w] = kWeapons[w].sequenceStart;
  if (game.weaponAnim[w] == 0) PlayGameSound(kSoundEmpty, kWeaponVoice);
}

// Each weapon's sequence runs by its own counter whatever is in hand now, so switching weapons lets a
// sequence already started play to its end.
void WeaponStep() {
  const int16_t w = game.currentWeapon;
  if (IsWeapon(w) && game.weaponAnim[w] == 0) CopyLayerTransparent(kWeaponLayer, kDrawLayer);
  PistolStep();
  RifleStep();
  MachineGunStep();
}

// The records are taken in the order they were made this frame, not the order they were painted: no
// enemy shields another, but a barrel takes the whole shot.
void FireShot() {
  for (int16_t e = 1; e <= game.faceCount; ++e) {
    int16_t d[10];
    if (XmsToHost(d, game.xmsDrawList, 32u * static_cast<uint32_t>(e), 20) == 0) FatalError();
    const int16_t kind = d[9];
    const bool enemy = kind >= kFirstEnemy && kind <= kLastEnemy;
    if (kind != kExplosive && !enemy) continue;
    const int16_t centre = static_cast<int16_t>(DivTrunc(Wrap16(d[0] + d[2]), 2));
    const int32_t off = centre - 164;
    if ((off < 0 ? -off : off) >= 15) continue;
    const int16_t height = Wrap16(d[1] - d[5]);
    const int16_t sprite = d[6];
    if (kind == kExplosive) {
      HitExplosive(sprite, height);
      return;
    }
    HitEnemy(sprite, kind, height);
  }
}
