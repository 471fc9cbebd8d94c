// Doors and the level end in a made-up part: the trigger zones, the use key, a door's whole path and its
// sounds, the closing after eight seconds and at midnight, MoveDoor, and the prompt of the three keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/collision_map.h"
#include "game/doors.h"
#include "game/input.h"
#include "game_test_support.h"
#include "platform/arith.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/sound_log.h"
#include "platform/xms.h"
#include "state/game_state.h"

namespace gameplay_test {
namespace {

constexpr int16_t kSpace = 57, kEnter = 28, kInsert = 82;

// Puts the time of day at `seconds` now (the kit's clock moves only in waits).
void SetClock(double seconds) {
  setenv("BRASK_CLOCK", std::to_string(seconds - static_cast<double>(MachineNow()) / 1e9).c_str(), 1);
}

// The sound calls made since the last call, as "PLAY slot voice" and "STOP voice".
class SoundCalls {
 public:
  // A file of its own per test process: ctest runs the tests of this program side by side.
  SoundCalls() : path_(::testing::TempDir() + "doors_sound_log_" + std::to_string(::getpid()) + ".txt") {
    setenv("BRASK_SOUNDLOG", path_.c_str(), 1);
    SoundLogReset();
    std::ofstream(path_, std::ios::trunc).flush();
  }
  ~SoundCalls() {
    SoundLogReset();
    unsetenv("BRASK_SOUNDLOG");
  }
  std::vector<std::string> Take() {
    std::ifstream in(path_);
    in.seekg(static_cast<std::streamoff>(read_));
    std::vector<std::string> calls;
    std::string line;
    while (std::getline(in, line)) {
      read_ += line.size() + 1;
      std::istringstream fields(line);
      std::string frame, ms, rest;
      fields >> frame >> ms;
      std::getline(fields, rest);
      calls.push_back(rest.substr(1));
    }
    return calls;
  }

 private:
  std::string path_;
  size_t read_ = 0;
};

using Calls = std::vector<std::string>;

void PutDoorTriangle(int t, int16_t a, int16_t b, int16_t c, int16_t code) {
  const int16_t record[7] = {a, b, c, 0, 1, 2, code};
  ASSERT_EQ(XmsFromHost(game.xmsDoorTriangles, 16u * static_cast<uint32_t>(t), record, 14), 1);
}

void PutDoorVertex(int v, int16_t x, int16_t y, int16_t z) {
  const int16_t vertex[3] = {x, y, z};
  ASSERT_EQ(XmsFromHost(game.xmsDoorVertices, 8u * static_cast<uint32_t>(v), vertex, 6), 1);
}

std::vector<int16_t> DoorVertex(int v) {
  int16_t vertex[3] = {};
  EXPECT_EQ(XmsToHost(vertex, game.xmsDoorVertices, 8u * static_cast<uint32_t>(v), 6), 1);
  return {vertex[0], vertex[1], vertex[2]};
}

// A 10 x 10 room with door 20 in row 5, column 5: its trigger (lo 300, hi 400, line 600), its slab two
// triangles over four vertices, and a third triangle of door 21 that shares vertex 4 with it.
class DoorTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    WallTheEdge();
    game.levelMap[5][5] = 20;
    game.doorTrigger[20] = {300, 400, 600};
    game.doorCell[20] = {5, 5};
    game.doorTrigger[21] = {700, 800, 100};
    game.doorCell[21] = {8, 2};
    game.levelMap[8][2] = 21;
    PutDoorVertex(1, 300, 0, 580);
    PutDoorVertex(2, 400, 0, 580);
    PutDoorVertex(3, 400, 100, 580);
    PutDoorVertex(4, 300, 100, 580);
    PutDoorVertex(5, 100, 100, 700);
    PutDoorTriangle(1, 1, 2, 3, 20);
    PutDoorTriangle(2, 1, 3, 4, 20);
    PutDoorTriangle(3, 4, 5, 5, 21);
    game.doorVertexCount = 5;
    game.doorTriangleCount = 3;
    DrawCollisionMap(0, 0, 2);
    game.soundOn = 1;
  }
  void TearDown() override {
    unsetenv("BRASK_CLOCK");
    GameplayTest::TearDown();
  }
  // The player north of the door, facing it.
  void StandBeforeDoor20() {
    game.cameraX = 350;
    game.cameraZ = 550;
    game.cameraYaw = 180;
  }
  // One frame with Space held for it alone.
  void UseFrame() {
    Hold({kSpace});
    Frame();
    LetGo({kSpace});
  }
};

