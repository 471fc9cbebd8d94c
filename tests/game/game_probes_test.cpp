// The movement probes and SlideAlongWall: which pixel each probe reads, the slide's angle ranges, order and
// two passes, and walking into walls and exits on a real collision map.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/collision_map.h"
#include "game/gameplay_step.h"
#include "game/input.h"
#include "game_test_support.h"
#include "platform/kit.h"
#include "state/game_state.h"

namespace gameplay_test {
namespace {

struct ProbeCase {
  int16_t yaw, forward, strafe;
  int16_t x;       // 1533 is map x 100, 1550 map x 101; z 1450 is map y 100 with 30 rows
  int16_t dx, dy;  // the pixel read, from the player's
};

const ProbeCase kProbeCases[] = {
    {0, 12, 0, 1533, 0, -1},    // (100 + round(0 / 256), 100 + round(-256 / 256)) = (100, 99)
    {90, 12, 0, 1533, 1, 0},    {180, 12, 0, 1533, 0, 1},  {270, 12, 0, 1533, -1, 0},
    {45, 12, 0, 1533, 1, -1},   {30, 12, 0, 1533, 0, -1},  // 128 / 256 = 0.5: 100.5 rounds to 100
    {30, 12, 0, 1550, 1, -1},   // 101.5 rounds to 102
    {330, 12, 0, 1533, 0, -1},  // -128 / 256: 99.5 rounds to 100
    {0, -12, 0, 1533, 0, 1},    {90, -12, 0, 1533, -1, 0}, {0, 0, 12, 1533, 1, 0},
    {0, 0, -12, 1533, -1, 0},   {180, 0, 12, 1533, -1, 0},
};

TEST_F(GameplayTest, EachProbeReadsOnePixelNextToThePlayer) {
  for (const ProbeCase& p : kProbeCases) {
    SCOPED_TRACE(testing::Message() << "heading " << p.yaw << " speeds " << p.forward << "/" << p.strafe
                                    << " x " << p.x);
    const int16_t mx = MapX(p.x);
    const int16_t my = 100;
    // Only the probed pixel blocked: the probe hits and stops that speed.
    FreshState(30, 30);
    game.cameraX = p.x;
    game.cameraZ = 1450;
    game.cameraYaw = p.yaw;
    game.forwardSpeed = p.forward;
    game.strafeSpeed = p.strafe;
    SetPixel(2, static_cast<int16_t>(mx + p.dx), static_cast<int16_t>(my + p.dy), 201);
    GameplayStep();
    EXPECT_EQ(game.forwardSpeed, 0);
    EXPECT_EQ(game.strafeSpeed, 0);
    // Every other neighbour blocked: the probe misses and the speed only decays.
    FreshState(30, 30);
    game.cameraX = p.x;
    game.cameraZ = 1450;
    game.cameraYaw = p.yaw;
    game.forwardSpeed = p.forward;
    game.strafeSpeed = p.strafe;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx || dy) && (dx != p.dx || dy != p.dy)) SetPixel(2, static_cast<int16_t>(mx + dx),
                                                               static_cast<int16_t>(my + dy), 201);
      }
    }
    GameplayStep();
    EXPECT_EQ(std::abs(game.forwardSpeed), std::abs(p.forward) > 0 ? 11 : 0);
    EXPECT_EQ(std::abs(game.strafeSpeed), std::abs(p.strafe) > 0 ? 11 : 0);
  }
}

struct SlideCase {
  int16_t m;
  int16_t x, z;
  bool wallFromX101;  // every map pixel from x = 101 on blocked
  int16_t expectedX, expectedZ;
};

TEST_F(GameplayTest, TheSlideTriesItsAnglesInOrderInTwoPasses) {
  const SlideCase cases[] = {
      // Free all round: both passes take their first angle, m + 90 (or m - 90) twice.
      {30, 1540, 1450, false, 1544, 1448},   // 120: (+2, -1) twice
      {150, 1540, 1450, false, 1544, 1452},  // 60: (+2, +1) twice
      {1, 1540, 1450, false, 1546, 1450},    {89, 1540, 1450, false, 1540, 1444},
      {91, 1540, 1450, false, 1540, 1456},   {179, 1540, 1450, false, 1546, 1450},
      {181, 1540, 1450, false, 1534, 1450},  {359, 1540, 1450, false, 1534, 1450},
      {400, 1530, 1440, false, 1534, 1436},  // unreduced: 400 is 40
      // Straight at a wall or exactly diagonal: no slide at all.
      {0, 1540, 1450, false, 1540, 1450},    {45, 1540, 1450, false, 1540, 1450},
      {90, 1540, 1450, false, 1540, 1450},   {540, 1540, 1450, false, 1540, 1450},
      {225, 1540, 1450, false, 1540, 1450},  {270, 1540, 1450, false, 1540, 1450},
      {315, 1540, 1450, false, 1540, 1450},  {720, 1540, 1450, false, 1540, 1450},
      // A wall from map x 101 on (x 1542 and beyond): pass 1 takes 120, which just reaches x 1541; pass 2
      // then climbs from 120 to 169, the first angle that does not push x past 1541.
      {30, 1539, 1450, true, 1541, 1446},
  };
  for (const SlideCase& s : cases) {
    FreshState(30, 30);
    if (s.wallFromX101) {
      for (int16_t y = 0; y < kLayerHeight; ++y) {
        for (int16_t x = 101; x < kLayerWidth; ++x) SetPixel(2, x, y, 201);
      }
    }
    game.cameraX = s.x;
    game.cameraZ = s.z;
    SlideAlongWall(s.m);
    EXPECT_EQ(game.cameraX, s.expectedX) << "m " << s.m;
    EXPECT_EQ(game.cameraZ, s.expectedZ) << "m " << s.m;
  }
}

