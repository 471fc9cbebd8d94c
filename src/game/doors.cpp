// Doors, exits and the level end: the trigger zones, the use key, the sliding doors that close by
// themselves eight seconds after opening, and Insert with the three keys.
#include "game/doors.h"

#include <array>
#include <cmath>
#include <cstring>

#include "game/collision_map.h"
#include "game/ending.h"
#include "platform/arith.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "state/game_state.h"
#include "world/level_files.h"
#include "world/level_loader.h"

namespace {

constexpr int16_t kKeyInsert = 82;
constexpr int16_t kUsed = 22;  // what TriggerTest gives in a zone, and the frames a door takes each way

// The headings within 44 degrees of each axis.
bool FacingMinusZ(int16_t yaw) { return yaw >= 136 && yaw <= 224; }
bool FacingPlusX(int16_t yaw) { return yaw >= 46 && yaw <= 134; }
bool FacingPlusZ(int16_t yaw) { return (yaw >= 316 && yaw <= 359) || (yaw >= 0 && yaw <= 44); }
bool FacingMinusX(int16_t yaw) { return yaw >= 226 && yaw <= 314; }

bool Between(int32_t lo, int32_t v, int32_t hi) { return lo < v && v < hi; }

// The four axes of a door's path: out of its plane (2 steps), along it into the wall (20 steps), back
// along it (20 steps), back into its plane (2 steps).
struct DoorPath {
  const char* first;
  const char* second;
  const char* third;
  const char* fourth;
};
constexpr std::array<DoorPath, 4> kDoorPaths = {{
    {"Z+", "X+", "X-", "Z-"},  // 20
    {"X-", "Z-", "Z+", "X+"},  // 21
    {"Z-", "X-", "X+", "Z+"},  // 22
    {"X+", "Z+", "Z-", "X-"},  // 23
}};

// Where an exit leads: the door of the new part that starts opening and the step onward.
struct ExitStep {
  int16_t door;
  int16_t shiftX;
  int16_t shiftZ;
};
constexpr std::array<ExitStep, 4> kExitSteps = {{
    {22, 0, -90},  // 24
    {23, 90, 0},   // 25
    {20, 0, 90},   // 26
    {21, -90, 0},  // 27
}};

void Sound(int16_t slot, int16_t voice) {
  if (game.soundOn == 1) PlaySound(slot, voice, 22050, 0);
}

// A door's cell in levelMap. A hand-made ini can name a cell outside the map (or a part can lack the
// door an exit opens): such a door has no cell, and nothing outside the map is written.
void SetDoorCell(int16_t n, int16_t code) {
  const int r = game.doorCell[n][0];
  const int c = game.doorCell[n][1];
  if (r < 1 || r > game.mapRows || r > kMaxMapRows || c < 1 || c > game.mapCols || c > kMaxMapCols) return;
  game.levelMap[r][c] = code;
}

void RedrawCollisionMap() {
  ClearLayer(2);
  DrawCollisionMap(0, 0, 2);
}

// Steps a, b and c of one door in one frame.
void AnimateDoor(int16_t n) {
  const DoorPath& path = kDoorPaths[n - kFirstDoor];
  int16_t& counter = game.doorCounter[n];

  if (counter > 0 && game.doorOpen[n] == 0) {
    if (counter > 20) MoveDoor(n, path.first);
    if (counter < 21) MoveDoor(n, path.second);
    --counter;
    Sound(21, 2);
    if (counter == 0) {
      game.doorOpen[n] = 1;
      game.doorOpenTime[n] = RoundHalfEven(ClockSeconds());
      SetDoorCell(n, 0);
      RedrawCollisionMap();
      Sound(11, 3);
    }
  }

  // The time of day goes back to 0 at midnight: the difference is then large and the door closes at once.
  if (game.doorOpen[n] == 1 && std::fabs(static_cast<float>(game.doorOpenTime[n]) - ClockSeconds()) > 8.0f) {
    counter = -kUsed;
    game.doorOpen[n] = 0;
    SetDoorCell(n, n);
    RedrawCollisionMap();
    Sound(9, 3);
  }

  if (counter < 0) {
    if (counter < -2) MoveDoor(n, path.third);
    if (counter >= -2) MoveDoor(n, path.fourth);
    ++counter;
    Sound(21, 2);
    if (counter == 0) {
      game.doorOpen[n] = 0;
      Sound(11, 3);
    }
  }
}

}  // namespace