struct TriggerCase {
  int16_t code;
  int16_t x, z, yaw;
  int16_t expected;
};

TEST_F(DoorTest, TriggerZonesAndFacingWindows) {
  // Each code's trigger is (lo 300, hi 400, line 600).
  for (int code = 20; code <= 23; ++code) game.doorTrigger[code] = {300, 400, 600};
  for (int code = 24; code <= 27; ++code) game.exitTrigger[code] = {300, 400, 600, 1, 2};
  const TriggerCase cases[] = {
      // Door 20: zone 1 is A-100 < Z < A facing -Z, zone 2 is A-200 < Z < A-100 facing +Z.
      {20, 350, 550, 180, 22},
      {20, 350, 550, 90, 0},
      {20, 350, 600, 180, 0},   // Z = A
      {20, 350, 500, 180, 0},   // Z = A - 100 lies in neither zone
      {20, 350, 501, 136, 22},
      {20, 350, 599, 224, 22},
      {20, 350, 550, 135, 0},
      {20, 350, 550, 225, 0},
      {20, 300, 550, 180, 0},   // X = lo
      {20, 400, 550, 180, 0},   // X = hi
      {20, 350, 450, 0, 22},
      {20, 350, 450, 44, 22},
      {20, 350, 450, 316, 22},
      {20, 350, 450, 359, 22},
      {20, 350, 450, 45, 0},
      {20, 350, 450, 315, 0},
      {20, 350, 450, 180, 0},
      {20, 350, 400, 0, 0},     // Z = A - 200
      // Door 21: across Z, zone 1 A < X < A+100 facing +X, zone 2 A+100 < X < A+200 facing -X.
      {21, 650, 350, 90, 22},
      {21, 650, 350, 270, 0},
      {21, 750, 350, 270, 22},
      {21, 750, 350, 90, 0},
      {21, 600, 350, 90, 0},
      {21, 650, 400, 90, 0},
      {21, 750, 350, 226, 22},
      {21, 750, 350, 314, 22},
      {21, 650, 350, 46, 22},
      {21, 650, 350, 134, 22},
      // Door 22: zone 1 A < Z < A+100 facing +Z, zone 2 A+100 < Z < A+200 facing -Z.
      {22, 350, 650, 0, 22},
      {22, 350, 750, 180, 22},
      {22, 350, 650, 180, 0},
      {22, 350, 750, 0, 0},
      {22, 350, 700, 0, 0},
      // Door 23: zone 1 A-100 < X < A facing -X, zone 2 A-200 < X < A-100 facing +X.
      {23, 550, 350, 270, 22},
      {23, 450, 350, 90, 22},
      {23, 550, 350, 90, 0},
      {23, 450, 350, 270, 0},
      {23, 350, 350, 90, 0},
      // Exits: anywhere beyond the line, facing onward.
      {24, 350, 599, 180, 22},
      {24, 350, -3000, 180, 22},
      {24, 350, 600, 180, 0},
      {24, 350, 500, 0, 0},
      {25, 601, 350, 90, 22},
      {25, 600, 350, 90, 0},
      {25, 700, 300, 90, 0},
      {26, 350, 601, 0, 22},
      {26, 350, 601, 180, 0},
      {27, 599, 350, 270, 22},
      {27, 599, 350, 0, 0},
      // Any other code.
      {19, 350, 550, 180, 0},
      {28, 350, 550, 180, 0},
      {0, 0, 0, 0, 0},
  };
  for (const TriggerCase& t : cases) {
    game.cameraX = t.x;
    game.cameraZ = t.z;
    game.cameraYaw = t.yaw;
    EXPECT_EQ(TriggerTest(t.code), t.expected)
        << "code " << t.code << " at X " << t.x << " Z " << t.z << " heading " << t.yaw;
  }
}

TEST_F(DoorTest, SpaceOrEnterStartsTheDoorOnlyInItsZone) {
  const struct {
    int16_t key;
    int16_t z, yaw;
    bool starts;
  } cases[] = {
      {kSpace, 550, 180, true},   // A - 50, facing the door
      {kEnter, 550, 180, true},
      {kSpace, 550, 90, false},   // looking along it
      {kSpace, 600, 180, false},  // on the line A
      {kSpace, 450, 0, true},     // A - 150, the other side, facing +Z
      {kSpace, 450, 180, false},
  };
  for (const auto& c : cases) {
    game.doorCounter[20] = 0;
    game.cameraX = 350;
    game.cameraZ = c.z;
    game.cameraYaw = c.yaw;
    Hold({c.key});
    ReadPlayerInput();
    LetGoAll();
    EXPECT_EQ(game.doorCounter[20], c.starts ? 22 : 0) << "Z " << c.z << " heading " << c.yaw;
  }
}

