// The key table of ReadPlayerInput: turning with its wrap, speeds with Right Shift, later rows overriding
// earlier ones, tilting within the horizon limits, re-centring, and putting the weapon away.
#include <gtest/gtest.h>

#include <vector>

#include "game/input.h"
#include "game_test_support.h"
#include "platform/kit.h"
#include "state/game_state.h"

namespace gameplay_test {
namespace {

using Keys = std::vector<int16_t>;

void HoldAll(const Keys& keys) {
  for (int16_t k : keys) Hold({k});
}

struct TurnCase {
  int16_t yaw;
  Keys keys;
  int16_t expectedYaw;
  int16_t expectedColumn;  // panoramaColumn from 100: 4 columns a turn, 8 with Right Shift
};

TEST_F(GameplayTest, TurningWrapsTheHeadingAndScrollsTheSky) {
  const TurnCase cases[] = {
      {1, {kLeft, kRightShift}, 355, 92},    // 1 - 6 = -5 -> 355
      {358, {kRight, kRightShift}, 4, 108},  // 364 - 360
      {0, {kLeft}, 357, 96},
      {359, {kRight}, 2, 104},
      {100, {kLeft, kRight}, 100, 100},
      {0, {kLeft, kRight, kRightShift}, 0, 100},  // 0 - 6 -> 354, then + 6 -> 360 -> 0
      {200, {}, 200, 100},
  };
  for (const TurnCase& t : cases) {
    FreshState(10, 10);
    game.cameraYaw = t.yaw;
    game.panoramaColumn = 100;
    HoldAll(t.keys);
    ReadPlayerInput();
    EXPECT_EQ(game.cameraYaw, t.expectedYaw) << "from " << t.yaw;
    EXPECT_EQ(game.panoramaColumn, t.expectedColumn) << "from " << t.yaw;
    LetGoAll();
  }
}

struct SpeedCase {
  Keys keys;
  int16_t forward;
  int16_t strafe;
};

TEST_F(GameplayTest, SpeedKeysAndTheirOverrides) {
  const SpeedCase cases[] = {
      {{kUp}, 12, 7},
      {{kUp, kRightShift}, 24, 7},
      {{kDown}, -12, 7},
      {{kDown, kRightShift}, -24, 7},
      {{kUp, kDown}, -12, 7},  // the later row wins: backward
      {{kComma}, 7, -12},
      {{kPeriod}, 7, 12},
      {{kComma, kPeriod}, 7, 12},  // strafes right
      {{kComma, kPeriod, kRightShift}, 7, 24},
      {{}, 7, 7},  // no key leaves the speeds for GameplayStep to decay
  };
  for (const SpeedCase& s : cases) {
    FreshState(10, 10);
    game.forwardSpeed = 7;
    game.strafeSpeed = 7;
    HoldAll(s.keys);
    ReadPlayerInput();
    EXPECT_EQ(game.forwardSpeed, s.forward) << "keys " << s.keys.size();
    EXPECT_EQ(game.strafeSpeed, s.strafe) << "keys " << s.keys.size();
    LetGoAll();
  }
}

struct TiltCase {
  Keys keys;
  int16_t pitch, horizon;
  int16_t expectedPitch, expectedHorizon;
};

TEST_F(GameplayTest, TiltStaysWithinTheHorizonLimits) {
  const TiltCase cases[] = {
      {{kPageUp}, 0, 100, 5, 110},
      {{kPageUp}, 40, 180, 40, 180},  // at the top limit nothing changes
      {{kPageUp}, 355, 90, 0, 100},   // 360 wraps to 0
      {{kPageDown}, 0, 100, 355, 90}, // -5 wraps to 355
      {{kPageDown}, 320, 20, 320, 20},
      {{kPageDown}, 5, 110, 0, 100},
      {{kHome}, 330, 40, 0, 100},
      {{kHome, kPageUp}, 330, 40, 5, 110},  // re-centred first, then tilted
      {{kPageUp, kPageDown}, 10, 120, 10, 120},
  };
  for (const TiltCase& t : cases) {
    FreshState(10, 10);
    game.cameraPitch = t.pitch;
    game.horizonRow = t.horizon;
    HoldAll(t.keys);
    ReadPlayerInput();
    EXPECT_EQ(game.cameraPitch, t.expectedPitch) << "from " << t.pitch << "/" << t.horizon;
    EXPECT_EQ(game.horizonRow, t.expectedHorizon) << "from " << t.pitch << "/" << t.horizon;
    LetGoAll();
  }
}

TEST_F(GameplayTest, PageUpAtTheTopLimitStillRedrawsTheSky) {
  FillLayer(4, 33);
  FillLayer(5, 44);
  game.horizonRow = 180;
  game.cameraPitch = 40;
  Hold({kPageUp});
  ReadPlayerInput();
  EXPECT_EQ(game.horizonRow, 180);
  EXPECT_EQ(game.cameraPitch, 40);
  // dy = round(180 / 7 - 30) = -4: the first band reaches row 0 from row 4 of the halves.
  EXPECT_EQ(GetPixel(3, 0, 0), 33);
  EXPECT_EQ(GetPixel(3, 319, 0), 44);
}

TEST_F(GameplayTest, HPutsTheWeaponAway) {
  game.currentWeapon = 2;
  FillLayer(12, 9);
  Hold({kKeyH});
  ReadPlayerInput();
  EXPECT_EQ(game.currentWeapon, 0);
  for (int16_t y = 0; y < kLayerHeight; y += 37) {
    for (int16_t x = 0; x < kLayerWidth; x += 41) EXPECT_EQ(GetPixel(12, x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// R, W, Tab and F act once and then wait for their release: with nothing left to let the key go, a headless
// run stops in that wait instead of going on to the next frame.
TEST_F(GameplayTest, WaitUntilReleasedKeysHoldTheGame) {
  for (int16_t key : {kKeyR, kKeyW, kTab, kKeyF}) {
    Hold({key});
    EXPECT_EXIT(ReadPlayerInput(), testing::ExitedWithCode(2), "nothing left in the script can release it")
        << "key " << key;
    LetGoAll();
  }
}

}  // namespace
}  // namespace gameplay_test