TEST_F(GameplayTest, ASlideWithNowhereToGoLeavesThePlayer) {
  FreshState(30, 30);
  FillLayer(2, 201);
  game.cameraX = 1540;
  game.cameraZ = 1450;
  SlideAlongWall(30);
  SlideAlongWall(150);
  EXPECT_EQ(game.cameraX, 1540);
  EXPECT_EQ(game.cameraZ, 1450);
}

// Walks with Up held for a number of frames on the collision map of the state's levelMap.
void Walk(int16_t yaw, int frames) {
  game.cameraYaw = yaw;
  Hold({kUp});
  for (int f = 0; f < frames; ++f) Frame();
  LetGo({kUp});
}

bool PlayerOnBlockedPixel() { return GetPixel(2, MapX(game.cameraX), MapY(game.cameraZ)) == 201; }

TEST_F(GameplayTest, WalkingStraightIntoAWallStopsWithoutSliding) {
  for (int16_t yaw : {int16_t{0}, int16_t{90}, int16_t{180}, int16_t{270}}) {
    FreshState(10, 10);
    WallTheEdge();
    DrawCollisionMap(0, 0, 2);
    game.cameraX = 500;
    game.cameraZ = 500;
    Walk(yaw, 60);
    const int16_t x = game.cameraX;
    const int16_t z = game.cameraZ;
    Walk(yaw, 20);
    EXPECT_EQ(game.cameraX, x) << "heading " << yaw << ": stopped";
    EXPECT_EQ(game.cameraZ, z) << "heading " << yaw << ": stopped";
    if (yaw % 180 == 0) EXPECT_EQ(game.cameraX, 500) << "heading " << yaw << ": no sideways move";
    else EXPECT_EQ(game.cameraZ, 500) << "heading " << yaw << ": no sideways move";
    EXPECT_FALSE(PlayerOnBlockedPixel()) << "heading " << yaw;
    EXPECT_NE(x == 500 ? z : x, 500) << "heading " << yaw << ": it did walk";
  }
}

TEST_F(GameplayTest, WalkingObliquelyIntoAWallSlidesAlongIt) {
  WallTheEdge();
  DrawCollisionMap(0, 0, 2);
  game.cameraX = 300;
  game.cameraZ = 500;
  Walk(30, 50);  // reaches the wall of row 1 (high Z), creeps up to its box and slides towards +X
  const int16_t x = game.cameraX;
  const int16_t z = game.cameraZ;
  Walk(30, 20);
  EXPECT_GE(game.cameraX, x + 40) << "slides along +X";
  EXPECT_EQ(game.cameraZ, z) << "stays at the wall";
  EXPECT_EQ(game.forwardSpeed, 0);
  EXPECT_FALSE(PlayerOnBlockedPixel());
}

TEST_F(GameplayTest, AnExitCellIsSolid) {
  for (int16_t code : {int16_t{24}, int16_t{25}, int16_t{26}, int16_t{27}}) {
    FreshState(10, 10);
    WallTheEdge();
    game.levelMap[5][8] = code;  // east of the player, on its row
    DrawCollisionMap(0, 0, 2);
    game.cameraX = 400;
    game.cameraZ = 550;  // row 5 spans z 500..600
    Walk(90, 60);
    EXPECT_LT(game.cameraX, 700) << "code " << code << " stops the player before its cell";
    EXPECT_GT(game.cameraX, 550) << "code " << code;
    EXPECT_FALSE(PlayerOnBlockedPixel()) << "code " << code;
  }
}

TEST_F(GameplayTest, TheOverlayMarksThePositionOfTheFrameBeforeMoving) {
  game.mapOverlayOn = 1;
  game.cameraX = 500;
  game.cameraZ = 500;
  game.forwardSpeed = 12;
  FillLayer(1, 99);
  const int16_t mx = MapX(game.cameraX);
  const int16_t my = MapY(game.cameraZ);
  GameplayStep();
  EXPECT_EQ(game.cameraZ, 511);
  EXPECT_EQ(GetPixel(1, mx, my), 0);
}

}  // namespace
}  // namespace gameplay_test