TEST_F(DoorTest, ADoorOpensClosesAndSoundsOnItsSlotsAndVoices) {
  SoundCalls sounds;
  StandBeforeDoor20();
  const std::vector<int16_t> start = DoorVertex(1);

  // The use frame starts the door, and its step moves it at once.
  Hold({kSpace});
  Frame();
  EXPECT_EQ(sounds.Take(), (Calls{"PLAY 8 3", "PLAY 21 2"}));
  EXPECT_EQ(game.doorCounter[20], 21);
  // Space held on while the door opens, then while it stands open, changes nothing.
  for (int f = 2; f <= 21; ++f) {
    Frame();
    EXPECT_EQ(sounds.Take(), (Calls{"PLAY 21 2"})) << "frame " << f;
    EXPECT_EQ(game.levelMap[5][5], 20) << "solid until fully open";
  }
  Frame();
  EXPECT_EQ(sounds.Take(), (Calls{"PLAY 21 2", "PLAY 11 3"}));
  EXPECT_EQ(game.doorCounter[20], 0);
  EXPECT_EQ(game.doorOpen[20], 1);
  EXPECT_EQ(game.levelMap[5][5], 0);
  EXPECT_EQ(GetPixel(2, 6 * 5 + 2, 6 * 5 + 1), 0) << "the collision map is redrawn without the door";
  EXPECT_EQ(game.doorOpenTime[20], RoundHalfEven(ClockSeconds()));
  EXPECT_EQ(DoorVertex(1), (std::vector<int16_t>{static_cast<int16_t>(start[0] + 100), start[1],
                                                 static_cast<int16_t>(start[2] + 10)}));
  for (int f = 0; f < 5; ++f) Frame();
  LetGo({kSpace});
  EXPECT_EQ(sounds.Take(), Calls{});
  EXPECT_EQ(game.doorCounter[20], 0);

  // Eight seconds on (the retraces move the clock) the door starts closing by itself.
  const int32_t opened = game.doorOpenTime[20];
  while (ClockSeconds() <= static_cast<float>(opened) + 8.0f) {
    Frame();
    ASSERT_EQ(game.doorOpen[20], 1);
    WaitRetrace(7);
  }
  Frame();
  EXPECT_EQ(sounds.Take(), (Calls{"PLAY 9 3", "PLAY 21 2"}));
  EXPECT_EQ(game.doorOpen[20], 0);
  EXPECT_EQ(game.doorCounter[20], -21);
  EXPECT_EQ(game.levelMap[5][5], 20) << "solid again as soon as it starts to close";
  EXPECT_EQ(GetPixel(2, 6 * 5 + 2, 6 * 5 + 1), 201);
  // Space while it closes does nothing either.
  Hold({kSpace});
  for (int f = 2; f <= 21; ++f) {
    Frame();
    EXPECT_EQ(sounds.Take(), (Calls{"PLAY 21 2"})) << "closing frame " << f;
  }
  Frame();
  EXPECT_EQ(sounds.Take(), (Calls{"PLAY 21 2", "PLAY 11 3"}));
  EXPECT_EQ(game.doorCounter[20], 0);
  EXPECT_EQ(game.doorOpen[20], 0);
  EXPECT_EQ(DoorVertex(1), start) << "back by the reverse path";
  // Idle again: the next use opens it once more.
  Frame();
  EXPECT_EQ(game.doorCounter[20], 21);
}

TEST_F(DoorTest, TheDoorClosesEightSecondsAfterOpeningGiveOrTakeTheRounding) {
  for (const double startClock : {36000.0, 36000.4, 36000.6}) {
    SCOPED_TRACE(startClock);
    FreshState(10, 10);
    SetUp();
    SetClock(startClock);
    StandBeforeDoor20();
    UseFrame();
    for (int f = 0; f < 21; ++f) Frame();
    ASSERT_EQ(game.doorOpen[20], 1);
    const float openedAt = ClockSeconds();
    while (game.doorOpen[20] == 1) {
      WaitRetrace(1);
      Frame();
    }
    const float after = ClockSeconds() - openedAt;
    EXPECT_GT(after, 7.5f);
    EXPECT_LE(after, 8.5f + 1.0f / 70);
  }
}

