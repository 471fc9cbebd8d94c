// The shell in this process over a copy of the game directory: a started game, one frame, the death sequence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/program.h"
#include "state/game_state.h"
#include "shell/shell.h"
#include "world/saved_games.h"

namespace {

// One start-up for the whole program: the kit can be started only once.
class ShellSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
    static bool started = false;
    if (!started) {
      started = true;
      static e2e::Sandbox sandbox;  // removed when the program ends
      ASSERT_EQ(::chdir(sandbox.Dir().c_str()), 0);
      ::setenv("BRASK_VIDEO", "headless", 1);
      ::setenv("BRASK_SEED", "1", 1);
      static char program[] = "brask";
      static char word[] = "nosfx";
      static char* argv[] = {program, word, nullptr};
      SetProgramArguments(2, argv);
      InstallShellHooks();
      InstallGameHooks();
      StartUp(false);
    }
  }
};

std::vector<uint8_t> Layer(int16_t l) {
  const uint8_t* p = LayerPixels(l);
  return p == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(p, p + kLayerBytes);
}

TEST_F(ShellSession, AFrameShowsLayerOneWithTheStatusBarOverIt) {
  ASSERT_FALSE(RunFrame());  // no Esc
  const std::vector<uint8_t> screen = Layer(0);
  const std::vector<uint8_t> frame = Layer(1);
  const std::vector<uint8_t> bar = Layer(6);
  ASSERT_EQ(screen.size(), static_cast<size_t>(kLayerBytes));
  EXPECT_EQ(screen, frame);
  int barPixels = 0;
  for (int y = 169; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const size_t i = static_cast<size_t>(y * 320 + x);
      if (bar[i] != 0) {
        ++barPixels;
        ASSERT_EQ(screen[i], bar[i]) << x << "," << y;
      }
    }
  }
  EXPECT_GT(barPixels, 0) << "the status bar should be drawn by now";
}

TEST_F(ShellSession, DeathFadesForThreeSecondsThenResetsMotionDoorsAndPalette) {
  SaveGame(game.restoreSlot);       // the restore at the end of the sequence finds a saved game
  game.health = -4;                 // below zero is the same as zero
  game.forwardSpeed = 5;
  game.strafeSpeed = -2;
  game.quickTurnFrames = 9;
  game.wireframeOn = 1;
  for (int door = 20; door <= 23; ++door) {
    game.doorCounter[door] = static_cast<int16_t>(door - 30);
    game.doorOpen[door] = 1;
  }
  const std::vector<unsigned char> file = e2e::ReadBytes("DATA/mainpal.dat");
  ASSERT_EQ(file.size(), 775u);
  std::array<uint8_t, 768> palette{};
  std::copy(file.begin() + 7, file.end(), palette.begin());
  game.palette.fill(0);             // whatever the buffer held, the file's palette comes back

  const float before = ClockSeconds();
  PlayerDied();
  const float after = ClockSeconds();

  EXPECT_NEAR(after - before, 210.0f / 70.0f, 0.05f);  // 70 steps of three retraces
  EXPECT_EQ(game.forwardSpeed, 0);
  EXPECT_EQ(game.strafeSpeed, 0);
  EXPECT_EQ(game.quickTurnFrames, 0);
  EXPECT_EQ(game.wireframeOn, 0);
  for (int door = 20; door <= 23; ++door) {
    EXPECT_EQ(game.doorCounter[door], 0) << door;
    EXPECT_EQ(game.doorOpen[door], 0) << door;
  }
  EXPECT_EQ(game.palette, palette);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), KitDac()));
  const std::vector<uint8_t> screen = Layer(0);
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t p) { return p == 0; }));
  game.health = 100;                // the saved game gives it back once restores read their slot
}

}  // namespace
