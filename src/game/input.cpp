// The keyboard read once a frame into turning, speeds, toggles and the other commands, and the movement
// that GameplayStep integrates from the speeds.
#include "game/input.h"

#include "game/doors.h"
#include "game/weapons.h"
#include "platform/arith.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "render/panorama.h"
#include "render/status_bar.h"
#include "render/trig.h"
#include "state/game_state.h"
#include "world/saved_games.h"
#include "world/screenshots.h"

namespace {

// Scan codes of the keys the game listens to (PC set 1).
constexpr int16_t kKeyRightShift = 54;
constexpr int16_t kKeyLeft = 75;
constexpr int16_t kKeyRight = 77;
constexpr int16_t kKeyComma = 51;
constexpr int16_t kKeyPeriod = 52;
constexpr int16_t kKeyUp = 72;
constexpr int16_t kKeyDown = 80;
constexpr int16_t kKeyHome = 71;
constexpr int16_t kKeyR = 19;
constexpr int16_t kKeyPageUp = 73;
constexpr int16_t kKeyPageDown = 81;
constexpr int16_t kKeyW = 17;
constexpr int16_t kKeyTab = 15;
constexpr int16_t kKeyF = 33;
constexpr int16_t kKeyEnter = 28;
constexpr int16_t kKeySpace = 57;
constexpr int16_t kKeyH = 35;
constexpr int16_t kKeySlash = 53;
constexpr int16_t kKeyCtrl = 29;
constexpr int16_t kKeyF1 = 59;
constexpr int16_t kKeyF5 = 63;
constexpr int16_t kKeyF9 = 67;
constexpr int16_t kKeyF10 = 68;
constexpr int16_t kNoKey = 0;

// 2 while Right Shift is held, for the rest of one ReadPlayerInput.
int16_t speedFactor = 1;

int16_t Toggle(int16_t v) { return static_cast<int16_t>((v + 1) % 2); }

void Run(int16_t) { speedFactor = 2; }

void TurnLeft(int16_t) {
  game.cameraYaw = Wrap16(game.cameraYaw - 3 * speedFactor);
  ScrollPanorama(4, -1);
  if (game.cameraYaw < 0) game.cameraYaw = Wrap16(game.cameraYaw + 360);
}

void TurnRight(int16_t) {
  game.cameraYaw = Wrap16(game.cameraYaw + 3 * speedFactor);
  ScrollPanorama(4, +1);
  if (game.cameraYaw > 359) game.cameraYaw = Wrap16(game.cameraYaw - 360);
}

void Strafe(int16_t sign) { game.strafeSpeed = Wrap16(sign * 12 * speedFactor); }
void Walk(int16_t sign) { game.forwardSpeed = Wrap16(sign * 12 * speedFactor); }

void CentreView(int16_t) {
  game.cameraPitch = 0;
  game.horizonRow = 100;
}

// The 180-degree turn runs in GameplayStep; the key does nothing more until it is let go.
void QuickTurn(int16_t) {
  game.quickTurnFrames = 18;
  WaitKeyReleased(kKeyR);
}

// The horizon moves 10 rows for every 5 degrees of pitch and stays within rows 20..180; the sky is
// redrawn even when the limit stops the tilt.
void TiltUp(int16_t) {
  if (game.horizonRow < 180) {
    game.cameraPitch = Wrap16(game.cameraPitch + 5);
    game.horizonRow = Wrap16(game.horizonRow + 10);
  }
  if (game.cameraPitch > 359) game.cameraPitch = Wrap16(game.cameraPitch - 360);
  ScrollPanorama(1, 0);
}

void TiltDown(int16_t) {
  if (game.horizonRow > 20) {
    game.cameraPitch = Wrap16(game.cameraPitch - 5);
    game.horizonRow = Wrap16(game.horizonRow - 10);
  }
  if (game.cameraPitch < 0) game.cameraPitch = Wrap16(game.cameraPitch + 360);
  ScrollPanorama(1, 0);
}

// Each press of a toggle key acts once: the game waits for its release.
void ToggleWireframe(int16_t) {
  game.wireframeOn = Toggle(game.wireframeOn);
  WaitKeyReleased(kKeyW);
}

void ToggleMapOverlay(int16_t) {
  game.mapOverlayOn = Toggle(game.mapOverlayOn);
  WaitKeyReleased(kKeyTab);
}

// The frame-rate count starts over from the next whole second after switching on.
void ToggleFpsOverlay(int16_t) {
  game.fpsOverlayOn = Toggle(game.fpsOverlayOn);
  if (game.fpsOverlayOn == 1) game.fpsNextSecond = RoundHalfEven(ClockSeconds() + 1.0f);
  WaitKeyReleased(kKeyF);
}

void Use(int16_t) { UseTriggers(); }
void Select(int16_t w) { SelectWeapon(w); }

// H puts the weapon away: no weapon, the bar without ammunition, no weapon picture.
void Holster(int16_t) {
  game.currentWeapon = 0;
  DrawStatusBar();
  ClearLayer(12);
}

void Fire(int16_t) { PullTrigger(); }
void Save(int16_t slot) { SaveGame(slot); }
void Restore(int16_t slot) { LoadGame(slot); }
void Screenshot(int16_t) { TakeScreenshot(); }
void LevelEnd(int16_t) { CheckLevelEnd(); }

// One row of the key table: it acts when either of its keys is held (kNoKey: every frame).
struct KeyRow {
  int16_t key1;
  int16_t key2;
  void (*action)(int16_t);
  int16_t arg;
};

// Tested every frame in exactly this order; a later row overrides an earlier one, so Up with Down walks
// backward and "," with "." strafes right.
constexpr KeyRow kKeyTable[] = {
    {kKeyRightShift, kNoKey, Run, 0},
    {kKeyLeft, kNoKey, TurnLeft, 0},
    {kKeyRight, kNoKey, TurnRight, 0},
    {kKeyComma, kNoKey, Strafe, -1},
    {kKeyPeriod, kNoKey, Strafe, +1},
    {kKeyUp, kNoKey, Walk, +1},
    {kKeyDown, kNoKey, Walk, -1},
    {kKeyHome, kNoKey, CentreView, 0},
    {kKeyR, kNoKey, QuickTurn, 0},
    {kKeyPageUp, kNoKey, TiltUp, 0},
    {kKeyPageDown, kNoKey, TiltDown, 0},
    {kKeyW, kNoKey, ToggleWireframe, 0},
    {kKeyTab, kNoKey, ToggleMapOverlay, 0},
    {kKeyF, kNoKey, ToggleFpsOverlay, 0},
    {kKeyEnter, kKeySpace, Use, 0},
    {2, kNoKey, Select, 1},
    {3, kNoKey, Select, 2},
    {4, kNoKey, Select, 3},
    {kKeyH, kNoKey, Holster, 0},
    {kKeySlash, kKeyCtrl, Fire, 0},
    {kKeyF1, kNoKey, Save, 1},
    {kKeyF1 + 1, kNoKey, Save, 2},
    {kKeyF1 + 2, kNoKey, Save, 3},
    {kKeyF1 + 3, kNoKey, Save, 4},
    {kKeyF5, kNoKey, Restore, 1},
    {kKeyF5 + 1, kNoKey, Restore, 2},
    {kKeyF5 + 2, kNoKey, Restore, 3},
    {kKeyF5 + 3, kNoKey, Restore, 4},
    {kKeyF9, kKeyF10, Screenshot, 0},
    {kNoKey, kNoKey, LevelEnd, 0},  // tests the three keys and Insert itself
};

bool Held(int16_t key) { return key != kNoKey && KeyDown(key) != 0; }

}  // namespace