// The doors move in the order 23, 21, 22, 20: with 23 and 22 starting to close and 21 and 20 ending their
// opening in one frame, their sounds come in that order.
TEST_F(DoorTest, DoorsMoveInTheirOrder) {
  SoundCalls sounds;
  for (int16_t d : {int16_t{23}, int16_t{22}}) {
    game.doorOpen[d] = 1;
    game.doorOpenTime[d] = RoundHalfEven(ClockSeconds()) - 20;
  }
  for (int16_t d : {int16_t{21}, int16_t{20}}) game.doorCounter[d] = 1;
  AnimateDoors();
  EXPECT_EQ(sounds.Take(), (Calls{"PLAY 9 3", "PLAY 21 2",     // 23 starts closing
                                  "PLAY 21 2", "PLAY 11 3",    // 21 is open
                                  "PLAY 9 3", "PLAY 21 2",     // 22 starts closing
                                  "PLAY 21 2", "PLAY 11 3"}));  // 20 is open
}

TEST_F(DoorTest, AcrossMidnightTheDoorClosesAtOnce) {
  SetClock(86399.2);
  StandBeforeDoor20();
  UseFrame();
  for (int f = 0; f < 21; ++f) Frame();
  ASSERT_EQ(game.doorOpen[20], 1);
  EXPECT_EQ(game.doorOpenTime[20], 86399);
  WaitRetrace(70);  // a second: just past midnight
  ASSERT_LT(ClockSeconds(), 1.0f);
  Frame();
  EXPECT_EQ(game.doorOpen[20], 0);
  EXPECT_EQ(game.doorCounter[20], -21);
}

TEST_F(DoorTest, MoveDoorMovesEachVertexOfTheDoorOnce) {
  MoveDoor(20, "X+");
  // Vertices 1 and 3 are corners of both triangles of door 20, vertex 4 also of door 21's.
  EXPECT_EQ(DoorVertex(1), (std::vector<int16_t>{305, 0, 580}));
  EXPECT_EQ(DoorVertex(2), (std::vector<int16_t>{405, 0, 580}));
  EXPECT_EQ(DoorVertex(3), (std::vector<int16_t>{405, 100, 580}));
  EXPECT_EQ(DoorVertex(4), (std::vector<int16_t>{305, 100, 580}));
  EXPECT_EQ(DoorVertex(5), (std::vector<int16_t>{100, 100, 700})) << "door 21's own vertex stays";
  MoveDoor(20, "Z-");
  EXPECT_EQ(DoorVertex(1), (std::vector<int16_t>{305, 0, 575}));
  MoveDoor(21, "Z+");
  // Door 21's triangle names vertex 5 twice: it still moves once.
  EXPECT_EQ(DoorVertex(4), (std::vector<int16_t>{305, 100, 580}));
  EXPECT_EQ(DoorVertex(5), (std::vector<int16_t>{100, 100, 705}));
  MoveDoor(22, "X-");  // no triangles: nothing moves
  EXPECT_EQ(DoorVertex(2), (std::vector<int16_t>{405, 0, 575}));
}

struct PathCase {
  int16_t door;
  int16_t dx, dz;  // where the door's vertices stand once it is open
};

TEST_F(DoorTest, EachDoorFollowsItsAxesOutAndBack) {
  const PathCase cases[] = {{20, 100, 10}, {21, -10, -100}, {22, -100, -10}, {23, 10, 100}};
  for (const PathCase& p : cases) {
    SCOPED_TRACE(p.door);
    PutDoorTriangle(1, 1, 2, 3, p.door);
    PutDoorTriangle(2, 1, 3, 4, p.door);
    const std::vector<int16_t> start = DoorVertex(2);
    game.doorCounter[p.door] = 22;
    for (int f = 0; f < 2; ++f) AnimateDoors();
    // The first two steps leave its plane, across the slab.
    EXPECT_EQ(DoorVertex(2)[0] - start[0], p.dx == 100 || p.dx == -100 ? 0 : p.dx);
    EXPECT_EQ(DoorVertex(2)[2] - start[2], p.dz == 100 || p.dz == -100 ? 0 : p.dz);
    for (int f = 0; f < 20; ++f) AnimateDoors();
    EXPECT_EQ(game.doorOpen[p.door], 1);
    EXPECT_EQ(DoorVertex(2)[0] - start[0], p.dx);
    EXPECT_EQ(DoorVertex(2)[2] - start[2], p.dz);
    game.doorOpenTime[p.door] = RoundHalfEven(ClockSeconds()) - 9;
    for (int f = 0; f < 22; ++f) AnimateDoors();
    EXPECT_EQ(game.doorCounter[p.door], 0);
    EXPECT_EQ(DoorVertex(2), start);
  }
}