int16_t TriggerTest(int16_t code) {
  const int32_t x = game.cameraX;
  const int32_t z = game.cameraZ;
  const int16_t yaw = game.cameraYaw;
  int32_t lo = 0;
  int32_t hi = 0;
  int32_t a = 0;
  if (code >= 20 && code <= 23) {
    lo = game.doorTrigger[code][0];
    hi = game.doorTrigger[code][1];
    a = game.doorTrigger[code][2];
  } else if (code >= 24 && code <= 27) {
    lo = game.exitTrigger[code][0];
    hi = game.exitTrigger[code][1];
    a = game.exitTrigger[code][2];
  }
  // The line and the bands next to it are formed in 16 bits, as the design's arithmetic is.
  const int32_t aMinus100 = Wrap16(a - 100);
  const int32_t aMinus200 = Wrap16(a - 200);
  const int32_t aPlus100 = Wrap16(a + 100);
  const int32_t aPlus200 = Wrap16(a + 200);
  bool used = false;
  switch (code) {
    case 20:
      used = Between(lo, x, hi) && ((Between(aMinus100, z, a) && FacingMinusZ(yaw)) ||
                                    (Between(aMinus200, z, aMinus100) && FacingPlusZ(yaw)));
      break;
    case 21:
      used = Between(lo, z, hi) && ((Between(a, x, aPlus100) && FacingPlusX(yaw)) ||
                                    (Between(aPlus100, x, aPlus200) && FacingMinusX(yaw)));
      break;
    case 22:
      used = Between(lo, x, hi) && ((Between(a, z, aPlus100) && FacingPlusZ(yaw)) ||
                                    (Between(aPlus100, z, aPlus200) && FacingMinusZ(yaw)));
      break;
    case 23:
      used = Between(lo, z, hi) && ((Between(aMinus100, x, a) && FacingMinusX(yaw)) ||
                                    (Between(aMinus200, x, aMinus100) && FacingPlusX(yaw)));
      break;
    case 24: used = Between(lo, x, hi) && z < a && FacingMinusZ(yaw); break;
    case 25: used = Between(lo, z, hi) && x > a && FacingPlusX(yaw); break;
    case 26: used = Between(lo, x, hi) && z > a && FacingPlusZ(yaw); break;
    case 27: used = Between(lo, z, hi) && x < a && FacingMinusX(yaw); break;
    default: break;
  }
  return used ? kUsed : int16_t{0};
}

// Every door triangle of the code moves its corners 5 units along the axis; a vertex shared by several
// of them (or named twice by one) moves once per call.
void MoveDoor(int16_t code, const char* axis) {
  int16_t dx = 0;
  int16_t dz = 0;
  if (std::strcmp(axis, "X+") == 0) dx = 5;
  else if (std::strcmp(axis, "X-") == 0) dx = -5;
  else if (std::strcmp(axis, "Z+") == 0) dz = 5;
  else if (std::strcmp(axis, "Z-") == 0) dz = -5;

  static std::array<bool, kMaxSmallVertices + 1> moved;
  moved.fill(false);
  for (int t = 1; t <= game.doorTriangleCount && t <= kMaxSmallTriangles; ++t) {
    int16_t record[7];
    if (XmsToHost(record, game.xmsDoorTriangles, kTriangleSlotBytes * static_cast<uint32_t>(t),
                  kTriangleRecordBytes) == 0) {
      continue;
    }
    if (record[6] != code) continue;
    for (int k = 0; k < 3; ++k) {
      const int w = record[k];
      // The loader keeps corners within the vertex file; a slot outside it, or outside the block, is left.
      if (w < 1 || w > game.doorVertexCount || w > kMaxSmallVertices || moved[static_cast<size_t>(w)]) continue;
      int16_t v[3];
      const uint32_t at = kVertexSlotBytes * static_cast<uint32_t>(w);
      if (XmsToHost(v, game.xmsDoorVertices, at, kVertexRecordBytes) == 0) continue;
      moved[static_cast<size_t>(w)] = true;
      v[0] = Wrap16(v[0] + dx);
      v[2] = Wrap16(v[2] + dz);
      XmsFromHost(game.xmsDoorVertices, at, v, kVertexRecordBytes);
    }
  }
}

void UseTriggers() {
  for (int16_t n = 23; n >= 20; --n) {
    if (game.doorOpen[n] != 0 || game.doorCounter[n] != 0) continue;
    game.doorCounter[n] = TriggerTest(n);
    if (game.doorCounter[n] > 0) Sound(8, 3);
  }
  // An exit loads its target at once: the exits tested after it in this frame see the new part's triggers.
  for (int16_t n = 27; n >= 24; --n) {
    if (TriggerTest(n) <= 0) continue;
    Sound(8, 3);
    const int16_t level = game.exitTrigger[n][3];
    const int16_t part = game.exitTrigger[n][4];
    LoadLevelPart(level, part);
    const ExitStep& step = kExitSteps[n - kFirstExit];
    for (int16_t d = 20; d <= 23; ++d) game.doorCounter[d] = d == step.door ? kUsed : int16_t{0};
    game.cameraX = Wrap16(game.cameraX + step.shiftX);
    game.cameraZ = Wrap16(game.cameraZ + step.shiftZ);
    for (int16_t d = 20; d <= 23; ++d) game.doorOpen[d] = 0;
  }
}

void AnimateDoors() {
  for (const int16_t n : {int16_t{23}, int16_t{21}, int16_t{22}, int16_t{20}}) AnimateDoor(n);
}

void CheckLevelEnd() {
  if (Wrap16(game.keyHeld[1] + game.keyHeld[2] + game.keyHeld[3]) != 3) return;
  PrintText(1, "Press [INSERT] to end level", kCentreText, 2, NearestColour(0, 10, 40));
  if (KeyDown(kKeyInsert) == 0) return;

  for (int16_t voice = 1; voice <= 6; ++voice) StopVoice(voice);
  Sound(20, 1);
  StopMotionAndDoors();
  WaitRetrace(80);
  ClearLayer(0);
  ClearLayer(1);
  const auto next = Wrap16(game.currentLevel + 1);
  // After the last level there is no next one to load: the game ends on its own screen.
  if (!LevelExists(next)) {
    ShowEnding(game.currentLevel);
    return;
  }
  LoadLevelPart(next, 1);
}