void ReadPlayerInput() {
  speedFactor = 1;
  for (const KeyRow& row : kKeyTable) {
    const bool always = row.key1 == kNoKey && row.key2 == kNoKey;
    if (always || Held(row.key1) || Held(row.key2)) row.action(row.arg);
  }
}

// Speeds are units a frame before the 256-scaled trigonometry; a held key sets them afresh each frame and
// the decay after the move lets the player glide on for a few frames after release.
void IntegrateMovement() {
  const int16_t yaw = game.cameraYaw;
  game.cameraZ = Wrap16(game.cameraZ + DivTrunc(game.forwardSpeed * Cos256(yaw), 256));
  game.cameraX = Wrap16(game.cameraX + DivTrunc(game.forwardSpeed * Sin256(yaw), 256));
  const int16_t h = static_cast<int16_t>((yaw + 90) % 360);
  game.cameraZ = Wrap16(game.cameraZ + DivTrunc(game.strafeSpeed * Cos256(h), 256));
  game.cameraX = Wrap16(game.cameraX + DivTrunc(game.strafeSpeed * Sin256(h), 256));

  if (game.forwardSpeed > 0) --game.forwardSpeed;
  else if (game.forwardSpeed < 0) ++game.forwardSpeed;
  if (game.strafeSpeed > 0) --game.strafeSpeed;
  else if (game.strafeSpeed < 0) ++game.strafeSpeed;

  if (game.quickTurnFrames > 0) {
    game.cameraYaw = static_cast<int16_t>((game.cameraYaw + 10) % 360);
    --game.quickTurnFrames;
    ScrollPanorama(18, +1);
  }
}