// A part whose ini names a door cell outside the map, or which lacks the door an exit opens: the door
// runs its counter, but nothing is written outside levelMap's rows and columns in use.
TEST_F(DoorTest, ADoorWithoutTrianglesOrCellAnimatesNothing) {
  game.doorCell[22] = {0, 0};
  game.doorCell[23] = {31, 77};
  game.doorCell[21] = {-4, 3};
  const auto mapBefore = game.levelMap;
  std::vector<std::vector<int16_t>> vertices;
  for (int v = 1; v <= 5; ++v) vertices.push_back(DoorVertex(v));
  for (int16_t d : {int16_t{21}, int16_t{22}, int16_t{23}}) game.doorCounter[d] = 22;
  game.doorTriangleCount = 2;  // door 21's triangle no longer counted
  for (int f = 0; f < 22; ++f) AnimateDoors();
  for (int16_t d : {int16_t{21}, int16_t{22}, int16_t{23}}) EXPECT_EQ(game.doorOpen[d], 1) << d;
  EXPECT_EQ(game.levelMap, mapBefore);
  for (int16_t d : {int16_t{21}, int16_t{22}, int16_t{23}}) game.doorOpenTime[d] -= 20;
  for (int f = 0; f < 22; ++f) AnimateDoors();
  EXPECT_EQ(game.levelMap, mapBefore);
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(DoorVertex(v), vertices[static_cast<size_t>(v - 1)]) << v;
}

// Corner numbers past the vertex count, or slots past the block, are not moved (a hand-made spt file the
// loader let through cannot make MoveDoor write outside its block).
TEST_F(DoorTest, MoveDoorLeavesCornersOutsideTheVertexFile) {
  PutDoorTriangle(3, 0, 6, -7, 20);
  game.doorVertexCount = 5;
  MoveDoor(20, "X-");
  EXPECT_EQ(DoorVertex(5), (std::vector<int16_t>{100, 100, 700}));
  EXPECT_EQ(DoorVertex(1), (std::vector<int16_t>{295, 0, 580}));
  game.doorVertexCount = 32000;
  game.doorTriangleCount = 32000;
  PutDoorTriangle(4, 3000, 2600, 1, 20);
  MoveDoor(20, "X-");
  EXPECT_EQ(DoorVertex(1), (std::vector<int16_t>{290, 0, 580}));
}

// The prompt's pixels on layer 1: rows 2..9, in the colour nearest (0, 10, 40).
int PromptPixels() {
  const int16_t colour = NearestColour(0, 10, 40);
  int n = 0;
  for (int16_t y = 2; y <= 9; ++y) {
    for (int16_t x = 0; x < 320; ++x) n += GetPixel(1, x, y) == colour ? 1 : 0;
  }
  return n;
}

TEST_F(DoorTest, TwoKeysShowNoPromptAndInsertDoesNothing) {
  SoundCalls sounds;
  game.keyHeld = {0, 1, 1, 0};
  game.wireframeOn = 1;
  Hold({kInsert});
  Frame();
  EXPECT_EQ(PromptPixels(), 0);
  EXPECT_EQ(sounds.Take(), Calls{});
  EXPECT_EQ(game.currentLevel, 1);
  EXPECT_EQ(game.wireframeOn, 1) << "the level end clears it";
}

TEST_F(DoorTest, ThreeKeysShowThePromptCentredOnRowTwo) {
  game.keyHeld = {0, 1, 1, 1};
  for (int f = 0; f < 3; ++f) {
    ClearLayer(1);
    Frame();
    EXPECT_GT(PromptPixels(), 100) << "every frame " << f;
  }
  // "Press [INSERT] to end level" is 27 characters, 216 pixels: columns 52..267.
  const int16_t colour = NearestColour(0, 10, 40);
  int16_t left = 320, right = -1;
  for (int16_t y = 2; y <= 9; ++y) {
    for (int16_t x = 0; x < 320; ++x) {
      if (GetPixel(1, x, y) != colour) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_GE(left, 52);
  EXPECT_LE(right, 267);
  EXPECT_LE(left, 53);
  EXPECT_GE(right, 264);
  EXPECT_EQ(GetPixel(1, 100, 1), 0);
  EXPECT_EQ(GetPixel(1, 100, 10), 0);
}

}  // namespace
}  // namespace gameplay_test
