// Movement integration inside GameplayStep: truncating 16-bit steps along the heading and to its right,
// the glide after a key is let go, and the 18-frame quick turn with the sky scrolling 18 columns a frame.
#include <gtest/gtest.h>

#include "game/collision_map.h"
#include "game/gameplay_step.h"
#include "game/input.h"
#include "game_test_support.h"
#include "state/game_state.h"

namespace gameplay_test {
namespace {

struct MoveCase {
  int16_t yaw, forward, strafe;
  int16_t x, z;  // start
  int16_t expectedX, expectedZ;
  int16_t forwardAfter, strafeAfter;
};

TEST_F(GameplayTest, OneStepAlongTheHeadingAndToItsRight) {
  const MoveCase cases[] = {
      {0, 12, 0, 500, 500, 500, 511, 11, 0},      // (12 * 255) \ 256 = 11
      {180, 12, 0, 500, 500, 500, 488, 11, 0},    // (12 * -256) \ 256 = -12
      {90, 12, 0, 500, 500, 511, 500, 11, 0},
      {270, 12, 0, 500, 500, 488, 500, 11, 0},
      {0, -12, 0, 500, 500, 500, 489, -11, 0},    // truncates toward zero: -11, not -12
      {0, 0, 12, 500, 500, 511, 500, 0, 11},      // right of heading 0 is +X
      {0, 0, -12, 500, 500, 489, 500, 0, -11},
      {270, 0, 12, 500, 500, 500, 511, 0, 11},    // right of 270 is heading 0
      {30, 24, 0, 500, 500, 511, 520, 23, 0},     // 24 * 127 \ 256 = 11, 24 * 221 \ 256 = 20
      {45, 12, 12, 500, 500, 516, 500, 11, 11},   // 8 + 8 across, 8 - 8 along
      {90, 12, 0, 32760, 500, -32765, 500, 11, 0},  // positions wrap as 16-bit numbers
  };
  for (const MoveCase& m : cases) {
    FreshState(10, 10);
    game.cameraYaw = m.yaw;
    game.forwardSpeed = m.forward;
    game.strafeSpeed = m.strafe;
    game.cameraX = m.x;
    game.cameraZ = m.z;
    IntegrateMovement();
    EXPECT_EQ(game.cameraX, m.expectedX) << "heading " << m.yaw << " speeds " << m.forward << "/" << m.strafe;
    EXPECT_EQ(game.cameraZ, m.expectedZ) << "heading " << m.yaw << " speeds " << m.forward << "/" << m.strafe;
    EXPECT_EQ(game.forwardSpeed, m.forwardAfter);
    EXPECT_EQ(game.strafeSpeed, m.strafeAfter);
  }
}

TEST_F(GameplayTest, AfterLettingGoOfUpThePlayerGlidesToAStop) {
  game.cameraX = 450;
  game.cameraZ = 300;
  Hold({kUp});
  Frame();
  EXPECT_EQ(game.cameraZ, 311);
  LetGo({kUp});
  const int16_t expected[] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  for (int16_t step : expected) {
    const int16_t before = game.cameraZ;
    Frame();
    EXPECT_EQ(game.cameraZ - before, step);
  }
  EXPECT_EQ(game.forwardSpeed, 0);
  EXPECT_EQ(game.cameraX, 450);
}

TEST_F(GameplayTest, TheQuickTurnIsEighteenFramesOfTenDegrees) {
  game.cameraX = 450;
  game.cameraZ = 450;
  game.quickTurnFrames = 18;
  for (int f = 1; f <= 18; ++f) {
    Frame();
    EXPECT_EQ(game.cameraYaw, 10 * f);
    EXPECT_EQ(game.quickTurnFrames, 18 - f);
  }
  // 18 frames of 18 columns: 324, past the end of the first half once.
  EXPECT_EQ(game.panoramaColumn, 4);
  EXPECT_EQ(game.panoramaLayers[0], 5);
  Frame();
  EXPECT_EQ(game.cameraYaw, 180);
  EXPECT_EQ(game.panoramaColumn, 4);
}

TEST_F(GameplayTest, ArrowKeysStillTurnDuringTheQuickTurn) {
  game.cameraX = 450;
  game.cameraZ = 450;
  game.cameraYaw = 350;
  game.quickTurnFrames = 18;
  Hold({kLeft});
  Frame();
  EXPECT_EQ(game.cameraYaw, 357);  // 350 - 3 + 10
  Frame();
  EXPECT_EQ(game.cameraYaw, 4);    // 357 - 3 + 10 = 364 -> 4
  Hold({kRightShift});
  Frame();
  EXPECT_EQ(game.cameraYaw, 8);    // 4 - 6 -> 358, + 10 -> 8
}

}  // namespace
}  // namespace gameplay_test
